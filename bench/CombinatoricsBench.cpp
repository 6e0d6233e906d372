/*
 * Times two calculators that take k and n as text together with a mode number. Both benchmark
 * functions forward their captured arguments to one template, which makes the model and calls
 * calculate in each iteration. The captures differ only in texts and mode.
 */
#include "calculators/combinatorics/KivoBinomialCoefficient.h"
#include "calculators/combinatorics/KivoCombinatorics.h"
#include "core/CalculationContext.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

// One calculation as the frame runs it, on a fresh context.
template <class Model>
void run(benchmark::State& state, const std::string& k, const std::string& n, std::int64_t mode) {
    for (auto _ : state) {
        // Made inside the timed loop, so its construction and destruction count towards the
        // result, and nothing a calculation leaves in it can reach the next one.
        quarvel::CalculationContext context;
        auto result = Model(context).calculate(k, "kTextField", n, "nTextField", mode);
        benchmark::DoNotOptimize(result);
    }
}

// The binomial coefficient at its limit: 100! written out step by step, and 100 over 50.
void binomialCoefficient(benchmark::State& state, std::string k, std::string n, std::int64_t mode) {
    run<quarvel::KivoBinomialCoefficient>(state, k, n, mode);
}
BENCHMARK_CAPTURE(binomialCoefficient, factorial_n100, "", "100", 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(binomialCoefficient, coefficient_n100_k50, "50", "100", 1)
    ->Unit(benchmark::kMicrosecond);

// Starts with "1" and appends ";1" 99 times, which gives 100 ones in 199 characters. The ones add
// up to the 100 passed as n beside this list, so keep both numbers in step.
std::string hundredOnes() {
    std::string list = "1";
    for (int i = 1; i < 100; ++i) {
        list += ";1";
    }
    return list;
}

// Each counting mode at its limits.
void combinatorics(benchmark::State& state, std::string k, std::string n, std::int64_t mode) {
    run<quarvel::KivoCombinatorics>(state, k, n, mode);
}
BENCHMARK_CAPTURE(combinatorics, mode0_n100, "", "100", 0)->Unit(benchmark::kMicrosecond);
// The list is joined when the benchmark function is called, before its loop starts, so building it
// is not timed.
BENCHMARK_CAPTURE(combinatorics, mode1_hundred_ones, hundredOnes(), "100", 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(combinatorics, mode2_n100_k50, "50", "100", 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(combinatorics, mode3_n2_k1000, "1000", "2", 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(combinatorics, mode4_n100_k50, "50", "100", 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(combinatorics, mode5_n50_k50, "50", "50", 5)->Unit(benchmark::kMicrosecond);

} // namespace
