#include "app/AppOptions.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Keeps the benchmark program non-empty until the real benchmarks arrive; option parsing runs once
// per launch, so this is only a smoke figure.
void parseTypicalCommandLine(benchmark::State& state) {
    const std::vector<std::string_view> args = {"--port", "0", "--no-browser", "--lang", "de"};
    for (auto _ : state) {
        auto result = quarvel::app::parseAppOptions(args, std::nullopt, std::string("/home/u"));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(parseTypicalCommandLine);

} // namespace
