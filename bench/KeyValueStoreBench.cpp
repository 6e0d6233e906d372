/*
 * Times small and large writes to the key-value store and reads of a stored history of 100
 * entries. The two write benchmarks run once in memory and once on a file, so the gap between
 * their figures is the cost of the file. The store is opened and the history built before the
 * timed loops, which hold only the store call itself.
 */
#include "ScratchFolder.h"
#include "platform/foundation/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace quarvel::platform;

// The history as the app writes it after every change: the whole list of entry dictionaries.
PropertyArray history(int entries) {
    PropertyArray list;
    for (int i = 0; i < entries; ++i) {
        const std::string number = std::to_string(i);
        PropertyDictionary entry;
        entry["inputParameters"] = PropertyDictionary{{"p", number}, {"q", "-4/9"}};
        // For i = 7 the text is x^2+7x-\frac{4}{9}=0, so the entries differ in content and
        // slightly in length.
        entry["latexString"] = std::string("x^2+").append(number).append("x-\\frac{4}{9}=0");
        entry["solutionSteps"] = PropertyArray{};
        entry["setupParameter"] =
            PropertyDictionary{{"appKey", "PQ"}, {"inputCalculationSelection", i % 3}};
        list.emplace_back(std::move(entry));
    }
    return list;
}

KeyValueStore openStore(benchmark::State& state, const quarvel::bench::ScratchFolder& scratch,
                        bool onDisk) {
    if (!onDisk) {
        return KeyValueStore::inMemory();
    }
    auto store = KeyValueStore::open(scratch.storeFile());
    if (!store) {
        // A benchmark marked skipped runs no iterations, so the store returned next only gives the
        // caller a valid object and is never timed.
        state.SkipWithError(store.error().message.c_str());
        return KeyValueStore::inMemory();
    }
    return std::move(store).value();
}

// Arg 1: the file store (one synced transaction per write); arg 0: in memory (encoding and SQL).
void setSmallValue(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the folder goes only once the store
    // object is gone.
    const quarvel::bench::ScratchFolder scratch("small");
    auto store = openStore(state, scratch, state.range(0) == 1);
    std::int64_t counter = 0;
    for (auto _ : state) {
        // The increment gives each write a new value.
        auto written = store.set("counterForRating", ++counter);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(setSmallValue)->Arg(0)->Arg(1);

void setHistoryOf100Entries(benchmark::State& state) {
    const quarvel::bench::ScratchFolder scratch("history");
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
