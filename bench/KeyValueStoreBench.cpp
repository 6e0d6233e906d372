#include "platform/foundation/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace quarvel::platform;

// A store file in a private temporary folder, removed when the benchmark ends.
class ScratchStore {
public:
    explicit ScratchStore(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("quarvel-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~ScratchStore() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    std::filesystem::path file() const { return folder_ / "store.sqlite"; }

private:
    std::filesystem::path folder_;
};

// The history as the app writes it after every change: the whole list of entry dictionaries.
PropertyArray history(int entries) {
    PropertyArray list;
    for (int i = 0; i < entries; ++i) {
        const std::string number = std::to_string(i);
        PropertyDictionary entry;
        entry["inputParameters"] = PropertyDictionary{{"p", number}, {"q", "-4/9"}};
        entry["latexString"] = std::string("x^2+").append(number).append("x-\\frac{4}{9}=0");
        entry["solutionSteps"] = PropertyArray{};
        entry["setupParameter"] =
            PropertyDictionary{{"appKey", "PQ"}, {"inputCalculationSelection", i % 3}};
        list.emplace_back(std::move(entry));
    }
    return list;
}

KeyValueStore openStore(benchmark::State& state, const ScratchStore& scratch, bool onDisk) {
    if (!onDisk) {
        return KeyValueStore::inMemory();
    }
    auto store = KeyValueStore::open(scratch.file());
    if (!store) {
        state.SkipWithError(store.error().message.c_str());
        return KeyValueStore::inMemory();
    }
    return std::move(store).value();
}

// Arg 1: the file store (one synced transaction per write); arg 0: in memory (encoding and SQL).
void setSmallValue(benchmark::State& state) {
    const ScratchStore scratch("small");
    auto store = openStore(state, scratch, state.range(0) == 1);
    std::int64_t counter = 0;
    for (auto _ : state) {
        auto written = store.set("counterForRating", ++counter);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(setSmallValue)->Arg(0)->Arg(1);

void setHistoryOf100Entries(benchmark::State& state) {
    const ScratchStore scratch("history");
    auto store = openStore(state, scratch, state.range(0) == 1);
    const PropertyValue value = history(100);
    for (auto _ : state) {
        auto written = store.set("Calculations", value);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(setHistoryOf100Entries)->Arg(0)->Arg(1);

void readHistoryOf100Entries(benchmark::State& state) {
    auto store = KeyValueStore::inMemory();
    if (!store.set("Calculations", history(100))) {
        state.SkipWithError("cannot store the history");
    }
    for (auto _ : state) {
        auto list = store.array("Calculations");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(readHistoryOf100Entries);

} // namespace
