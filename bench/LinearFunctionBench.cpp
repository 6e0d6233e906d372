#include "calculators/equations/KivoLinearEquation.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using quarvel::KivoLinearEquation;
using quarvel::KivoStringOutput;
using quarvel::LinearFunctionField;
using quarvel::LinearFunctionInputs;

struct Texts {
    const char* m;
    const char* n;
    const char* x1;
    const char* y1;
    const char* x2;
    const char* y2;
};

LinearFunctionInputs inputsOf(const Texts& texts) {
    auto field = [](const char* text, std::int64_t tag) {
        return LinearFunctionField{std::string(text), tag};
    };
    return {field(texts.m, 1),  field(texts.n, 2),  field(texts.x1, 3),
            field(texts.x2, 5), field(texts.y1, 4), field(texts.y2, 6)};
}

// One whole calculation as the screen runs it: a reset collector, a fresh model, the result.
void calculate(benchmark::State& state, Texts texts) {
    const LinearFunctionInputs inputs = inputsOf(texts);
    KivoStringOutput output;
    for (auto _ : state) {
        output.reset();
        KivoLinearEquation model(output);
        benchmark::DoNotOptimize(model.calculate(inputs, "#3366cc"));
    }
}

// The check after every key press.
void canSolve(benchmark::State& state, Texts texts) {
    const LinearFunctionInputs inputs = inputsOf(texts);
    KivoStringOutput output;
    for (auto _ : state) {
        KivoLinearEquation model(output);
        benchmark::DoNotOptimize(model.canSolve(inputs));
    }
}

BENCHMARK_CAPTURE(calculate, twoPoints, Texts{"", "", "1", "2", "3", "6"});
BENCHMARK_CAPTURE(calculate, interceptFromPoint1, Texts{"2", "", "1", "3", "", ""});
BENCHMARK_CAPTURE(calculate, interceptFromPoint2, Texts{"2", "", "", "", "1", "3"});
BENCHMARK_CAPTURE(calculate, slopeFromPoint1, Texts{"", "1", "2", "5", "", ""});
BENCHMARK_CAPTURE(calculate, slopeFromPoint2, Texts{"", "1", "", "", "2", "5"});
BENCHMARK_CAPTURE(calculate, x1FromFunction, Texts{"2", "1", "", "5", "", ""});
BENCHMARK_CAPTURE(calculate, x2FromFunction, Texts{"2", "1", "", "", "", "5"});
BENCHMARK_CAPTURE(calculate, y1FromFunction, Texts{"2", "1", "3", "", "", ""});
BENCHMARK_CAPTURE(calculate, y2FromFunction, Texts{"2", "1", "", "", "3", ""});
BENCHMARK_CAPTURE(calculate, functionOnly, Texts{"2", "1", "", "", "", ""});
// Fraction mode with every preparation step: decimals expanded, values cancelled.
BENCHMARK_CAPTURE(calculate, twoPointsFractions, Texts{"", "", "0.25", "6/4", "3/9", "0.75"});
BENCHMARK_CAPTURE(calculate, yFromFunctionFractions, Texts{"0.5", "1/4", "2", "", "", ""});
// Whole parts near 2^53 with a common factor of 1: the reduction must not search.
BENCHMARK_CAPTURE(calculate, largeCoprimeFractions,
                  Texts{"9007199254740991/9007199254740989", "1/3", "5", "", "", ""});
// Fraction mode from the typed digits: a typed decimal of 22 digits, which a double cannot hold.
BENCHMARK_CAPTURE(calculate, twoPointsFractionsLongDecimal,
                  Texts{"", "", "0.25", "6/4", "3/9", "0.1234567890123456789012"});
// Whole parts of doubles past 2^53: computed on doubles, then again from the typed digits.
BENCHMARK_CAPTURE(calculate, twoPointsFractionsPast2To53,
                  Texts{"", "", "3444", "20958170", "1000000/3", "1/30000000000"});
BENCHMARK_CAPTURE(calculate, error, Texts{"", "", "2", "1", "2", "5"});
BENCHMARK_CAPTURE(canSolve, sixFields, Texts{"1/2", "3", "1", "2", "3", "0.5"});

} // namespace
