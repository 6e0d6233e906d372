/*
 * Exercises the key-value store on real SQLite files in a scratch folder, and in memory where no
 * file is needed. The file tests share one path from the fixture and follow a common order: write
 * through a store, close it by ending its scope or replacing it, then reopen the file or change it
 * from outside first. The salvage tests break chosen pages or random bytes, open the file with a
 * schema of known keys, and compare what was recovered, left out and moved aside. The last two
 * tests replace the process-wide standard store and finish with an in-memory one in its place.
 */
#include "platform/foundation/KeyValueStore.h"

#include "platform/foundation/StorePageScan.h"
#include "tests/platform/DamagedStoreFiles.h"
#include "tests/platform/PropertyTestSupport.h"

#include <csignal>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace quarvel::platform {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The kinds the app keeps: the history (a list of dictionaries), a date, flags, a count and a
// dictionary, plus every other kind and some awkward keys.
std::vector<std::pair<std::string, PropertyValue>> sampleEntries() {
    const PropertyDictionary entry{
        {"inputParameters", PropertyDictionary{{"p", "-2"}, {"q", "1/4"}}},
        {"latexString", "x^2-2x+\\frac{1}{4}=0"},
        {"solutionSteps", PropertyArray{}},
        {"setupParameter", PropertyDictionary{{"appKey", "PQ"}, {"inputCalculationSelection", 1}}},
    };
    // Several values sit at the edge of what a text format can carry: both 64-bit limits, the
    // smallest positive double (5e-324), and infinity, for which JSON has no number. A dictionary
    // with the key "$date" looks like the stored form of a date and must still come back as a
    // dictionary. The key with a NUL is built with its length, since a plain C string would end
    // after "a".
    return {
        {"Calculations", PropertyArray{entry, entry}},
        {"CurrentSelectedCalculation", entry},
        {"firstAppStartAt", dateAt(1714566600, 123'456'789)},
        {"isOnboardingFinished", true},
        {"isDsgvoAccepted", false},
        {"counterForRating", 5},
        {"text", "Grüße, π ≈ 3.14 \"quoted\"\n"},
        {"empty text", ""},
        {"largest", std::numeric_limits<std::int64_t>::max()},
        {"smallest", std::numeric_limits<std::int64_t>::min()},
        {"ratio", 0.1},
        {"tiny", 5e-324},
        {"negative zero", -0.0},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"old date", dateAt(-86400 * 365)},
        {"bytes", PropertyData{0, 1, 254, 255}},
        {"tag-like dictionary", PropertyDictionary{{"$date", "not a date"}}},
        {"x'); DROP TABLE entries; --", "keys are bound, never spliced"},
        {std::string("a\0b", 3), "a key with a NUL"},
        {"", "the empty key"},
    };
}

// The path is built from the folder, so folder has to be declared before file: members are
// initialized in declaration order.
class KeyValueStoreFile : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::filesystem::path file = folder.path() / "store.sqlite";

    // Opens without a schema. A damaged file that was moved aside still counts as a successful
    // open here, so tests that care look at damage() themselves. The check is an EXPECT because
    // ASSERT macros cannot be used in a function that returns a value.
    KeyValueStore openStore() {
        auto store = KeyValueStore::open(file);
        EXPECT_TRUE(store) << store.error().message;
        return std::move(store).value();
    }

    // Lists the copies of damaged stores in the folder. The order of a directory listing is
    // unspecified, so callers either expect a single copy or sort what they get.
    std::vector<std::filesystem::path> movedAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
            const auto name = item.path().filename().string();
            // A copy can have -wal and -shm companions. They are skipped so that one damaged store
            // counts once.
            if (name.starts_with("store.sqlite.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                found.push_back(item.path());
            }
        }
        return found;
    }

    static std::string contents(const std::filesystem::path& path) {
        return damage::contents(path);
    }
};

