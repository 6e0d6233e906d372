/*
 * Times a calculation with two fractions under four operators, and the reduction of a single
 * fraction. The first keeps one context for all iterations and empties its output each time, while
 * the second needs no context and makes only its model anew.
 */
#include "calculators/fractions/KivoReduceFraction.h"
#include "calculators/fractions/KivoSimpleFractionCalculator.h"
#include "core/CalculationContext.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using quarvel::CalculationContext;
using quarvel::KivoReduceFraction;
using quarvel::KivoSimpleFractionCalculator;
using quarvel::OperatorType;

// One whole simple-fraction calculation: steps emptied, model made.
void simpleFraction(benchmark::State& state, std::array<std::string, 4> texts, OperatorType op) {
    CalculationContext context;
    for (auto _ : state) {
        // The context outlives the iteration; without this, steps would pile up and later
        // iterations would work on a growing output.
        context.output.reset();
        auto result = KivoSimpleFractionCalculator(context).calculate(
            {texts[0], 1}, {texts[1], 2}, {texts[2], 3}, {texts[3], 4}, op);
        benchmark::DoNotOptimize(result);
    }
}
// The four operators get the same texts, so their times can be compared directly.
BENCHMARK_CAPTURE(simpleFraction, add, {"1", "5", "4", "7"}, OperatorType::add);
BENCHMARK_CAPTURE(simpleFraction, subtract, {"1", "5", "4", "7"}, OperatorType::subtract);
BENCHMARK_CAPTURE(simpleFraction, multiply, {"1", "5", "4", "7"}, OperatorType::multiply);
BENCHMARK_CAPTURE(simpleFraction, divide, {"1", "5", "4", "7"}, OperatorType::divide);
BENCHMARK_CAPTURE(simpleFraction, decimals, {"0.25", "1.5", "3/4", "0.7"}, OperatorType::add);

void reduceFraction(benchmark::State& state, std::string numerator, std::string denominator) {
    for (auto _ : state) {
        auto result = KivoReduceFraction().calculate(numerator, 1, denominator, 2);
        benchmark::DoNotOptimize(result);
    }
}
// The greatest common divisor of 84 and 126 is 42, which leaves 2/3.
BENCHMARK_CAPTURE(reduceFraction, plain, "84", "126");
BENCHMARK_CAPTURE(reduceFraction, decimals, "0.5", "1.25");
// Both texts are fractions themselves: 3/4 divided by 9/16 is 48/36, or 4/3.
BENCHMARK_CAPTURE(reduceFraction, doubleFraction, "3/4", "9/16");
BENCHMARK_CAPTURE(reduceFraction, commonMinus, "-6", "-3");
// Neighbouring integers share no divisor but 1, so nothing cancels. The numerator is 2^53 - 1, at
// the edge of the range in which a double holds every integer exactly.
BENCHMARK_CAPTURE(reduceFraction, largeCoprime, "9007199254740991", "9007199254740990");

} // namespace
