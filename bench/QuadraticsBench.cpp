/*
 * Times the p-q formula and two ways of factorising a quadratic. The factorising benchmarks go
 * through one template that differs only in the model type, so their figures can be compared case
 * by case. Each run keeps one context and empties it before every calculation.
 */
#include "calculators/quadratics/KivoACMethod.h"
#include "calculators/quadratics/KivoFactorizeQuadratics.h"
#include "calculators/quadratics/KivoPQFormula.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using quarvel::CalculationContext;

// One p-q formula calculation: steps emptied, fresh model.
void pqFormula(benchmark::State& state, const std::string& p, const std::string& q) {
    CalculationContext context;
    for (auto _ : state) {
        context.output.reset();
        quarvel::KivoPQFormula model(context);
        benchmark::DoNotOptimize(model.calculate(p, 1, q, 2));
    }
}
// x^2 + 2x - 3 = 0 has the roots 1 and -3.
BENCHMARK_CAPTURE(pqFormula, whole, std::string("2"), std::string("-3"));
BENCHMARK_CAPTURE(pqFormula, fraction, std::string("1/2"), std::string("-1/2"));
BENCHMARK_CAPTURE(pqFormula, decimal, std::string("1.5"), std::string("0.5"));
// The radicand is (2/2)^2 - 5 = -4, so there is no real root.
BENCHMARK_CAPTURE(pqFormula, negativeRadicand, std::string("2"), std::string("5"));
// The greatest common divisor is 9, which leaves 13717421/109739369.
BENCHMARK_CAPTURE(pqFormula, largeCancel, std::string("123456789/987654321"), std::string("0"));

// One factorisation; the constant c decides how many divisors are searched and written (b is
// large enough for real factors).
template <class Model>
void factorize(benchmark::State& state, const std::string& b, const std::string& c) {
    CalculationContext context;
    std::size_t steps = 0;
    for (auto _ : state) {
        context.output.reset();
        context.operation.resetForNewCalculation();
        Model model(context);
        const auto outcome = model.calculate("1", 1, b, 2, c, 3);
        // Holds the count of the last iteration, or 0 when the model gives no outcome; it is
        // reported beside the time so that cost can be set against the length of the solution.
        steps = outcome ? outcome->steps.size() : 0;
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
void acMethod(benchmark::State& state, const std::string& b, const std::string& c) {
    factorize<quarvel::KivoACMethod>(state, b, c);
}
BENCHMARK_CAPTURE(acMethod, c6, std::string("5"), std::string("6"));
// 720720 has 240 divisors, while the larger 123456789 in the next case has only 12, which
// separates the number of divisors from the size of c. The discriminant 2000^2 - 4 * 720720 =
// 1117120 is positive.
BENCHMARK_CAPTURE(acMethod, c720720, std::string("2000"), std::string("720720"));
BENCHMARK_CAPTURE(acMethod, c123456789, std::string("30000"), std::string("123456789"));

void factorising(benchmark::State& state, const std::string& b, const std::string& c) {
    factorize<quarvel::KivoFactorizeQuadratics>(state, b, c);
}
BENCHMARK_CAPTURE(factorising, c6, std::string("5"), std::string("6"));
BENCHMARK_CAPTURE(factorising, c720720, std::string("2000"), std::string("720720"));
BENCHMARK_CAPTURE(factorising, c123456789, std::string("30000"), std::string("123456789"));

} // namespace
