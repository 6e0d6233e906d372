/*
 * Times whole logarithm calculations, one benchmark per mode and combination of given texts. The
 * capture macros hand the texts and a mode number to one of two functions, which pass them to a
 * model together with a field name for each text. A new context is built in every iteration, so
 * its construction is part of the figure and no steps carry over from one iteration to the next.
 */
#include "calculators/logarithms/KivoLogarithmicIdentities.h"
#include "calculators/logarithms/KivoSimpleLogarithm.h"
#include "core/CalculationContext.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

using quarvel::CalculationContext;
using quarvel::KivoLogarithmicIdentities;
using quarvel::KivoSimpleLogarithm;

// One simple-logarithm calculation as the screen runs it (texts a, b, c, d, x).
void simpleLogarithm(benchmark::State& state, std::array<std::string, 5> texts, std::int64_t mode) {
    for (auto _ : state) {
        // Must outlive the model, which is a temporary that ends with the next statement.
        CalculationContext context;
        auto result = KivoSimpleLogarithm(context).calculate(
            texts[0], "a", texts[1], "b", texts[2], "c", texts[3], "d", texts[4], "x", mode);
        benchmark::DoNotOptimize(result);
    }
}
// The braces initialise the array parameter in the order a, b, c, d, x, and the last number is the
// mode. The strings are built once per run, outside the timed loop.
BENCHMARK_CAPTURE(simpleLogarithm, exponentialBase, {"", "8", "", "", "3"}, 0);
BENCHMARK_CAPTURE(simpleLogarithm, exponentialValue, {"2", "", "", "", "3"}, 0);
BENCHMARK_CAPTURE(simpleLogarithm, exponentialExponent, {"2", "8", "", "", ""}, 0);
BENCHMARK_CAPTURE(simpleLogarithm, logarithmBase, {"", "8", "", "", "3"}, 1);
BENCHMARK_CAPTURE(simpleLogarithm, logarithmArgument, {"2", "", "", "", "3"}, 1);
BENCHMARK_CAPTURE(simpleLogarithm, logarithmValue, {"2", "8", "", "", ""}, 1);
BENCHMARK_CAPTURE(simpleLogarithm, powerLogarithmBase, {"", "2", "3", "", "3"}, 2);
BENCHMARK_CAPTURE(simpleLogarithm, powerLogarithmArgument, {"2", "", "2", "", "3"}, 2);
BENCHMARK_CAPTURE(simpleLogarithm, powerLogarithmExponent, {"2", "8", "", "", "6"}, 2);
BENCHMARK_CAPTURE(simpleLogarithm, powerLogarithmValue, {"2", "2", "3", "", ""}, 2);
// The numbers fit 2^(2x - 1) = 8, which x = 2 solves.
BENCHMARK_CAPTURE(simpleLogarithm, linearExponent, {"2", "8", "2", "-1", ""}, 3);

// One logarithmic-identities calculation (texts a, b, u, v).
void logarithmicIdentities(benchmark::State& state, std::array<std::string, 4> texts,
                           std::int64_t mode) {
    for (auto _ : state) {
        CalculationContext context;
        auto result = KivoLogarithmicIdentities(context).calculate(
            texts[0], "a", texts[1], "b", texts[2], "u", texts[3], "v", mode);
        benchmark::DoNotOptimize(result);
    }
}
// Worked by hand: log2(4 * 8) = 2 + 3 = 5.
BENCHMARK_CAPTURE(logarithmicIdentities, product, {"2", "", "4", "8"}, 0);
BENCHMARK_CAPTURE(logarithmicIdentities, quotient, {"2", "", "1", "4"}, 1);
BENCHMARK_CAPTURE(logarithmicIdentities, power, {"2", "", "8", "3"}, 2);
BENCHMARK_CAPTURE(logarithmicIdentities, root, {"2", "", "8", "3"}, 3);
// Worked by hand: log8(64) = log2(64) / log2(8) = 6 / 3 = 2.
BENCHMARK_CAPTURE(logarithmicIdentities, changeOfBase, {"8", "2", "64", ""}, 4);
BENCHMARK_CAPTURE(logarithmicIdentities, powerBase, {"2", "3", "4", "6"}, 5);

} // namespace
