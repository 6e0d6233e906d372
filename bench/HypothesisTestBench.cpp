/*
 * Times one hypothesis test calculator in six modes, each with 100 and with 1000 trials. A single
 * function serves all modes by choosing which texts it fills: two bounds for the first two modes,
 * a significance level for the others. The texts are made before the loop, so only context, model
 * and calculation are measured.
 */
#include "calculators/probability/KivoHypothesisTestTypeIError.h"
#include "core/CalculationContext.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

using quarvel::CalculationContext;
using quarvel::KivoHypothesisTestTypeIError;

// One hypothesis test as the screen runs it, with H0 0.5 and α 0.05 (modes C to F) or both
// bounds around n / 2 (modes A and B), each on a fresh context.
void hypothesisTest(benchmark::State& state, std::int64_t mode, int n) {
    // Relies on modes A and B having the lowest numbers. The captures below pass plain numbers
    // from 0 to 5, which must stay in step with the model's constants.
    const bool boundsMode = mode <= KivoHypothesisTestTypeIError::modeB;
    const std::string alpha = boundsMode ? "" : "0.05";
    // Multiplying before the integer division matters, since 2 / 5 alone would be 0. For n = 100
    // the bounds are 40 and 60, for n = 1000 they are 400 and 600.
    const std::string k1 = boundsMode ? std::to_string(n * 2 / 5) : "";
    const std::string k2 = boundsMode ? std::to_string(n * 3 / 5) : "";
    const std::string trials = std::to_string(n);
    for (auto _ : state) {
        CalculationContext context;
        auto result = KivoHypothesisTestTypeIError(context).calculate(
            alpha, "alphaTextField", "0.5", "h0TextField", k1, "k1TextField", k2, "k2TextField",
            trials, "nTextField", mode);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(hypothesisTest, modeA_n100, 0, 100)->Unit(benchmark::kMillisecond);
// Ten times the trials of the capture before it, so each pair shows how the time grows with n.
BENCHMARK_CAPTURE(hypothesisTest, modeA_n1000, 0, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hypothesisTest, modeB_n100, 1, 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hypothesisTest, modeB_n1000, 1, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hypothesisTest, modeC_n100, 2, 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hypothesisTest, modeC_n1000, 2, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hypothesisTest, modeD_n100, 3, 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hypothesisTest, modeD_n1000, 3, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hypothesisTest, modeE_n100, 4, 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hypothesisTest, modeE_n1000, 4, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hypothesisTest, modeF_n100, 5, 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hypothesisTest, modeF_n1000, 5, 1000)->Unit(benchmark::kMillisecond);

} // namespace
