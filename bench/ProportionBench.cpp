/*
 * Times proportion and percentage calculations on whole numbers and fractions. Both functions keep
 * one context for the whole run and build a new model per iteration, so the figure covers the
 * resets and the calculation but not the making of the context.
 */
#include "calculators/fractions/KivoPercentageCalculator.h"
#include "calculators/fractions/KivoRuleOfProportion.h"
#include "core/CalculationContext.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using quarvel::CalculationContext;
using quarvel::KivoPercentageCalculator;
using quarvel::KivoRuleOfProportion;

// One whole calculation: steps and fraction mode reset, model made.
void ruleOfProportion(benchmark::State& state, std::array<std::string, 4> texts) {
    CalculationContext context;
    for (auto _ : state) {
        // The context outlives the iteration, so both resets must come before the model is used;
        // otherwise a calculation would start with the output and mode left by the previous one.
        context.output.reset();
        context.operation.resetForNewCalculation();
        auto result = KivoRuleOfProportion(context).calculate(texts[0], 1, texts[1], 2, texts[2], 3,
                                                              texts[3], 4);
        benchmark::DoNotOptimize(result);
    }
}
// This and the next three cases leave out one term each of 3/4 = 6/8.
BENCHMARK_CAPTURE(ruleOfProportion, soughtA, {"", "4", "6", "8"});
BENCHMARK_CAPTURE(ruleOfProportion, soughtB, {"3", "", "6", "8"});
BENCHMARK_CAPTURE(ruleOfProportion, soughtC, {"3", "4", "", "8"});
BENCHMARK_CAPTURE(ruleOfProportion, soughtD, {"3", "4", "6", ""});
// Worked by hand: c = 4 * (1/2) / 3 = 2/3.
BENCHMARK_CAPTURE(ruleOfProportion, fractions, {"1/2", "3", "", "4"});

void percentage(benchmark::State& state, std::array<std::string, 3> texts) {
    CalculationContext context;
    for (auto _ : state) {
        context.output.reset();
        context.operation.resetForNewCalculation();
        auto result =
            KivoPercentageCalculator(context).calculate(texts[0], 1, texts[1], 2, texts[2], 3);
        benchmark::DoNotOptimize(result);
    }
}
// 5 percent of 40 is 2.
BENCHMARK_CAPTURE(percentage, part, {"", "40", "5"});
BENCHMARK_CAPTURE(percentage, whole, {"1", "", "44"});
BENCHMARK_CAPTURE(percentage, percent, {"1/2", "3", ""});

} // namespace