TEST_F(KeyValueStoreFile, EveryKindSurvivesReopening) {
    const auto entries = sampleEntries();
    {
        // The inner scope closes the store, so the values read further down come from the file and
        // not from this object.
        auto store = openStore();
        EXPECT_TRUE(store.isPersistent());
        for (const auto& [key, value] : entries) {
            ASSERT_TRUE(store.set(key, value)) << key;
        }
    }
    auto store = openStore();
    EXPECT_FALSE(store.openingProblem());
    for (const auto& [key, value] : entries) {
        EXPECT_TRUE(store.contains(key)) << key;
        EXPECT_EQ(store.value(key), value) << key;
    }
    // Ordinary comparison treats -0.0 and 0.0 as equal, so a lost sign has to be looked for
    // separately.
    EXPECT_TRUE(std::signbit(store.doubleValue("negative zero").value()));
    // If the key "a\0b" were cut at its NUL, it would turn up here as "a".
    EXPECT_FALSE(store.contains("a"));
}

TEST_F(KeyValueStoreFile, OverwriteAndRemoveArePersisted) {
    {
        auto store = openStore();
        ASSERT_TRUE(store.set("counterForRating", 5));
        ASSERT_TRUE(store.set("counterForRating", 4));
        ASSERT_TRUE(store.set("CurrentSelectedCalculation", PropertyDictionary{{"a", "b"}}));
        ASSERT_TRUE(store.remove("CurrentSelectedCalculation"));
        // Removing a key that was never stored counts as success.
        ASSERT_TRUE(store.remove("never stored"));
    }
    auto store = openStore();
    EXPECT_EQ(store.integer("counterForRating").value(), 4);
    EXPECT_FALSE(store.contains("CurrentSelectedCalculation"));
}

TEST(KeyValueStore, TypedReadsTellMissingWrongTypeAndValue) {
    auto store = KeyValueStore::inMemory();
    ASSERT_TRUE(store.set("counterForRating", 5));
    ASSERT_TRUE(store.set("isOnboardingFinished", true));
    ASSERT_TRUE(store.set("Calculations", PropertyArray{PropertyDictionary{}}));
    ASSERT_TRUE(store.set("firstAppStartAt", dateAt(10)));

    struct Row {
        const char* what;
        std::optional<ReadError> actual;
        std::optional<ReadError> expected;
    };
    // Reduces results of different value types to one comparable form: the error, or nothing when
    // the read succeeded.
    const auto error = [](const auto& result) -> std::optional<ReadError> {
        return result ? std::nullopt : std::optional(result.error());
    };
    // An integer may be read as a double, so 5 gives 5.0, but not as a flag. An absent key gives
    // Missing, which keeps it apart from a key that holds another kind.
    const Row rows[] = {
        {"integer", error(store.integer("counterForRating")), std::nullopt},
        {"integer as double", error(store.doubleValue("counterForRating")), std::nullopt},
        {"integer as flag", error(store.boolean("counterForRating")), ReadError::WrongType},
        {"flag", error(store.boolean("isOnboardingFinished")), std::nullopt},
        {"absent flag", error(store.boolean("isDsgvoAccepted")), ReadError::Missing},
        {"list", error(store.array("Calculations")), std::nullopt},
        {"list as dictionary", error(store.dictionary("Calculations")), ReadError::WrongType},
        {"date", error(store.date("firstAppStartAt")), std::nullopt},
        {"date as text", error(store.string("firstAppStartAt")), ReadError::WrongType},
        {"absent date", error(store.date("lastStart")), ReadError::Missing},
        {"absent data", error(store.data("blob")), ReadError::Missing},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.actual, row.expected) << row.what;
    }
    EXPECT_EQ(store.boolean("isDsgvoAccepted").valueOr(false), false);
    EXPECT_EQ(store.doubleValue("counterForRating").value(), 5.0);
}

TEST(KeyValueStore, RefusesTextThatIsNotUtf8AndKeepsTheOldValue) {
    auto store = KeyValueStore::inMemory();
    ASSERT_TRUE(store.set("name", "valid"));
    // The bytes FF and FE never occur in UTF-8. They sit in the second element of a list, so the
    // check has to look inside nested values and not only at a top-level text.
    const auto written = store.set("name", PropertyArray{"ok", std::string("\xff\xfe")});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, StoreError::Code::InvalidValue);
    EXPECT_EQ(store.string("name").value(), "valid");
}

TEST(KeyValueStore, InMemoryStoresAreSeparate) {
    auto first = KeyValueStore::inMemory();
    auto second = KeyValueStore::inMemory();
    ASSERT_TRUE(first.set("k", 1));
    EXPECT_FALSE(second.contains("k"));
    EXPECT_FALSE(first.isPersistent());
}

