// What a hostile hand may leave at the names the store uses: FIFOs, links that dangle, lead out
// of the folder or to a device, a link named like a kept copy, a folder as the damage notice.
// Nothing blocks the opening, nothing is followed out of the folder, and what is of the wrong
// kind is moved aside, untouched, and said.

#include "platform/foundation/KeyValueStore.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/DamagedStoreFiles.h"
#include "tests/platform/PropertyTestSupport.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace quarvel::platform {
namespace {

using Kind = PropertyValue::Kind;

// Both keys carry a part of the check: the counter is written before the odd file is made and
// shows what survived, the flag is written afterwards and shows that the store still saves.
const StoreSchema schema = {{"ratingCounter", {Kind::Integer}}, {"consentGiven", {Kind::Boolean}}};

// The names moved aside in `folder`: their original name and what they are now.
std::map<std::string, std::string> setAsideIn(const std::filesystem::path& folder) {
    // Keyed by the original name, so two things moved aside from one name would show as a single
    // entry.
    std::map<std::string, std::string> found;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const auto name = item.path().filename().string();
        // What precedes the marker is the original name: "store.sqlite-wal.set-aside-x" gives
        // "store.sqlite-wal". Names without the marker are passed over.
        if (const auto at = name.find(".set-aside-"); at != std::string::npos) {
            found[name.substr(0, at)] = oddKind(item.path()).value_or("a file");
        }
    }
    return found;
}

