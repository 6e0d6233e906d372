#include "core/KivoFormulaCalculation.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

struct Formula {
    std::string type;
    std::vector<std::string> given;
    std::string latex;
};

// A body calculator evaluates a few dozen catalogue formulas per Calculate; each one should
// stay well below a millisecond, far below what a tap can notice.
void evaluateSphereVolume(benchmark::State& state) {
    const Formula volume{"Equation", {"r"}, "V = \\frac{4}{3} \\cdot \\pi \\cdot r^{3}"};
    const quarvel::FormulaValues values = {{"r", 2.5}, {"d", 5}, {"u", 15.707963267949}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarvel::KivoFormulaCalculation().evaluate(volume, values));
    }
}
BENCHMARK(evaluateSphereVolume);

void evaluateRadiusFromVolume(benchmark::State& state) {
    const Formula radius{"Equation", {"V"}, "r = \\sqrt[3]{\\frac{3 \\cdot V}{4 \\cdot \\pi}}"};
    const quarvel::FormulaValues values = {{"V", 65.449846949787}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarvel::KivoFormulaCalculation().evaluate(radius, values));
    }
}
BENCHMARK(evaluateRadiusFromVolume);

} // namespace
