#include "calculators/plane_geometry/KivoPythagoras.h"
#include "core/KivoStringOutput.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using quarvel::KivoPythagoras;
using quarvel::KivoStringOutput;

// One Pythagoras calculation as the screen runs it (texts a, b, c).
void pythagoras(benchmark::State& state, std::array<std::string, 3> texts) {
    auto text = [](const std::string& t) {
        return t.empty() ? std::nullopt : std::optional<std::string>(t);
    };
    for (auto _ : state) {
        KivoStringOutput::shared().reset();
        auto result =
            KivoPythagoras().calculate(text(texts[0]), 1, text(texts[1]), 2, text(texts[2]), 3);
        benchmark::DoNotOptimize(result);
    }
    KivoStringOutput::shared().reset();
}
BENCHMARK_CAPTURE(pythagoras, hypotenuseDecimal, {"3", "4", ""});
BENCHMARK_CAPTURE(pythagoras, legDecimal, {"", "4", "5"});
BENCHMARK_CAPTURE(pythagoras, hypotenuseFraction, {"0.5/2", "3/4", ""});
BENCHMARK_CAPTURE(pythagoras, legFraction, {"", "1/3", "2.5/3"});

} // namespace