// Each row builds a fresh folder, opens, writes and reopens the store in a child, then looks from
// the parent at what lies in the folder and outside it.
TEST(StoreFileKinds, WhatIsNoFileIsMovedAsideAndNothingBlocksOrLeadsOut) {
    const ScratchFolder scratch;
    const auto folder = scratch.path() / "data";
    const auto file = folder / "store.sqlite";
    const auto outside = scratch.path() / "outside";
    // The store is closed when the lambda returns, before the row's next step puts something odd
    // beside it.
    const auto soundStore = [&] {
        auto store = KeyValueStore::open(file, schema);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->set("ratingCounter", 3));
    };
    // Only builds the step; the FIFO is made when the row runs. `name` is captured by value
    // because the parameter is gone by then. mkfifo fails on a name already taken, so the
    // assertion also proves that the name was free.
    const auto fifo = [&](const char* name) {
        return [&, name] { ASSERT_EQ(::mkfifo((folder / name).c_str(), 0600), 0); };
    };
    // The target need not exist, which is how the dangling links are made. A relative target is
    // resolved from the link's own folder.
    const auto link = [&](const char* name, std::filesystem::path target) {
        return [&, name, target] { std::filesystem::create_symlink(target, folder / name); };
    };
    struct Row {
        const char* what;
        // Run in order, so a sound store exists before anything is put next to it.
        std::vector<std::function<void()>> make;
        // The name moved aside and what it is; the value the store then holds.
        const char* movedName;
        const char* movedKind;
        // Empty where the store's own name was taken from the start, so that no counter was ever
        // written.
        std::optional<std::int64_t> counter;
    };
    // Must outlive the rows, whose link step keeps only a pointer to its characters.
    const std::string copyName = "store.sqlite.corrupt-20990101T000000Z";
    const Row rows[] = {
        {"a FIFO as the store", {fifo("store.sqlite")}, "store.sqlite", "a FIFO", std::nullopt},
        {"a FIFO as its log",
         {soundStore, fifo("store.sqlite-wal")},
         "store.sqlite-wal",
         "a FIFO",
         3},
        {"a FIFO as the log's index",
         {soundStore, fifo("store.sqlite-shm")},
         "store.sqlite-shm",
         "a FIFO",
         3},
        {"a FIFO as the damage notice",
         {soundStore, fifo(".store.sqlite.notice")},
         ".store.sqlite.notice",
         "a FIFO",
         3},
        {"a folder as the damage notice",
         {soundStore,
          [&] { std::filesystem::create_directories(folder / ".store.sqlite.notice"); }},
         ".store.sqlite.notice",
         "a folder",
         3},
        {"a dangling link as the store",
         {link("store.sqlite", outside / "made-here")},
         "store.sqlite",
         "a symbolic link",
         std::nullopt},
        {"a link to a device as the store",
         {link("store.sqlite", "/dev/null")},
         "store.sqlite",
         "a symbolic link",
         std::nullopt},
        {"a link out of the folder as its log",
         {soundStore, link("store.sqlite-wal", outside / "log")},
         "store.sqlite-wal",
         "a symbolic link",
         3},
        {"a link named like a kept copy",
         {soundStore, link(copyName.c_str(), "store.sqlite")},
         nullptr,
         nullptr,
         3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Removes a link itself and not its target, so the row that points at /dev/null leaves the
        // device alone.
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(outside);
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(outside);
        for (const auto& make : row.make) {
            make();
        }
        // Opening a FIFO can wait for a peer that never comes, so this runs in another process.
        // Its findings come back as text, empty when all went well.
        const auto report = inChild(
            [&]() -> std::string {
                std::string problems;
                {
                    // The inner scope closes this store, so the later opening has to read from
                    // disk.
                    auto store = KeyValueStore::open(file, schema);
                    if (!store) {
                        return "not opened: " + store.error().message;
                    }
                    if (store->damage() || store->unwritable() || !store->isPersistent()) {
                        problems += "told as damaged or unwritable; ";
                    }
                    // -1 stands for "no value" on both sides: a missing counter matches an empty
                    // expectation, and 3 matches only 3.
                    if (store->integer("ratingCounter").valueOr(-1) != row.counter.value_or(-1)) {
                        problems += "the counter differs; ";
                    }
                    const bool told = !store->setAside().empty();
                    if (told != (row.movedName != nullptr)) {
                        problems += "the moving aside is not told; ";
                    }
                    if (!store->set("consentGiven", true)) {
                        problems += "not written; ";
                    }
                }
                // The second opening must find the flag and have nothing left to move aside.
                auto again = KeyValueStore::open(file, schema);
                if (!again || !again->boolean("consentGiven").valueOr(false) ||
                    !again->setAside().empty() || again->damage()) {
                    problems += "not saved in the folder; ";
                }
                return problems;
            },
            20);
        EXPECT_EQ(report, "");
        if (row.movedName != nullptr) {
            // Comparing the whole map also catches anything moved aside beyond the expected name.
            EXPECT_EQ(setAsideIn(folder),
                      (std::map<std::string, std::string>{{row.movedName, row.movedKind}}));
        } else {
            EXPECT_TRUE(setAsideIn(folder).empty());
        }
        EXPECT_TRUE(isRegularFile(file));
        // Following a dangling link while creating a file would have made "made-here" or "log"
        // here.
        EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing made outside the folder";
        // SQLite names a rollback journal after the database path, so this name would betray a
        // store opened through the link.
        EXPECT_FALSE(std::filesystem::exists("/dev/null-journal"));
    }
}

// A store only read moves nothing: what is no file is not opened, and the start goes on in
// memory.
TEST(StoreFileKinds, AStoreOnlyReadOpensNoFifo) {
    const ScratchFolder folder;
    const auto file = folder.path() / "store.sqlite";
    for (const char* name : {"store.sqlite", "store.sqlite-wal"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        if (std::string_view(name) != "store.sqlite") {
            // The temporary store is closed at the end of this statement, before the FIFO takes
            // the log's name.
            ASSERT_TRUE(KeyValueStore::open(file)->set("ratingCounter", 3));
        }
        ASSERT_EQ(::mkfifo((folder.path() / name).c_str(), 0600), 0);
        const auto report = inChild(
            [&]() -> std::string {
                StoreOpening opening;
                opening.readOnly = true;
                const auto store = KeyValueStore::open(file, schema, opening);
                return store ? "opened" : store.error().message;
            },
            20);
        // The message must name the very file at fault, so in the second round "store.sqlite-wal
        // is a FIFO, not a file".
        EXPECT_NE(report.find(std::string(name) + " is a FIFO, not a file"), std::string::npos)
            << report;
        // Still under its own name, hence not moved aside.
        EXPECT_EQ(oddKind(folder.path() / name), "a FIFO");
    }
}

} // namespace
} // namespace quarvel::platform
