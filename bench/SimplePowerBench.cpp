#include "calculators/powers/KivoSimplePowerCalculator.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

using quarvel::KivoMathOperation;
using quarvel::KivoSimplePowerCalculator;
using quarvel::KivoStringOutput;

// One simple-power calculation as the screen runs it (exponent or index, base or radicand).
void simplePower(benchmark::State& state, std::string first, std::string second,
                 std::int64_t mode) {
    for (auto _ : state) {
        KivoStringOutput::shared().reset();
        KivoMathOperation::shared().setWithFraction(false);
        auto result =
            KivoSimplePowerCalculator().calculate(first, "aTextField", second, "xTextField", mode);
        benchmark::DoNotOptimize(result);
    }
    KivoStringOutput::shared().reset();
    KivoMathOperation::shared().resetForNewCalculation();
}
BENCHMARK_CAPTURE(simplePower, wholeExponent, "3", "2", 0);
BENCHMARK_CAPTURE(simplePower, negativeExponent, "-2", "3", 0);
BENCHMARK_CAPTURE(simplePower, fractionalExponent, "2/3", "8", 0);
BENCHMARK_CAPTURE(simplePower, root, "", "9", 1);
BENCHMARK_CAPTURE(simplePower, evenRootOfNegative, "2", "-4", 1);
BENCHMARK_CAPTURE(simplePower, cappedExponent, "1e300", "2", 0);

} // namespace
