#include "ScratchFolder.h"
#include "platform/foundation/KeyValueStore.h"
#include "tests/platform/LookAlikeCells.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

using namespace quarvel::platform;

// The keys the store below holds beside its fillers, as the app knows them.
const StoreSchema& appKeys() {
    using Kind = PropertyValue::Kind;
    static const StoreSchema schema = {
        {"Calculations",
         {Kind::Array,
          Kind::Dictionary,
          {"inputParameters", "latexString", "solutionSteps", "setupParameter"}}},
        {"firstAppStartAt", {Kind::Date}},
        {"isOnboardingFinished", {Kind::Boolean}},
        {"isDsgvoAccepted", {Kind::Boolean}},
    };
    return schema;
}

bool run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A store file as the store writes it, with the app's keys and `fillers` more, in one transaction
// (a write each would take minutes).
bool writeLargeStore(const std::filesystem::path& file, int fillers) {
    sqlite3* db = nullptr;
    bool done =
        sqlite3_open(file.c_str(), &db) == SQLITE_OK && run(db, "PRAGMA journal_mode=WAL") &&
        run(db, "BEGIN; CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL,"
                " value TEXT NOT NULL) WITHOUT ROWID; PRAGMA user_version=1") &&
        run(db, "INSERT INTO entries VALUES ('isOnboardingFinished', 'true'),"
                " ('isDsgvoAccepted', 'true'),"
                " ('firstAppStartAt', '{\"$date\":\"2024-05-01T12:30:00Z\"}'),"
                " ('Calculations', '[' || (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                " SELECT i + 1 FROM n WHERE i < 100) SELECT group_concat('{\"inputParameters"
                "\":{\"p\":\"' || i || '\"},\"latexString\":\"x^2+' || i || 'x=0\","
                "\"setupParameter\":{\"appKey\":\"PQ\"},\"solutionSteps\":[]}', ',') FROM n)"
                " || ']')");
    sqlite3_stmt* insert = nullptr;
    done = done && sqlite3_prepare_v2(db, "INSERT INTO entries VALUES (?1, ?2)", -1, &insert,
                                      nullptr) == SQLITE_OK;
    for (int i = 0; done && i < fillers; ++i) {
        const std::string key = "filler" + std::to_string(100000 + i);
        const std::string value = std::to_string(i);
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        done = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    done = done && run(db, "COMMIT");
    sqlite3_close(db);
    return done;
}

// Overwrites the header of the leaf page in the middle of the file.
void damageMiddleLeaf(const std::filesystem::path& file) {
    constexpr std::uintmax_t pageSize = 4096;
    const auto pages = std::filesystem::file_size(file) / pageSize;
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    for (auto page = pages / 2; page < pages; ++page) {
        io.seekg(static_cast<std::streamoff>(page * pageSize));
        if (io.get() == 0x0A) { // an index leaf, as the store's table has
            io.seekp(static_cast<std::streamoff>(page * pageSize));
            io.write(std::string(12, '\xAB').data(), 12);
            return;
        }
    }
}

// Opens each time a fresh copy of `damaged` as the app's store does at start, salvage included;
// `kept` tells whether what had to come back did.
void openDamagedCopies(benchmark::State& state, const std::filesystem::path& damaged,
                       const StoreSchema& schema = appKeys(),
                       const std::function<bool(const KeyValueStore&)>& kept = {}) {
    const auto file = damaged.parent_path() / "store.sqlite";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(damaged, file,
                                   std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        auto store = KeyValueStore::open(file, schema);
        if (!store || !store->damage()) {
            state.SkipWithError("the damaged store was not salvaged");
            return;
        }
        if (kept && !kept(*store)) {
            state.SkipWithError("the salvage lost what it had to keep");
            return;
        }
        benchmark::DoNotOptimize(store);
    }
}

// A store of 100,000 keys with one damaged page: the start that salvages it. Arg 0: the app's
// keys are known and the fillers are not kept; arg 1: every key is known and kept.
void salvageStoreOf100000KeysWithADamagedPage(benchmark::State& state) {
    constexpr int fillers = 100000 - 4;
    const quarvel::bench::ScratchFolder folder("salvage-keys");
    const auto damaged = folder.path() / "damaged.sqlite";
    if (!writeLargeStore(damaged, fillers)) {
        state.SkipWithError("cannot write the store");
        return;
    }
    damageMiddleLeaf(damaged);
    StoreSchema schema = appKeys();
    for (int i = 0; state.range(0) == 1 && i < fillers; ++i) {
        schema.emplace("filler" + std::to_string(100000 + i),
                       StoredShape(PropertyValue::Kind::Integer));
    }
    openDamagedCopies(state, damaged, schema);
}
BENCHMARK(salvageStoreOf100000KeysWithADamagedPage)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Random bytes where the store should be, of the size in MiB the argument gives: 32 is the most
// that is searched byte by byte, 256 more than is.
void salvageRandomBytes(benchmark::State& state) {
    const quarvel::bench::ScratchFolder folder("salvage-noise");
    const auto damaged = folder.path() / "damaged.sqlite";
    {
        std::mt19937_64 noise(60);
        std::ofstream out(damaged, std::ios::binary);
        std::string block(1 << 20, '\0');
        for (std::int64_t mebibyte = 0; mebibyte < state.range(0); ++mebibyte) {
            for (std::size_t i = 0; i < block.size(); i += 8) {
                const auto word = noise();
                std::memcpy(block.data() + i, &word, 8);
            }
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    openDamagedCopies(state, damaged);
}
BENCHMARK(salvageRandomBytes)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);

// The store above without fillers, grown to the size in MiB the argument gives with pages of
// cells that look like the history's entry, each said to go on over every page after it, and
// its entries page damaged so that the file's pages are searched. The history must come back.
void salvageLookAlikeCells(benchmark::State& state) {
    constexpr std::uintmax_t pageSize = 4096;
    const quarvel::bench::ScratchFolder folder("salvage-look-alike");
    const auto damaged = folder.path() / "damaged.sqlite";
    if (!writeLargeStore(damaged, 0)) {
        state.SkipWithError("cannot write the store");
        return;
    }
    const auto target = static_cast<std::uintmax_t>(state.range(0)) << 20;
    quarvel::platform::damage::appendLookAlikeCells(
        damaged, target - std::min(target, std::filesystem::file_size(damaged)));
    {
        std::fstream io(damaged, std::ios::binary | std::ios::in | std::ios::out);
        io.seekp(static_cast<std::streamoff>(pageSize)); // the entries page, page 2
        io.write(std::string(12, '\xAB').data(), 12);
    }
    openDamagedCopies(state, damaged, appKeys(), [](const KeyValueStore& store) {
        return store.array("Calculations").valueOr({}).size() == 100;
    });
}
BENCHMARK(salvageLookAlikeCells)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
