#include "calculators/equations/KivoFindX.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string_view>

namespace {

struct Equation {
    std::string_view left;
    std::string_view right;
};

// Twenty equations as they come in school homework, from one step to products of brackets.
constexpr std::array<Equation, 20> schoolEquations{{
    {"2x+3", "7"},
    {"5x-4", "3x+6"},
    {"0.5x+1.25", "2"},
    {"3*(x-2)", "x+4"},
    {"-(x-3)", "1"},
    {"(x+1)/2", "1"},
    {"6/x", "3"},
    {"x^2", "4"},
    {"x^2-5x+6", "0"},
    {"(x+1)*(x-1)", "3"},
    {"(x-1)*(x-1)", "0"},
    {"2x^2+3x", "5"},
    {"x*x-2x", "15"},
    {"(2x+1)*(x-3)", "x-3"},
    {"x^3-6x^2+11x", "6"},
    {"x^4-5x^2", "-4"},
    {"3*2*(x+1)", "12"},
    {"(x+1)*3*(x+2)", "0"},
    {"2*(x+3)-4*(x-1)", "x"},
    {"((x+1)*2)*(x-1)", "x^2+1"},
}};

// One equation solved with all its steps, as the screen asks for it.
void solveSchoolEquation(benchmark::State& state) {
    const Equation& equation = schoolEquations[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(equation.left) + " = " + std::string(equation.right));
    quarvel::KivoStringOutput output;
    for (auto _ : state) {
        output.reset();
        quarvel::KivoFindX model(output);
        benchmark::DoNotOptimize(model.calculate(equation.left, 1, equation.right, 2));
    }
}
BENCHMARK(solveSchoolEquation)->DenseRange(0, static_cast<int>(schoolEquations.size()) - 1);

} // namespace
