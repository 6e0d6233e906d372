// The repair of a damaged store, stopped by a kill or failed by a full or write-protected disk at
// each of its steps, and a store that cannot be written at all: nothing the file held is lost.

#include "platform/foundation/KeyValueStore.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/DamagedStoreFiles.h"
#include "tests/platform/PropertyTestSupport.h"

#include <array>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quarvel::platform {
namespace {

using Kind = PropertyValue::Kind;
using Entries = std::map<std::string, PropertyValue>;

const StoreSchema schema = {{"calculationHistory", {Kind::Array, Kind::Dictionary, {"input"}}},
                            {"consentGiven", {Kind::Boolean}},
                            {"ratingCounter", {Kind::Integer}}};

PropertyArray longHistory() {
    PropertyArray history;
    for (int i = 0; i < 300; ++i) {
        history.emplace_back(
            PropertyDictionary{{"input", std::string(90, static_cast<char>('a' + i % 26))}});
    }
    return history;
}

unsigned modeOf(const std::filesystem::path& path) {
    struct stat state {};
    ::stat(path.c_str(), &state);
    return state.st_mode & 0777u;
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        names.insert(item.path().filename().string());
    }
    return names;
}

// A store whose last commits are in its write-ahead log, where a kill left them: the flag set and
// the counter overwritten with a text, which is the damage. A repair must give back the history
// and the flag, which it can only find in the log.
class StoreRepairTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            auto store = KeyValueStore::open(file);
            ASSERT_TRUE(store);
            ASSERT_TRUE(store->set("calculationHistory", longHistory()));
            ASSERT_TRUE(store->set("ratingCounter", 3));
        }
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db,
                         "INSERT INTO entries VALUES ('consentGiven', 'true');"
                         "UPDATE entries SET value = '\"seven\"' WHERE key = 'ratingCounter'",
                         nullptr, nullptr, nullptr);
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        main = damage::contents(file);
        log = damage::contents(file.string() + "-wal");
        ASSERT_FALSE(log.empty());
        index = damage::contents(file.string() + "-shm");
        expected = repairedOnce();
        ASSERT_EQ(expected.size(), 2u) << "the history, and the flag from the log";
        ASSERT_EQ(expected["consentGiven"], PropertyValue(true));
        ASSERT_EQ(expected["calculationHistory"], PropertyValue(longHistory()));
    }

    // The damaged store as it was made, in an emptied folder.
    void restoreDamagedStore() {
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        std::ofstream(file, std::ios::binary) << main;
        std::ofstream(file.string() + "-wal", std::ios::binary) << log;
        std::ofstream(file.string() + "-shm", std::ios::binary) << index;
    }

    // What a repair that is not interrupted gives back, with the steps it takes.
    Entries repairedOnce() {
        restoreDamagedStore();
        StoreOpening opening;
        opening.beforeRepairStep = [this](std::string_view step) {
            steps.emplace_back(step);
            return std::error_code();
        };
        auto store = KeyValueStore::open(file, schema, opening);
        EXPECT_TRUE(store && store->damage());
        return store ? entriesOf(*store) : Entries();
    }

    static Entries entriesOf(const KeyValueStore& store) {
        Entries entries;
        for (const auto& [key, shape] : schema) {
            if (auto value = store.value(key)) {
                entries.emplace(key, std::move(*value));
            }
        }
        return entries;
    }

    // The step after which the repaired store has the file's name.
    std::size_t placedAfter() const {
        return static_cast<std::size_t>(
            std::find(steps.begin(), steps.end(), "put the repaired store in place") -
            steps.begin());
    }

    // A start after the repair was stopped or failed: every entry back, the damage told when this
    // start completed the repair or a start before did not tell it, one copy of the damaged files
    // byte for byte and nothing else. Once told, the damage is not told again.
    void startAgain(bool told) {
        {
            auto store = KeyValueStore::open(file, schema);
            ASSERT_TRUE(store) << store.error().message;
            EXPECT_TRUE(store->isPersistent());
            EXPECT_FALSE(store->unwritable());
            EXPECT_EQ(entriesOf(*store), expected);
            ASSERT_EQ(store->damage().has_value(), told);
            const auto names = namesIn(folder.path());
            std::vector<std::string> copies;
            for (const auto& name : names) {
                if (name.starts_with("store.sqlite.corrupt-") && !name.ends_with("-wal") &&
                    !name.ends_with("-shm")) {
                    copies.push_back(name);
                }
            }
            ASSERT_EQ(copies.size(), 1u);
            const auto copy = folder.path() / copies[0];
            EXPECT_TRUE(damage::contents(copy) == main);
            EXPECT_TRUE(damage::contents(copy.string() + "-wal") == log);
            if (told) {
                EXPECT_EQ(store->damage()->damagedCopy, copy);
            }
            std::set<std::string> wanted{"store.sqlite", "store.sqlite-wal", "store.sqlite-shm",
                                         copies[0], copies[0] + "-wal"};
            if (told) {
                wanted.insert(".store.sqlite.notice");
            }
            EXPECT_EQ(names, wanted);
            EXPECT_EQ(modeOf(file), 0600u);
            if (told) {
                EXPECT_EQ(modeOf(folder.path() / ".store.sqlite.notice"), 0600u);
            }
            store->damageTold();
        }
        auto store = KeyValueStore::open(file, schema);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->damage());
        EXPECT_EQ(entriesOf(*store), expected);
        EXPECT_FALSE(namesIn(folder.path()).contains(".store.sqlite.notice"));
    }

    ScratchFolder folder;
    std::filesystem::path file = folder.path() / "store.sqlite";
    std::string main;
    std::string log;
    std::string index;
    std::vector<std::string> steps;
    Entries expected;
};

