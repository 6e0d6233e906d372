#include "core/FormulaCatalogues.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quarvel;

// One Calculate of a six-field calculator: required check, grammar, input steps, decimal
// expansion, cancelling and the "Modified Input" step. It runs on the main thread, so it should
// stay far below a frame.
void parseInputsOfSixFields(benchmark::State& state) {
    KivoStringOutput output;
    KivoMathOperation math;
    const FormulaCatalogues catalogues;
    KivoInputManager manager(output, math, catalogues);
    ParseInputsArguments arguments;
    arguments.texts = {"1/2", "0.25", "3x", "-4", "2π", "5/-6"};
    arguments.tags = {10, 11, 12, 13, 14, 15};
    arguments.inputFormat = {"a = %0, b = %1, c = %2, d = %3, e = %4, f = %5"};
    arguments.showInputSteps = true;
    arguments.isDecimalEliminationForced = true;
    for (auto _ : state) {
        output.reset();
        benchmark::DoNotOptimize(manager.parseInputs(arguments));
    }
}
BENCHMARK(parseInputsOfSixFields);

// The same fields read without steps, as the screens rebuild a history summary.
void parseDigitsOfSixFields(benchmark::State& state) {
    const std::vector<std::string> texts = {"1/2", "0.25", "3x", "-4", "2π", "5/-6"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseDigits(texts, true));
    }
}
BENCHMARK(parseDigitsOfSixFields);

} // namespace
