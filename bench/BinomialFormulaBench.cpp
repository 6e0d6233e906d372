#include "calculators/quadratics/KivoBinomialFormula.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>
#include <string_view>

namespace {

struct Terms {
    std::string_view a;
    std::string_view b;
    std::int64_t formula;
};

// One case per kind of input: numbers, fractions, decimals, letters, large coprime fractions.
constexpr std::array<Terms, 6> binomialCases{{
    {"5", "3", 2},
    {"1/2", "1/3", 0},
    {"1.5/2", "0.25", 1},
    {"x", "y", 0},
    {"(2/3)x", "(3/4)y", 1},
    {"100003/100019", "99991/100043", 0},
}};

// One calculation with all its steps, as the screen asks for it.
void calculateBinomialFormula(benchmark::State& state) {
    const Terms& terms = binomialCases[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(terms.a) + " | " + std::string(terms.b) + " f" +
                   std::to_string(terms.formula));
    quarvel::CalculationContext context;
    for (auto _ : state) {
        context.output.reset();
        context.operation.resetForNewCalculation();
        quarvel::KivoBinomialFormula model(context);
        benchmark::DoNotOptimize(
            model.calculate(std::string(terms.a), 1, std::string(terms.b), 2, terms.formula));
    }
}
BENCHMARK(calculateBinomialFormula)->DenseRange(0, static_cast<int>(binomialCases.size()) - 1);

} // namespace
