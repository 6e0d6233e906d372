#include "platform/foundation/Decimal.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/WholeWord.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <string>

namespace {

// A solution writes a few hundred numbers; the formatter is cached per thread, so a call should
// cost about a microsecond, not the price of building an ICU formatter.
void decimalTextOfAStepNumber(benchmark::State& state) {
    double value = 1.0 / 3.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarvel::platform::decimalText(value, 10));
        value += 1.0;
    }
}
BENCHMARK(decimalTextOfAStepNumber);

void shortestDescriptionOfAPower(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarvel::platform::shortestDescription(0.5));
    }
}
BENCHMARK(shortestDescriptionOfAPower);

// The largest factorial the combinatorics calculators accept.
void factorialOf100(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<quarvel::platform::Decimal> result = quarvel::platform::Decimal(1);
        for (int k = 2; k <= 100 && result; ++k) {
            result = result->multipliedBy(quarvel::platform::Decimal(k));
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(factorialOf100);

void wholeWordReplacementInAFormula(benchmark::State& state) {
    const std::string formula = "V = \\frac{4}{3} \\cdot \\pi \\cdot r^{3} + r_1 \\cdot h_s";
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarvel::platform::replacingWholeWords(formula, "r", "§"));
    }
}
BENCHMARK(wholeWordReplacementInAFormula);

} // namespace
