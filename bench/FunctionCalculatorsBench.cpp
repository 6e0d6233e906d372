/*
 * Times two function calculators, each fed an array of texts, the matching field names and a mode
 * number. The position in the array decides which field a text goes to, so the captures must keep
 * the order stated above each function. Context and model are made anew in each iteration and are
 * part of the measured time.
 */
#include "calculators/logarithms/KivoExponentialGrowthAndDecay.h"
#include "calculators/logarithms/KivoPowerAndLogarithmicFunction.h"
#include "core/CalculationContext.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

using quarvel::CalculationContext;
using quarvel::KivoExponentialGrowthAndDecay;
using quarvel::KivoPowerAndLogarithmicFunction;

// One power-and-logarithmic-function calculation with its graph (texts a, b, c, d, x, z).
void powerAndLogarithmicFunction(benchmark::State& state, std::array<std::string, 6> texts,
                                 std::int64_t mode) {
    for (auto _ : state) {
        // A fresh context keeps the steps and the graph of one calculation from adding to the work
        // of the next.
        CalculationContext context;
        auto result = KivoPowerAndLogarithmicFunction(context).calculate(
            texts[0], "a", texts[1], "b", texts[2], "c", texts[3], "d", texts[4], "x", texts[5],
            "z", mode);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(powerAndLogarithmicFunction, logarithmicDefaults, {"", "", "", "", "", ""}, 0);
// All six texts hold a number here, with d and z negative; in the exponential counterpart below
// only d is.
BENCHMARK_CAPTURE(powerAndLogarithmicFunction, logarithmicFull, {"3", "2", "3", "-1", "2", "-2"},
                  0);
BENCHMARK_CAPTURE(powerAndLogarithmicFunction, exponentialDefaults, {"", "", "", "", "", ""}, 1);
BENCHMARK_CAPTURE(powerAndLogarithmicFunction, exponentialFull, {"2", "2", "1", "-8", "3", "2"}, 1);
// The widest windows, sampled at the point cap.
BENCHMARK_CAPTURE(powerAndLogarithmicFunction, logarithmicWide, {"", "", "1000000000", "", "", ""},
                  0);
// The huge value sits in d here, but in c for the logarithmic case above.
BENCHMARK_CAPTURE(powerAndLogarithmicFunction, exponentialWide, {"", "", "", "1000000000", "", ""},
                  1);

// One exponential-growth calculation with its curve (texts growth, N_0, N(t), t).
void exponentialGrowthAndDecay(benchmark::State& state, std::array<std::string, 4> texts,
                               std::int64_t mode) {
    for (auto _ : state) {
        CalculationContext context;
        auto result = KivoExponentialGrowthAndDecay(context).calculate(
            texts[0], "arp", texts[1], "n0", texts[2], "nT", texts[3], "t", mode);
        benchmark::DoNotOptimize(result);
    }
}
// The four captures of this mode describe one process: 100 * 2^3 = 800, so the factor is 2 and the
// time 3.
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, factor, {"", "100", "800", "3"}, 0);
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, initialValue, {"2", "", "800", "3"}, 0);
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, valueAtTime, {"2", "100", "", "3"}, 0);
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, time, {"2", "100", "800", ""}, 0);
// In this mode the first text is a rate added to 1: 100 * 1.1^2 = 121 gives a rate of 0.1.
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, rate, {"", "100", "121", "2"}, 1);
// With a rate of 1/2 the factor is 1.5, and 9 / 1.5^2 = 4, the initial value that the next capture
// starts from.
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, initialValueFromRate, {"1/2", "", "9", "2"}, 1);
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, valueAtTimeFromRate, {"1/2", "4", "", "2"}, 1);
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, timeFromRate, {"1", "1", "8", ""}, 1);
// Here the first text counts in percent. From 100 to 81 in two steps the factor is 0.9, a decrease
// of 10 percent.
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, percentage, {"", "100", "81", "2"}, 2);
// 441 / 1.05^2 = 400, so the result is a whole number.
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, initialValueFromPercentage, {"5", "", "441", "2"}, 2);
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, valueAtTimeFromPercentage, {"20", "1000", "", "5"}, 2);
// The time does not come out whole: 1.05^t = 4.41 gives t of about 30.4.
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, timeFromPercentage, {"5", "100", "441", ""}, 2);
// The longest time, sampled at the point cap.
BENCHMARK_CAPTURE(exponentialGrowthAndDecay, longTime, {"1", "5", "", "1000000000"}, 0);

} // namespace