TEST(KeyValueStore, MovedFromStoreReportsInsteadOfCrashing) {
    auto store = KeyValueStore::inMemory();
    auto other = std::move(store);
    // NOLINTNEXTLINE(bugprone-use-after-move): the guarded state is what is tested
    EXPECT_FALSE(store.set("k", 1));
    EXPECT_FALSE(store.contains("k"));
    // The answer is Unreadable and not Missing: a store that was moved away cannot say whether the
    // key exists.
    EXPECT_EQ(store.integer("k").error(), ReadError::Unreadable);
    EXPECT_TRUE(other.set("k", 1));
}

// A writer that dies inside its transaction, after SQLite has already spilled the uncommitted
// pages into the write-ahead log, must leave the committed values intact.
TEST_F(KeyValueStoreFile, KillMidTransactionKeepsCommittedValues) {
    {
        auto store = openStore();
        ASSERT_TRUE(store.set("counterForRating", 5));
        ASSERT_TRUE(store.set("Calculations", PropertyArray{PropertyDictionary{{"a", "b"}}}));
    }
    // The store above is closed by now. That commits its two values and keeps an open SQLite
    // connection from being carried across the fork, which SQLite does not support.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        sqlite3* db = nullptr;
        const auto run = [&](const char* sql) {
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
                // _exit skips destructors and exit handlers, so the child does not run the
                // fixture's teardown on the folder the parent still uses. The codes 2, 3 and 4
                // tell a failed open, a failed statement and a kill that did not happen apart in
                // the parent's message.
                _exit(3);
            }
        };
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
            _exit(2);
        }
        // With a cache of only five pages, SQLite has to write changed pages to the log before the
        // transaction ends.
        run("PRAGMA cache_size=5");
        run("BEGIN");
        run("UPDATE entries SET value = '\"torn\"' WHERE key = 'counterForRating'");
        run("DELETE FROM entries WHERE key = 'Calculations'");
        // 400 rows of about 4000 characters make roughly 1.6 MB, far more than the small cache can
        // hold.
        run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
            "INSERT INTO entries SELECT 'filler' || i, '\"' || hex(zeroblob(2000)) || '\"' FROM n");
        // SIGKILL cannot be caught, so the child gets no chance to roll back, commit or close the
        // database.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    const std::filesystem::path wal = file.string() + "-wal";
    ASSERT_TRUE(std::filesystem::exists(wal));
    // Without this check the test could pass with the changes held only in the child's memory,
    // where the kill would discard them and recovery would have nothing to do.
    EXPECT_GT(std::filesystem::file_size(wal), 100'000u) << "uncommitted pages reached the log";

    auto store = openStore();
    EXPECT_FALSE(store.openingProblem());
    EXPECT_EQ(store.integer("counterForRating").value(), 5);
    EXPECT_EQ(store.array("Calculations").value().size(), 1u);
    // filler1 is the first row the child inserted, so finding it would mean uncommitted pages were
    // taken as committed.
    EXPECT_FALSE(store.contains("filler1"));
    ASSERT_TRUE(store.set("counterForRating", 4));
    EXPECT_EQ(store.integer("counterForRating").value(), 4);
}

