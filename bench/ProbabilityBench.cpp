#include "calculators/probability/KivoBernoulliExperiment.h"
#include "calculators/probability/KivoBernoulliFormula.h"
#include "calculators/probability/KivoBinomialDistribution.h"
#include "core/CalculationContext.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace quarvel;

// Chart-failure events are not expected; a sink keeps the analytics log out of the figures.
ProbabilityChartStyle benchStyle() {
    return {"#ff9500", "#ffcc00", [](std::string_view) {}};
}

// Each calculation on a fresh context, as the screens run it.
template <class Calculate>
void runCalculations(benchmark::State& state, Calculate calculate) {
    for (auto _ : state) {
        CalculationContext context;
        auto result = calculate(context);
        benchmark::DoNotOptimize(result);
    }
}

// One Bernoulli experiment with its three chart rows, per mode.
void bernoulliExperiment(benchmark::State& state, std::string p, std::string q, std::int64_t mode) {
    runCalculations(state, [&](CalculationContext& context) {
        return KivoBernoulliExperiment(context, benchStyle())
            .calculate(p, "pTextField", q, "qTextField", mode);
    });
}
BENCHMARK_CAPTURE(bernoulliExperiment, counts, "1", "2", 0);
BENCHMARK_CAPTURE(bernoulliExperiment, probabilityP, "0.3", "", 1);
BENCHMARK_CAPTURE(bernoulliExperiment, probabilityQ, "", "0.25", 1);

// One Bernoulli formula with its histogram and distribution function (no tree above 10 trials).
void bernoulliFormula(benchmark::State& state, std::string k, std::string n, std::string p) {
    runCalculations(state, [&](CalculationContext& context) {
        return KivoBernoulliFormula(context, benchStyle())
            .calculate(k, "kTextField", n, "nTextField", p, "pTextField");
    });
}
BENCHMARK_CAPTURE(bernoulliFormula, n200k100, "100", "200", "0.5");
BENCHMARK_CAPTURE(bernoulliFormula, n10WithTree, "3", "10", "0.3");

// One binomial distribution with both charts: the longest step lists.
void binomialDistribution(benchmark::State& state, std::string k, std::string n, std::string p,
                          std::int64_t mode) {
    runCalculations(state, [&](CalculationContext& context) {
        return KivoBinomialDistribution(context, benchStyle())
            .calculate(k, "kTextField", n, "nTextField", p, "pTextField", mode);
    });
}
BENCHMARK_CAPTURE(binomialDistribution, n200k100AtMost, "100", "200", "0.5", 0);
BENCHMARK_CAPTURE(binomialDistribution, n200k100MoreThan, "100", "200", "0.5", 1);

} // namespace