// Where the file system gives no hard link, the damaged files are kept as copies, and a start
// after a kill knows the copy by its bytes. Another user, who may not link root's files, makes
// the copies here.
bool copiesInsteadOfLinks() {
    std::ifstream setting("/proc/sys/fs/protected_hardlinks");
    int value = 0;
    return ::geteuid() == 0 && setting >> value && value == 1;
}

TEST_F(StoreRepairTest, AKillAtAnyStepLosesNothingAndTheNextStartRepairsFromTheSameCopy) {
    ASSERT_GE(steps.size(), 10u);
    for (const bool copies : {false, true}) {
        if (copies && !copiesInsteadOfLinks()) {
            continue;
        }
        for (std::size_t stop = 0; stop < steps.size(); ++stop) {
            SCOPED_TRACE(std::string(copies ? "copies, " : "links, ") +
                         "killed before: " + steps[stop]);
            restoreDamagedStore();
            const pid_t child = ::fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                if (copies) {
                    ::chmod(folder.path().c_str(), 0777);
                    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                        ::_exit(4);
                    }
                }
                std::size_t step = 0;
                StoreOpening opening;
                opening.beforeRepairStep = [&step, stop](std::string_view) {
                    if (step++ == stop) {
                        ::raise(SIGKILL);
                    }
                    return std::error_code();
                };
                static_cast<void>(KeyValueStore::open(file, schema, opening));
                ::_exit(3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the repair took fewer steps: " << status;
            // Killed before or after the repaired store took the file's name, the next start
            // tells of the damage all the same.
            startAgain(true);
        }
    }
}

TEST_F(StoreRepairTest, ARepairThatCannotWriteKeepsEverythingInMemoryUntilAStartCan) {
    const std::size_t lastStep = steps.size() - 1; // opening the store in place
    for (const auto error : {std::errc::no_space_on_device, std::errc::read_only_file_system}) {
        for (std::size_t fail = 0; fail < steps.size(); ++fail) {
            SCOPED_TRACE(std::make_error_code(error).message() + " at: " + steps[fail]);
            restoreDamagedStore();
            {
                StoreOpening opening;
                opening.beforeRepairStep = [step = std::size_t{0}, fail,
                                            error](std::string_view) mutable {
                    return step++ == fail ? std::make_error_code(error) : std::error_code();
                };
                auto store = KeyValueStore::open(file, schema, opening);
                ASSERT_TRUE(store) << store.error().message;
                EXPECT_EQ(entriesOf(*store), expected);
                EXPECT_TRUE(store->damage());
                // Only a folder sync after the store was put in place fails without harm.
                const bool saved = fail > placedAfter() && fail != lastStep;
                EXPECT_EQ(store->isPersistent(), saved);
                if (!saved) {
                    ASSERT_TRUE(store->unwritable());
                    EXPECT_EQ(store->unwritable()->file, file);
                    EXPECT_EQ(store->unwritable()->diskFull,
                              error == std::errc::no_space_on_device);
                    ASSERT_TRUE(store->set("ratingCounter", 4)); // kept in memory
                }
                store->damageTold();
            }
            startAgain(fail <= placedAfter());
        }
    }
}

