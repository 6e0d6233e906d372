/*
 * Times single arithmetic operations and one cumulative probability, without a calculator around
 * them. The four basic operations share a template that fixes the mode and the operands, so their
 * figures differ only by the operation, or by the mode for the two divisions. One operation object
 * serves all iterations of a run.
 */
#include "core/Digit.h"
#include "core/KivoMathOperation.h"
#include "core/NumericRoutines.h"

#include <benchmark/benchmark.h>

namespace {

using quarvel::Digit;
using quarvel::KivoMathOperation;

// Each operation with its steps, as a fraction calculator's solution calls it.
template <class Operation>
void runWithSteps(benchmark::State& state, bool fractionMode, Operation operation) {
    KivoMathOperation mathOperation;
    // Set once before the loop; each iteration relies on the mode staying as it is here.
    mathOperation.setWithFraction(fractionMode);
    // With 2/3 and 3/4 the sum needs the common denominator 12 (8/12 + 9/12 = 17/12), and the
    // product 6/12 can be cancelled to 1/2.
    const Digit a(2.0, 3.0);
    const Digit b(3.0, 4.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(mathOperation, a, b));
    }
}

void addFractions(benchmark::State& state) {
    runWithSteps(state, true,
                 [](auto& op, const Digit& a, const Digit& b) { return op.add(a, b); });
}
BENCHMARK(addFractions);

void subtractFractions(benchmark::State& state) {
    runWithSteps(state, true,
                 [](auto& op, const Digit& a, const Digit& b) { return op.subtract(a, b); });
}
BENCHMARK(subtractFractions);

void multiplyFractions(benchmark::State& state) {
    runWithSteps(state, true,
                 [](auto& op, const Digit& a, const Digit& b) { return op.multiply(a, b); });
}
BENCHMARK(multiplyFractions);

void divideFractions(benchmark::State& state) {
    runWithSteps(state, true,
                 [](auto& op, const Digit& a, const Digit& b) { return op.divide(a, b); });
}
BENCHMARK(divideFractions);

void divideDecimals(benchmark::State& state) {
    runWithSteps(state, false,
                 [](auto& op, const Digit& a, const Digit& b) { return op.divide(a, b); });
}
BENCHMARK(divideDecimals);

void squareRootOfAFraction(benchmark::State& state) {
    KivoMathOperation mathOperation;
    for (auto _ : state) {
        // Rebuilt in each iteration because it is passed as a modifiable object: a change made by
        // the call cannot reach the next iteration.
        Digit d(9.0, 4.0);
        benchmark::DoNotOptimize(mathOperation.squareRoot(d));
    }
}
BENCHMARK(squareRootOfAFraction);

// The greatest common divisor of two 63-bit numbers must cost microseconds, not a countdown.
void cancelDownLargeWholeNumbers(benchmark::State& state) {
    KivoMathOperation mathOperation;
    // Multiplying by a power of two keeps the doubles exact. The values are 1024 * (2^52 - 1) and
    // 1024 * (2^51 - 1), whose greatest common divisor is 1024.
    const Digit d(9007199254740990.0 * 512.0, 9007199254740988.0 * 256.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mathOperation.cancelDown(d));
    }
}
BENCHMARK(cancelDownLargeWholeNumbers);

void cumulativeProbabilityOf100Trials(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarvel::cumulativeBinomialProbability(50, 100, 4, 0.3));
    }
}
BENCHMARK(cumulativeProbabilityOf100Trials);

} // namespace
