/*
 * Times power and root calculations, each on a new context whose construction is included in the
 * figure. The first text is the exponent or index and the second the base or radicand, with mode 0
 * for powers and 1 for roots.
 */
#include "calculators/powers/KivoSimplePowerCalculator.h"
#include "core/CalculationContext.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

using quarvel::CalculationContext;
using quarvel::KivoSimplePowerCalculator;

// One simple-power calculation as the screen runs it (exponent or index, base or radicand).
void simplePower(benchmark::State& state, std::string first, std::string second,
                 std::int64_t mode) {
    for (auto _ : state) {
        CalculationContext context;
        auto result = KivoSimplePowerCalculator(context).calculate(first, "aTextField", second,
                                                                   "xTextField", mode);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(simplePower, wholeExponent, "3", "2", 0);
BENCHMARK_CAPTURE(simplePower, negativeExponent, "-2", "3", 0);
// Worked by hand: 8^(2/3) = 2^2 = 4.
BENCHMARK_CAPTURE(simplePower, fractionalExponent, "2/3", "8", 0);
BENCHMARK_CAPTURE(simplePower, root, "", "9", 1);
// A square root of -4 has no real value.
BENCHMARK_CAPTURE(simplePower, evenRootOfNegative, "2", "-4", 1);
BENCHMARK_CAPTURE(simplePower, cappedExponent, "1e300", "2", 0);

} // namespace