TEST_F(KeyValueStoreFile, DamagedFilesAreMovedAsideAndOnlyTheirReadableEntriesAreKept) {
    const auto writeText = [&](const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the store is opened.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    // Returns a step to run later instead of acting at once, because the loop empties the folder
    // before each row and the file has to be made after that.
    const auto database = [&](const char* sql) {
        return [&file = file, sql] {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            sqlite3_close(db);
        };
    };
    // Four values that each spill onto an overflow page, and a flag that fits its leaf.
    const auto storeWithOverflow = [&] {
        auto store = openStore();
        for (const char* key : {"k0", "k1", "k2", "k3"}) {
            ASSERT_TRUE(store.set(key, std::string(3000, 'x')));
        }
        ASSERT_TRUE(store.set("flag", true));
    };
    const auto damagedPage = [&](const char* where) {
        // The argument is copied into the step, since the parameter is gone by the time the row
        // runs. The helpers are held by reference and outlive the table.
        return [&, where] {
            storeWithOverflow();
            damage::overwritePageHeaders(file, damage::pages(file, where));
        };
    };
    const auto garbledValue = [&] {
        storeWithOverflow();
        // Bytes of k2's spilled text, one page header broken so the file fails its check.
        const auto overflow = damage::pages(file, "pagetype = 'overflow'");
        // One overflow page for each of k0 to k3. The positions used next depend on this count: 2
        // stands for k2 and 3 for k3.
        ASSERT_EQ(overflow.size(), 4u);
        // Page numbers start at 1, so page n begins at (n - 1) * 4096; page 5, for example, begins
        // at 16384. Another 100 bytes in, the write lands in the middle of the text, where a bare
        // quote ends the stored string too early. k2 is then lost to its content and k3 to its
        // broken page.
        damage::writeBytes(file, static_cast<std::uintmax_t>(overflow[2] - 1) * 4096 + 100, "\"");
        damage::overwritePageHeaders(file, {overflow[3]});
    };
    using Kind = PropertyValue::Kind;
    const StoreSchema schema = {{"k0", {Kind::String}},
                                {"k1", {Kind::String}},
                                {"k2", {Kind::String}},
                                {"k3", {Kind::String}},
                                {"flag", {Kind::Boolean}}};
    using Keys = std::vector<std::string>;
    struct Row {
        const char* what;
        std::function<void()> damage;
        const char* reason;
        Keys recovered;
        std::size_t leftOut;
    };
    // The first two rows are no databases; the header row has the 16-byte signature and then zeros
    // up to 100 bytes. The next two are sound databases with other tables or columns, and nothing
    // is taken from them. The rest damage a store of five entries, so recovered and left-out
    // entries add up to five in each: the garbled value keeps three and loses two.
    const Row rows[] = {
        {"plain text", [&] { writeText(std::string(5000, 'z')); }, "file is not a database", {}, 0},
        {"header only",
         [&] { writeText(std::string("SQLite format 3", 16) + std::string(84, '\0')); },
         "file is not a database",
         {},
         0},
        {"another program's database",
         database("CREATE TABLE notes (x)"),
         "it holds tables of another program",
         {},
         0},
        {"same version, other columns",
         database("PRAGMA user_version=1; CREATE TABLE entries (x INTEGER)"),
         "no such column",
         {},
         0},
        // Its cells are found by their known keys.
        {"damaged leaf",
         damagedPage("name = 'entries' AND pagetype = 'leaf'"),
         "integrity check failed",
         {"flag", "k0", "k1", "k2", "k3"},
         0},
        {"damaged overflow pages",
         damagedPage("pagetype = 'overflow' AND path LIKE '/001+%'"),
         "integrity check failed",
         {"flag", "k1", "k2", "k3"},
         1},
        {"garbled value", garbledValue, "integrity check failed", {"flag", "k0", "k1"}, 2},
        {"cut in half",
         [&] { storeWithOverflow(), damage::cutInHalf(file); },
         "database disk image is malformed",
         {"flag", "k0"},
         3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starting from an empty folder keeps copies and log files of the row before out of this
        // one, which the count of exactly one copy relies on.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        row.damage();
        // Read before opening, because open moves the damaged file away from this path.
        const auto original = contents(file);

        auto opened = KeyValueStore::open(file, schema);
        // Damage is not a failure of open: the caller gets a working store, and the problem is
        // reported beside it.
        ASSERT_TRUE(opened) << opened.error().message;
        const auto problem = opened->openingProblem();
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->code, StoreError::Code::Unusable);
        EXPECT_THAT(problem->message, HasSubstr(row.reason));
        EXPECT_THAT(problem->message, HasSubstr("moved to"));

        const auto aside = movedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_THAT(aside[0].filename().string(), StartsWith("store.sqlite.corrupt-"));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
        EXPECT_TRUE(contents(aside[0]) == original) << "the damaged file is kept as it was";

        const auto damage = opened->damage();
        ASSERT_TRUE(damage);
        EXPECT_EQ(damage->damagedCopy, aside[0]);
        // Recovered keys are expected in sorted order, which puts flag before k0.
        EXPECT_EQ(damage->recoveredKeys, row.recovered);
        EXPECT_EQ(damage->leftOutEntries, row.leftOut);
        EXPECT_FALSE(damage->tooLargeToSearch);
        for (const auto& key : row.recovered) {
            EXPECT_EQ(opened->value(key),
                      key == "flag" ? PropertyValue(true) : PropertyValue(std::string(3000, 'x')))
                << key;
        }
        ASSERT_TRUE(opened->set("isOnboardingFinished", true));
        // Replacing the store releases the file before the next line opens it again. Reading the
        // flag back shows that the new store at the old path is saved to disk.
        opened = KeyValueStore::inMemory();
        EXPECT_EQ(openStore().boolean("isOnboardingFinished").value(), true);
    }
}

// A store a newer version wrote is not damaged: it is left exactly as it is, and this one lives in
// memory.
TEST_F(KeyValueStoreFile, AStoreOfANewerVersionIsLeftUntouched) {
    {
        auto store = openStore();
        ASSERT_TRUE(store.set("isDsgvoAccepted", true));
    }
    // Any format number above the store's own would do. The damage table above uses 1 for the same
    // version.
    damage::runSql(file, "PRAGMA user_version=7");
    const auto original = contents(file);

    auto opened = KeyValueStore::open(file);
    ASSERT_TRUE(opened) << opened.error().message;
    EXPECT_FALSE(opened->isPersistent());
    EXPECT_FALSE(opened->damage());
    EXPECT_EQ(opened->newerFormatFile(), file);
    ASSERT_TRUE(opened->openingProblem());
    EXPECT_EQ(opened->openingProblem()->code, StoreError::Code::NewerFormat);
    EXPECT_THAT(opened->openingProblem()->message, HasSubstr(file.string()));
    // The flag is in the file, but nothing is loaded from a newer format. The write that follows
    // goes to memory only.
    EXPECT_FALSE(opened->contains("isDsgvoAccepted"));
    ASSERT_TRUE(opened->set("isDsgvoAccepted", false));
    // Lets go of the opened store first, so the checks below also cover anything that closing it
    // might have done to the file.
    opened = KeyValueStore::inMemory();

    EXPECT_TRUE(movedAside().empty());
    EXPECT_TRUE(contents(file) == original) << "the newer store is left as it was";
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
}

// What a store's owner knows of its keys decides what is kept: values of the wrong kind are left
// out, and a page whose header is damaged gives back the known keys found on it.
TEST_F(KeyValueStoreFile, SalvageKeepsOnlyValuesOfTheirKeysShape) {
    using Kind = PropertyValue::Kind;
    const StoreSchema schema = {{"history", {Kind::Array, Kind::Dictionary}},
                                {"flag", {Kind::Boolean}},
                                {"count", {Kind::Integer}}};
    {
        auto store = openStore();
        ASSERT_TRUE(store.set("history", PropertyArray{PropertyDictionary{{"a", "b"}}}));
        ASSERT_TRUE(store.set("flag", "yes")); // a text where a flag belongs
        ASSERT_TRUE(store.set("count", 3));
        ASSERT_TRUE(store.set("unknown", 1.5)); // not searched for on a damaged page
    }
    // The four short entries share one leaf, so this damage hits them together.
    damage::overwritePageHeaders(file, damage::pages(file, "name = 'entries'"));

    auto opened = KeyValueStore::open(file, schema);
    ASSERT_TRUE(opened);
    const auto damage = opened->damage();
    ASSERT_TRUE(damage);
    // The damaged leaf is searched for known keys only.
    EXPECT_EQ(damage->recoveredKeys, (std::vector<std::string>{"count", "history"}));
    // The one left out is flag, which was found but holds text. The entry named unknown is not
    // counted, because nothing searched for it.
    EXPECT_EQ(damage->leftOutEntries, 1u);
    EXPECT_EQ(opened->integer("count").value(), 3);
    EXPECT_EQ(opened->array("history").value().size(), 1u);
}

// Random damage of every sort, to a store with a long list: salvage never fails or reads out of
// bounds (the sanitizer build checks the latter), and whatever it keeps fits its key's shape.
TEST_F(KeyValueStoreFile, SalvageSurvivesRandomDamage) {
    using Kind = PropertyValue::Kind;
    const StoreSchema schema = {{"history", {Kind::Array, Kind::Dictionary}},
                                {"flag", {Kind::Boolean}},
                                {"count", {Kind::Integer}}};
    // 40 texts of 200 characters make over 8000 bytes, more than one page of 4096, so the list
    // runs across several pages and damage can break it partway.
    PropertyArray history;
    for (int i = 0; i < 40; ++i) {
        history.emplace_back(
            PropertyDictionary{{"latex", std::string(200, static_cast<char>('a' + i % 26))}});
    }
    {
        auto store = openStore();
        ASSERT_TRUE(store.set("history", history));
        ASSERT_TRUE(store.set("flag", true));
        ASSERT_TRUE(store.set("count", 3));
    }
    const auto pristine = contents(file);
    const char* rounds = std::getenv("QUARVEL_SALVAGE_FUZZ_ROUNDS");
    const int count = rounds != nullptr ? std::atoi(rounds) : 200;
    // The fixed seed makes a failing round repeatable. The generator's numbers are set by the C++
    // standard but the distribution's are not, so another standard library may produce other
    // damage for the same round.
    std::mt19937 random(7);
    // Gives a number from 0 to n - 1. Zero is handled apart because n - 1 would wrap around to the
    // largest size.
    const auto below = [&random](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int round = 0; round < count; ++round) {
        SCOPED_TRACE(round);
        std::string bytes = pristine;
        // A few runs of noise, single flipped bytes, a cut end, or a page copied over another.
        for (int hit = 0, hits = 1 + static_cast<int>(below(6)); hit < hits; ++hit) {
            switch (below(4)) {
            case 0:
                for (std::size_t at = below(bytes.size()), n = 1 + below(300);
                     n-- > 0 && at < bytes.size(); ++at) {
                    bytes[at] = static_cast<char>(random());
                }
                break;
            case 1:
                // Flips exactly one bit: shifting 1 by 0 to 7 places picks which.
                bytes[below(bytes.size())] ^= static_cast<char>(1 << below(8));
                break;
            case 2:
                // The added 1 keeps at least one byte. An empty file would count as a new store
                // and not as a damaged one.
                bytes.resize(below(bytes.size()) + 1);
                break;
            default: {
                const std::size_t pages = bytes.size() / 4096;
                if (pages >= 2) {
                    // Source and target are drawn independently and may be the same page, in which
                    // case nothing changes. The source is copied out first, so the replacement
                    // does not read from what it overwrites.
                    bytes.replace(below(pages) * 4096, 4096,
                                  bytes.substr(below(pages) * 4096, 4096));
                }
            }
            }
        }
        // The scan runs directly on the bytes in every round, needing neither a file nor SQLite,
        // which keeps many rounds affordable.
        const auto scanned =
            scanStorePages(bytes, storeLayout(bytes, bytes.size()),
                           [&](std::string_view key) { return schema.contains(key); });
        for (const auto& cell : scanned) {
            // A value put together from the file should stay within a small multiple of its size.
            // A chain of pages followed in circles would go past this bound.
            EXPECT_LE(cell.value.size(), bytes.size() * 4) << cell.key;
        }
        if (round % 8 != 0) {
            continue; // the whole salvage, with SQLite and its writes, for every eighth
        }
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        std::ofstream(file, std::ios::binary) << bytes;
        auto opened = KeyValueStore::open(file, schema);
        ASSERT_TRUE(opened) << opened.error().message;
        for (const auto& [key, shape] : schema) {
            // A missing value is acceptable after damage; a value of the wrong shape is not.
            if (const auto value = opened->value(key)) {
                EXPECT_TRUE(shape.fits(*value)) << key;
            }
        }
        // Not every hit leaves damage that open reports, so the report is checked only when there
        // is one.
        if (const auto damage = opened->damage()) {
            for (const auto& key : damage->recoveredKeys) {
                EXPECT_TRUE(schema.contains(key)) << "no key is invented: " << key;
            }
        }
    }
}

// Entries spread over several leaves: a leaf in the middle lost whole costs only its own entries.
TEST_F(KeyValueStoreFile, EntriesOnBothSidesOfADamagedLeafAreKept) {
    StoreSchema schema;
    {
        auto store = openStore();
        for (int i = 0; i < 1000; ++i) {
            // Starting at 1000 gives every key four digits, so sorted text order equals number
            // order and the first and last keys are known. The value can be worked out from the
            // key: key1042 holds 42.
            const auto key = "key" + std::to_string(1000 + i);
            ASSERT_TRUE(store.set(key, i));
            schema.emplace(key, StoredShape(PropertyValue::Kind::Integer));
        }
    }
    const auto leaves = damage::pages(file, "name = 'entries' AND pagetype = 'leaf'");
    // At least three leaves, so that the middle one has a neighbour on either side.
    ASSERT_GE(leaves.size(), 3u);
    // Overwrites the full page and not just its header, so no entry on it can be found by its key.
    damage::writeBytes(file, static_cast<std::uintmax_t>(leaves[leaves.size() / 2] - 1) * 4096,
                       std::string(4096, '\xAB'));

    auto opened = KeyValueStore::open(file, schema);
    ASSERT_TRUE(opened);
    auto& store = *opened;
    const auto damage = store.damage();
    ASSERT_TRUE(damage);
    const auto& kept = damage->recoveredKeys;
    // The exact loss depends on how SQLite filled the leaves, so the count is only bounded:
    // something is lost, but more than half is kept. The first and last keys show that both sides
    // of the gap were read.
    EXPECT_LT(kept.size(), 1000u);
    EXPECT_GT(kept.size(), 500u);
    EXPECT_EQ(kept.front(), "key1000");
    EXPECT_EQ(kept.back(), "key1999");
    for (const auto& key : kept) {
        EXPECT_EQ(store.integer(key).value(), std::stoi(key.substr(3)) - 1000) << key;
    }
}

TEST_F(KeyValueStoreFile, DamagedCopiesAreNeverOverwrittenAndTheNewestThreeKept) {
    std::vector<std::string> made;
    for (int round = 0; round < 5; ++round) {
        // The round number makes each file's content unique, so a copy can be recognised by its
        // bytes whatever its name is.
        const auto bytes = "not a store, round " + std::to_string(round) + std::string(500, 'z');
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        made.push_back(bytes);
        auto store = openStore();
        ASSERT_TRUE(store.damage());
        // Five rounds can run within one second, so the copies may share a time stamp and must
        // still get separate names.
        EXPECT_EQ(contents(store.damage()->damagedCopy), bytes);
    }
    auto aside = movedAside();
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> kept;
    for (const auto& copy : aside) {
        kept.push_back(contents(copy));
    }
    std::sort(kept.begin(), kept.end());
    // Rounds 0 and 1 are gone, which shows that the oldest copies are the ones dropped.
    EXPECT_EQ(kept, (std::vector<std::string>{made[2], made[3], made[4]}));
}

// The copy just kept stays, whatever the stamps of the copies before it: of a later second than
// numbered copies of an earlier one, or older than copies a clock running ahead stamped.
TEST_F(KeyValueStoreFile, TheCopyJustKeptAndTheNewestOthersStay) {
    struct Row {
        const char* what;
        std::vector<std::string> before;
        std::vector<std::string> stay;
    };
    // Three copies remain: the new one and the two newest of those before it. In the first row, -3
    // outranks -2 and the plain name of the same second, and the later second outranks them. In
    // the second row, a copy stamped today sorts before the 2099 ones and would be dropped if only
    // the stamps counted.
    const Row rows[] = {
        {"a later second",
         {"20260101T000000Z", "20260101T000000Z-2", "20260101T000000Z-3", "20260101T000001Z"},
         {"20260101T000000Z-3", "20260101T000001Z"}},
        {"a clock that ran ahead",
         {"20990101T000000Z", "20990101T000001Z", "20990101T000002Z"},
         {"20990101T000001Z", "20990101T000002Z"}},
    };
    const std::string aside = "store.sqlite.corrupt-";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        for (const auto& older : row.before) {
            std::ofstream(folder.path() / (aside + older)) << older;
        }
        const std::string bytes = "not a store" + std::string(500, 'z');
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        {
            auto store = openStore();
            ASSERT_TRUE(store.damage());
            EXPECT_EQ(contents(store.damage()->damagedCopy), bytes) << "the copy is there";
        }
        auto again = openStore(); // the untold notice names it again
        ASSERT_TRUE(again.damage());
        const auto copy = again.damage()->damagedCopy.filename().string();
        EXPECT_EQ(contents(again.damage()->damagedCopy), bytes);
        std::vector<std::string> kept;
        for (const auto& found : movedAside()) {
            // The new copy's name depends on the clock, so it is taken out here and only the older
            // ones are compared with the table.
            if (found.filename() != copy) {
                kept.push_back(found.filename().string().substr(aside.size()));
            }
        }
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, row.stay);
    }
}

