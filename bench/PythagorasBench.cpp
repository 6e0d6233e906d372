/*
 * Times right-triangle calculations for a hypotenuse or a leg, with decimals and with fractions,
 * each iteration on a new context.
 */
#include "calculators/plane_geometry/KivoPythagoras.h"
#include "core/CalculationContext.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using quarvel::CalculationContext;
using quarvel::KivoPythagoras;

// One Pythagoras calculation as the screen runs it (texts a, b, c), on a fresh context.
void pythagoras(benchmark::State& state, std::array<std::string, 3> texts) {
    auto text = [](const std::string& t) {
        // The model takes optional texts, so an empty one is passed as nullopt, not as an empty
        // string.
        return t.empty() ? std::nullopt : std::optional<std::string>(t);
    };
    for (auto _ : state) {
        CalculationContext context;
        auto result = KivoPythagoras(context.output)
                          .calculate(text(texts[0]), 1, text(texts[1]), 2, text(texts[2]), 3);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(pythagoras, hypotenuseDecimal, {"3", "4", ""});
BENCHMARK_CAPTURE(pythagoras, legDecimal, {"", "4", "5"});
// 0.5/2 is 1/4, so c = sqrt(1/16 + 9/16) = sqrt(10)/4.
BENCHMARK_CAPTURE(pythagoras, hypotenuseFraction, {"0.5/2", "3/4", ""});
BENCHMARK_CAPTURE(pythagoras, legFraction, {"", "1/3", "2.5/3"});

} // namespace
