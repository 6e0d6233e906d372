#include "calculators/fractions/KivoPercentageCalculator.h"
#include "calculators/fractions/KivoRuleOfProportion.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using quarvel::KivoMathOperation;
using quarvel::KivoPercentageCalculator;
using quarvel::KivoRuleOfProportion;
using quarvel::KivoStringOutput;

// One whole calculation as the screen runs it: collector and fraction mode reset, model made.
void ruleOfProportion(benchmark::State& state, std::array<std::string, 4> texts) {
    for (auto _ : state) {
        KivoStringOutput::shared().reset();
        KivoMathOperation::shared().resetForNewCalculation();
        auto result =
            KivoRuleOfProportion().calculate(texts[0], 1, texts[1], 2, texts[2], 3, texts[3], 4);
        benchmark::DoNotOptimize(result);
    }
    KivoStringOutput::shared().reset();
}
BENCHMARK_CAPTURE(ruleOfProportion, soughtA, {"", "4", "6", "8"});
BENCHMARK_CAPTURE(ruleOfProportion, soughtB, {"3", "", "6", "8"});
BENCHMARK_CAPTURE(ruleOfProportion, soughtC, {"3", "4", "", "8"});
BENCHMARK_CAPTURE(ruleOfProportion, soughtD, {"3", "4", "6", ""});
BENCHMARK_CAPTURE(ruleOfProportion, fractions, {"1/2", "3", "", "4"});

void percentage(benchmark::State& state, std::array<std::string, 3> texts) {
    for (auto _ : state) {
        KivoStringOutput::shared().reset();
        KivoMathOperation::shared().resetForNewCalculation();
        auto result = KivoPercentageCalculator().calculate(texts[0], 1, texts[1], 2, texts[2], 3);
        benchmark::DoNotOptimize(result);
    }
    KivoStringOutput::shared().reset();
}
BENCHMARK_CAPTURE(percentage, part, {"", "40", "5"});
BENCHMARK_CAPTURE(percentage, whole, {"1", "", "44"});
BENCHMARK_CAPTURE(percentage, percent, {"1/2", "3", ""});

} // namespace