TEST_F(KeyValueStoreFile, AnEmptyFileIsANewStore) {
    // SQLite takes a file of zero bytes as an empty database, so there is nothing to report or
    // move aside.
    std::ofstream(file, std::ios::binary).flush();
    auto store = openStore();
    EXPECT_FALSE(store.openingProblem());
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(KeyValueStoreFile, UnopenablePathIsAnErrorAndNothingIsMoved) {
    // A path that cannot be opened is kept apart from a damaged file: open fails with CannotOpen
    // and offers no replacement store.
    std::filesystem::create_directories(file); // a folder where the file should be
    const auto opened = KeyValueStore::open(file);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, StoreError::Code::CannotOpen);
    EXPECT_THAT(opened.error().message, HasSubstr(file.string()));
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(KeyValueStoreFile, UndecodableRecordReadsAsUnreadable) {
    {
        auto store = openStore();
        ASSERT_TRUE(store.set("firstAppStartAt", dateAt(0)));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Goes around the store to plant a record that carries the date tag but no date. It is valid
    // JSON, so only decoding can reject it. The table holds a single entry, so no condition is
    // needed.
    sqlite3_exec(db, "UPDATE entries SET value = '{\"$date\":\"yesterday\"}'", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);

    auto store = openStore();
    // The key exists although its record cannot be decoded, so contains() says yes while value()
    // is empty. Writing the key again makes it readable.
    EXPECT_TRUE(store.contains("firstAppStartAt"));
    EXPECT_EQ(store.date("firstAppStartAt").error(), ReadError::Unreadable);
    EXPECT_FALSE(store.value("firstAppStartAt"));
    ASSERT_TRUE(store.set("firstAppStartAt", dateAt(5)));
    EXPECT_EQ(store.date("firstAppStartAt").value(), dateAt(5));
}

TEST_F(KeyValueStoreFile, StandardStoreUsesTheConfiguredFolder) {
    const auto data = folder.path() / "data";
    ASSERT_TRUE(KeyValueStore::configureStandard(data));
    auto& standard = KeyValueStore::standard();
    EXPECT_TRUE(standard.isPersistent());
    ASSERT_TRUE(standard.set("counterForRating", 3));
    KeyValueStore::setStandard(KeyValueStore::inMemory()); // closes the file
    // The reference was taken before the swap and now answers from the new store, so setStandard
    // has to replace the store in place for holders of such references.
    EXPECT_FALSE(standard.contains("counterForRating"));

    auto reopened = KeyValueStore::open(data / "store.sqlite");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->integer("counterForRating").value(), 3);
}

TEST_F(KeyValueStoreFile, StandardStoreFallsBackToMemoryWhenTheFolderIsUnusable) {
    const auto blocked = folder.path() / "blocked";
    std::ofstream(blocked).flush(); // a file where the data folder should be
    // The failure is returned to the caller, yet standard() still works from memory, so code that
    // ignores the error can go on reading and writing.
    const auto configured = KeyValueStore::configureStandard(blocked);
    ASSERT_FALSE(configured);
    EXPECT_EQ(configured.error().code, StoreError::Code::CannotOpen);
    auto& standard = KeyValueStore::standard();
    EXPECT_FALSE(standard.isPersistent());
    ASSERT_TRUE(standard.unwritable()); // the window tells that nothing is saved
    EXPECT_EQ(standard.unwritable()->file, blocked / "store.sqlite");
    EXPECT_TRUE(standard.set("k", 1));
    EXPECT_EQ(standard.integer("k").value(), 1);
    // The standard store is shared by the whole process, so a fresh one is put in place to keep
    // this test's key and its unwritable state from reaching other tests.
    KeyValueStore::setStandard(KeyValueStore::inMemory());
}

} // namespace
} // namespace quarvel::platform
