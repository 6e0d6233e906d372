#include "calculators/combinatorics/KivoQuickStochastics.h"
#include "core/CalculationContext.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

// Rows of small whole values; in distribution mode each with the probability 1/rows, typed as
// a fraction so that the probabilities add up to 1.
quarvel::QuickStochasticsFields rows(std::int64_t count) {
    quarvel::QuickStochasticsFields fields;
    for (std::int64_t row = 0; row < count; ++row) {
        fields.push_back({std::to_string(row % 7 - 3), "1/" + std::to_string(count)});
    }
    return fields;
}

void quickStochastics(benchmark::State& state, std::int64_t mode) {
    const auto fields = rows(state.range(0));
    for (auto _ : state) {
        quarvel::CalculationContext context;
        auto result = quarvel::KivoQuickStochastics(context).calculate(fields, mode);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(quickStochastics, sample, 0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(quickStochastics, distribution, 1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