// The data folder and its files belong to another user and cannot be written: what can be read
// is read into memory, and the files stay exactly as they were.
TEST_F(StoreRepairTest, AStoreThatCannotBeWrittenIsReadIntoMemory) {
    const Entries sound{{"calculationHistory", PropertyValue(longHistory())},
                        {"ratingCounter", PropertyValue(3)}};
    const auto makeSound = [&] {
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        auto store = KeyValueStore::open(file);
        ASSERT_TRUE(store->set("calculationHistory", longHistory()));
        ASSERT_TRUE(store->set("ratingCounter", 3));
    };
    struct Row {
        const char* what;
        bool damaged;
        bool asAnotherUser; // else opened to be read only
    };
    const Row rows[] = {
        {"sound, another user's folder", false, true},
        {"damaged, another user's folder", true, true},
        {"sound, only read", false, false},
        {"damaged, only read", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.damaged) {
            restoreDamagedStore();
        } else {
            makeSound();
        }
        const auto before = namesIn(folder.path());
        const auto bytes = damage::contents(file);
        const auto& wanted = row.damaged ? expected : sound;
        const auto report = inChild([&]() -> std::string {
            if (row.asAnotherUser) {
                ::chmod(folder.path().c_str(), 0755);
                for (const auto& name : before) {
                    ::chmod((folder.path() / name).c_str(), 0644);
                }
                if (::geteuid() == 0 ? ::setgid(65534) != 0 || ::setuid(65534) != 0
                                     : ::chmod(folder.path().c_str(), 0555) != 0) {
                    return "cannot give up writing";
                }
            }
            StoreOpening opening;
            opening.readOnly = !row.asAnotherUser;
            auto store = KeyValueStore::open(file, schema, opening);
            if (!store) {
                return "not opened: " + store.error().message;
            }
            std::string problems;
            if (store->isPersistent() || !store->unwritable() || store->unwritable()->diskFull) {
                problems += "not told as unwritable; ";
            }
            if (entriesOf(*store) != wanted) {
                problems += "entries differ; ";
            }
            if (store->damage().has_value() != row.damaged ||
                (row.damaged && store->damage()->damagedCopy != file)) {
                problems += "damage not told as kept where it is; ";
            }
            return problems;
        });
        ::chmod(folder.path().c_str(), 0755);
        EXPECT_EQ(report, "");
        EXPECT_EQ(namesIn(folder.path()), before);
        EXPECT_TRUE(damage::contents(file) == bytes) << "the file is left as it was";
    }
}

// A notice file this version did not write whole, or one naming a file elsewhere or one that is
// not there, tells nothing and stops no start.
TEST(PendingDamageNotice, ANoticeFileThatIsNoNoticeTellsNothing) {
    const std::string sound =
        R"("recoveredKeys":["ratingCounter"],"leftOut":0,"lostElements":0,"tooLargeToSearch":false)";
    const std::pair<const char*, std::string> rows[] = {
        {"empty", ""},
        {"cut", R"({"copy":"store.sqlite.corrupt-1",)"},
        {"not a dictionary", "[1,2]"},
        {"a path", R"({"copy":"../elsewhere",)" + sound + "}"},
        {"the folder", R"({"copy":"..",)" + sound + "}"},
        {"a negative count",
         R"({"copy":"c","recoveredKeys":[],"leftOut":-1,"lostElements":0,"tooLargeToSearch":false})"},
        {"a key that is no text",
         R"({"copy":"c","recoveredKeys":[7],"leftOut":0,"lostElements":0,"tooLargeToSearch":false})"},
        {"too long", std::string(100000, ' ') + R"({"copy":"c",)" + sound + "}"},
        {"a copy that is not there", R"({"copy":"c",)" + sound + "}"},
    };
    const ScratchFolder folder;
    const auto file = folder.path() / "store.sqlite";
    ASSERT_TRUE(KeyValueStore::open(file)->set("ratingCounter", 3));
    for (const auto& [what, text] : rows) {
        SCOPED_TRACE(what);
        std::ofstream(folder.path() / ".store.sqlite.notice", std::ios::binary) << text;
        const auto store = KeyValueStore::open(file, schema);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->damage());
        EXPECT_EQ(store->integer("ratingCounter").valueOr(0), 3);
    }
    // The same notice is told once the copy it names is there.
    std::ofstream(folder.path() / "c") << "the damaged store";
    std::ofstream(folder.path() / ".store.sqlite.notice", std::ios::binary)
        << R"({"copy":"c",)" + sound + "}";
    const auto store = KeyValueStore::open(file, schema);
    ASSERT_TRUE(store && store->damage());
    EXPECT_EQ(store->damage()->damagedCopy, folder.path() / "c");
}

} // namespace
} // namespace quarvel::platform
