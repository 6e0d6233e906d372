/*
 * Times the sine-cosine-tangent and unit-circle calculations on fixed input texts. Each run makes
 * a new context and a temporary model and passes the result to DoNotOptimize, so the compiler
 * cannot drop the work. The captured variants differ in the function type and in which texts are
 * left empty.
 */
#include "calculators/trigonometry/KivoSineCosineTangent.h"
#include "calculators/trigonometry/KivoUnitCircle.h"
#include "core/CalculationContext.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using quarvel::CalculationContext;
using quarvel::KivoSineCosineTangent;
using quarvel::KivoUnitCircle;
using quarvel::TrigonometricType;

// One sine-cosine-tangent calculation as the screen runs it (texts a, b, k, x).
void sineCosineTangent(benchmark::State& state, std::array<std::string, 4> texts,
                       TrigonometricType type) {
    // The context is made inside the loop, so its construction is timed and nothing stored in it
    // reaches the next run.
    for (auto _ : state) {
        CalculationContext context;
        auto result = KivoSineCosineTangent(context).calculate(texts[0], 1, texts[1], 2, texts[2],
                                                               3, texts[3], 4, type);
        benchmark::DoNotOptimize(result);
    }
}
// The capture macro is variadic, so the commas inside the braces survive and the list fills the
// array. The variants come in pairs: the last text, x, is either empty or 1/2.
BENCHMARK_CAPTURE(sineCosineTangent, sine, {"2", "3", "1", ""}, TrigonometricType::sin);
BENCHMARK_CAPTURE(sineCosineTangent, sineAtX, {"2", "3", "1", "1/2"}, TrigonometricType::sin);
BENCHMARK_CAPTURE(sineCosineTangent, cosine, {"2", "3", "1", ""}, TrigonometricType::cos);
BENCHMARK_CAPTURE(sineCosineTangent, cosineAtX, {"2", "3", "1", "1/2"}, TrigonometricType::cos);
BENCHMARK_CAPTURE(sineCosineTangent, tangent, {"2", "3", "1", ""}, TrigonometricType::tan);
BENCHMARK_CAPTURE(sineCosineTangent, tangentAtX, {"2", "3", "1", "1/2"}, TrigonometricType::tan);

// One unit-circle calculation (texts α, b).
void unitCircle(benchmark::State& state, std::string alpha, std::string b) {
    for (auto _ : state) {
        CalculationContext context;
        auto result = KivoUnitCircle(context).calculate(alpha, 1, b, 2);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(unitCircle, fromDegrees, "50", "");
BENCHMARK_CAPTURE(unitCircle, fromRadians, "", "3/4π");
// A very large angle: 1000000000° is 2777777 full turns (999999720°) and 280° more.
BENCHMARK_CAPTURE(unitCircle, billionDegrees, "1000000000", "");

} // namespace
