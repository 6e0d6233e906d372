#include "ShellFixture.h"
#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/StoreSalvage.h"
#include "platform/ui/AlertController.h"
#include "shell/ExampleCalculations.h"
#include "shell/StoredValues.h"
#include "tests/platform/DamagedStoreFiles.h"
#include "tests/platform/LookAlikeCells.h"
#include "tests/platform/PropertyTestSupport.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace quarvel::shell {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace damage = platform::damage;

constexpr std::size_t savedHistory = 30;

// A returning user's history: thirty calculations with a few solution steps each.
platform::PropertyArray usersHistory() {
    platform::PropertyArray history;
    for (const auto key : allAppKeys()) {
        if (history.size() == savedHistory) {
            break;
        }
        auto record = exampleCalculation(key).dictionary();
        platform::PropertyArray steps;
        for (int step = 1; step <= 4; ++step) {
            steps.emplace_back(platform::PropertyDictionary{
                {"title", "Step " + std::to_string(step)},
                {"latex", "x_{1,2}=-\\frac{p}{2}\\pm\\sqrt{\\left(\\frac{p}{2}\\right)^2-q}"}});
        }
        record[Calculation::solutionStepsKey] = std::move(steps);
        history.emplace_back(std::move(record));
    }
    return history;
}

// Consent and onboarding done, the history (each of `writes` in turn, the last kept) and a
// calculation picked to restore.
void writeUsersStore(const std::filesystem::path& file,
                     const std::vector<platform::PropertyArray>& writes = {usersHistory()}) {
    auto store = platform::KeyValueStore::open(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->set("isOnboardingFinished", true));
    ASSERT_TRUE(store->set("isDsgvoAccepted", true));
    ASSERT_TRUE(store->set(CalcManager::firstAppStartKey, platform::dateAt(1714566600)));
    for (const auto& history : writes) {
        ASSERT_TRUE(store->set(CalcManager::calculationsKey, history));
    }
    ASSERT_TRUE(store->set(CalcManager::currentSelectedCalculationKey,
                           exampleCalculation(AppKey::PQ).dictionary()));
}

constexpr std::size_t longHistoryLength = 2000;

// A pupil who has used the app for long: 2,000 calculations as the app stores them, numbered in
// their summaries so that each is told apart.
const platform::PropertyArray& longHistory() {
    static const platform::PropertyArray history = [] {
        platform::PropertyArray list;
        for (std::size_t i = 0; i < longHistoryLength; ++i) {
            auto record = exampleCalculation(allAppKeys()[i % appKeyCount]).dictionary();
            const auto summary = platform::read<std::string>(record, Calculation::latexStringKey);
            record[Calculation::latexStringKey] =
                std::to_string(longHistoryLength - i) + ".\\;" + summary.valueOr("");
            list.emplace_back(std::move(record));
        }
        return list;
    }();
    return history;
}

// The store above with the long history written as it grew, a hundred records at a time: each
// write takes its overflow pages from those the one before freed, so they lie out of order in
// the file, as in a store used for long.
void writeLongStore(const std::filesystem::path& file) {
    const auto& all = longHistory();
    std::vector<platform::PropertyArray> growing;
    for (std::size_t count = 100; count <= all.size(); count += 100) {
        growing.emplace_back(all.end() - static_cast<std::ptrdiff_t>(count), all.end());
    }
    writeUsersStore(file, growing);
}

// How many of `places` (each record's place in the saved history) are in their order: the
// longest rising run among them.
std::size_t inOrder(const std::vector<std::size_t>& places) {
    std::vector<std::size_t> ends;
    for (const auto place : places) {
        const auto at = std::lower_bound(ends.begin(), ends.end(), place);
        if (at == ends.end()) {
            ends.push_back(place);
        } else {
            *at = place;
        }
    }
    return ends.size();
}

// The damaged copies kept, without the journal files kept beside them.
std::vector<std::filesystem::path> damagedCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const auto name = item.path().filename().string();
        if (name.starts_with("store.sqlite.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            found.push_back(item.path());
        }
    }
    return found;
}

class DamagedStoreStartTest : public testsupport::ShellFixture {
protected:
    void TearDown() override {
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        testsupport::ShellFixture::TearDown();
    }

    std::shared_ptr<ui::ViewController> presented() const {
        const auto list = window()->presentedControllers();
        return list.empty() ? nullptr : list.front();
    }

    // A start as the app makes it on the data folder; gives the alert it shows first, if any.
    std::shared_ptr<ui::AlertController> startOnFolder() {
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        EXPECT_TRUE(platform::KeyValueStore::configureStandard(folder.path(), storedValueShapes()));
        CalcManager::reloadShared();
        launch();
        return std::dynamic_pointer_cast<ui::AlertController>(presented());
    }

    platform::ScratchFolder folder;
    std::filesystem::path file = folder.path() / "store.sqlite";
};

TEST_F(DamagedStoreStartTest, KeepsWhatIsReadableTellsOnceAndAsksOnlyForWhatWasLost) {
    const auto entriesPage = [&] {
        damage::overwritePageHeaders(file, damage::pages(file, "name = 'entries' AND path = '/'"));
    };
    // The table's one page zeroed: the keys go with it, and the history's text on its overflow
    // pages is all that is left of it.
    const auto entriesPageZeroed = [&] {
        const auto page = damage::pages(file, "name = 'entries' AND path = '/'").at(0);
        damage::writeBytes(file, static_cast<std::uintmax_t>(page - 1) * 4096,
                           std::string(4096, '\0'));
    };
    const auto historyOverflow = [&] {
        damage::overwritePageHeaders(file, damage::pages(file, "pagetype = 'overflow'"));
    };
    const auto freePage = [&] {
        {
            auto store = platform::KeyValueStore::open(file);
            ASSERT_TRUE(store->set("scratch", std::string(9000, 's')));
            ASSERT_TRUE(store->remove("scratch"));
        }
        // The first free-list page is named at offset 32 of the file header.
        const auto header = damage::contents(file).substr(32, 4);
        std::int64_t page = 0;
        for (const char byte : header) {
            page = page * 256 + static_cast<unsigned char>(byte);
        }
        ASSERT_GT(page, 0);
        damage::overwritePageHeaders(file, {page});
    };
    // The history as the store keeps it, and where its record `k` starts in that text.
    const auto historyText = *platform::encodeStorageText(usersHistory());
    const auto recordStart = [](std::size_t k) {
        if (k == 0) {
            return std::size_t{1};
        }
        const auto all = usersHistory();
        return platform::encodeStorageText(
                   platform::PropertyArray(all.begin(),
                                           all.begin() + static_cast<std::ptrdiff_t>(k)))
            ->size();
    };
    const auto storedHistory = [&](const std::string& text) {
        return [&, text] {
            damage::storeRawText(file, std::string(CalcManager::calculationsKey), text);
        };
    };
    const auto recordsDamaged = [&] {
        std::string text = historyText;
        for (const std::size_t k : {std::size_t{0}, std::size_t{1}}) {
            text.replace(recordStart(k), 2, "@@");
        }
        return text;
    };
    const auto tableDefinition = [&] {
        damage::writeBytes(file, damage::onlyPlaceOf(file, "CREATE TABLE entries") + 7, "XX");
    };
    const auto freeListNamesEntries = [&] {
        const auto root = damage::pages(file, "name = 'entries' AND path = '/'").at(0);
        const auto bigEndian = [](std::int64_t value) {
            std::string bytes(4, '\0');
            for (int i = 0; i < 4; ++i) {
                bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
            }
            return bytes;
        };
        damage::writeBytes(file, 32, bigEndian(root) + bigEndian(1));
        // SQLite then cannot read the schema, so the pages are read directly.
        damage::overwritePageHeaders(file, {1});
    };
    const auto keyName = [&] {
        damage::writeBytes(file, damage::onlyPlaceOf(file, "firstAppStartAt") + 10, "\x14");
        damage::overwriteFileHeader(file);
    };
    // A file SQLite finds sound, but the history's key no longer the app's.
    const auto historyKeyName = [&](std::size_t bytes) {
        return [&, bytes] {
            damage::writeBytes(file, damage::onlyPlaceOf(file, "Calculations") + 2,
                               std::string(bytes, '#'));
        };
    };
    const auto tooLargeToSearch = [&] {
        damage::overwriteEveryPageHeader(file);
        std::filesystem::resize_file(file, platform::largestSearchedStore + 4096);
    };
    // A record whose steps hold a record of their own, the record's opening damaged.
    const auto recordLikeStep = [&] {
        auto history = usersHistory();
        (*history[5].as<platform::PropertyDictionary>())[Calculation::solutionStepsKey] =
            platform::PropertyArray{exampleCalculation(AppKey::LE).dictionary()};
        auto text = *platform::encodeStorageText(history);
        const auto start = platform::encodeStorageText(
                               platform::PropertyArray(history.begin(), history.begin() + 5))
                               ->size();
        storedHistory(text.replace(start, 2, "@@"))();
    };
    const auto unknownCalculator = [&] {
        auto history = usersHistory();
        (*history[3].as<platform::PropertyDictionary>())[Calculation::setupParameterKey] =
            platform::PropertyDictionary{{"appKey", "QQ"}};
        storedHistory (*platform::encodeStorageText(history))();
    };
    // An older history (the last 18 records) under a name a byte from the history's, then that
    // byte damaged to match: two rows of the history's key, then `more` damage.
    const auto twoHistoryRows = [&](std::function<void()> more) {
        return [&, more] {
            {
                auto store = platform::KeyValueStore::open(file);
                const auto all = usersHistory();
                ASSERT_TRUE(store->set("Calculationr",
                                       platform::PropertyArray(all.begin() + 12, all.end())));
            }
            damage::writeBytes(file, damage::onlyPlaceOf(file, "Calculationr") + 11, "s");
            more();
        };
    };
    const auto pageStart = [](std::int64_t page) {
        return static_cast<std::uintmax_t>(page - 1) * 4096;
    };
    // The second overflow page of each of the two rows' values zeroed.
    const auto bothHistoriesDamaged = [&] {
        for (const char* cell : {"/000+%", "/001+%"}) {
            const auto chain = damage::pages(file, "path LIKE '" + std::string(cell) + "'");
            ASSERT_GE(chain.size(), 2u);
            damage::writeBytes(file, pageStart(chain[1]), std::string(4096, '\0'));
        }
    };
    const auto lookAlikeCells = [&] {
        damage::appendLookAlikeCells(file, 1 << 20);
        entriesPage();
    };
    // The table's page overwritten as the one page of a free list, which names itself as next.
    const auto tablePageFreed = [&] {
        damage::writeBytes(file, 32, damage::bigEndian(2) + damage::bigEndian(1));
        damage::writeBytes(file, pageStart(2), damage::bigEndian(2) + damage::bigEndian(0));
    };
    // The long history's overflow pages, in the order of its chain.
    const auto longOverflow = [&] { return damage::pages(file, "pagetype = 'overflow'"); };
    const auto longPageZeroed = [&] {
        const auto chain = longOverflow();
        damage::writeBytes(file, pageStart(chain[chain.size() / 3]), std::string(4096, '\0'));
    };
    const auto longLinkLost = [&] {
        const auto chain = longOverflow();
        damage::writeBytes(file, pageStart(chain[chain.size() / 3]), std::string(4, '\xAB'));
    };
    const auto longAcrossTwoPages = [&] {
        const auto chain = longOverflow();
        const auto middle = chain.size() / 2;
        damage::writeBytes(file, pageStart(chain[middle]) + 4096 - 2000, std::string(2000, '\0'));
        damage::writeBytes(file, pageStart(chain[middle + 1]), std::string(2000, '\0'));
    };
    const auto longEveryPageHeader = [&] {
        std::vector<std::int64_t> all;
        for (std::int64_t page = 1;
             page <= static_cast<std::int64_t>(std::filesystem::file_size(file) / 4096); ++page) {
            all.push_back(page);
        }
        damage::overwritePageHeaders(file, all);
    };
    // The free list's first trunk names the table's page and the history's first overflow pages
    // in place of its own first leaves, and the table's page is damaged.
    const auto longFreeListNamesLivePages = [&] {
        const auto chain = longOverflow();
        const auto bytes = damage::contents(file);
        std::uint32_t trunk = 0;
        for (std::size_t i = 32; i < 36; ++i) {
            trunk = trunk << 8 | static_cast<unsigned char>(bytes[i]);
        }
        ASSERT_NE(trunk, 0u);
        std::string leaves = damage::bigEndian(2);
        for (std::size_t i = 0; i < 5; ++i) {
            leaves += damage::bigEndian(static_cast<std::uint32_t>(chain[i]));
        }
        damage::writeBytes(file, pageStart(trunk) + 8, leaves);
        damage::overwritePageHeaders(file, {2});
    };
    struct Row {
        const char* what;
        std::function<void()> damage;
        bool damaged;                  // a notice is shown and a copy kept
        std::size_t recoveredHistory;  // what the notice counts
        bool flagsKept;                // consent and onboarding are not asked again
        std::size_t historyAfterStart; // recovered, or the first-start examples
        std::size_t firstRecord = 0;   // the first of the saved records that come back
        bool tooLarge = false;         // the notice says the file was too large to search
        bool longHistory = false;      // the store of 2,000 records instead
        std::size_t misplaced = 0;     // records that come back out of their order
        std::size_t storedHistory = 0; // records the store keeps, where not all are shown
    };
    const Row rows[] = {
        {"undamaged control", [] {}, false, savedHistory, true, savedHistory},
        {"empty file", [&] { std::filesystem::resize_file(file, 0); }, false, 0, false,
         appKeyCount},
        {"random bytes", [&] { damage::randomBytes(file); }, true, 0, false, appKeyCount},
        {"file header", [&] { damage::overwriteFileHeader(file); }, true, savedHistory, true,
         savedHistory},
        {"every page header", [&] { damage::overwriteEveryPageHeader(file); }, true, savedHistory,
         true, savedHistory},
        // The history's text runs on over its overflow pages; what is cut off costs the records
        // on them, and the ones before are kept. Overflow pages whose links were damaged are
        // still read: only the records the damage itself hit are lost.
        {"cut in half", [&] { damage::cutInHalf(file); }, true, 8, true, 8},
        {"last 5000 bytes cut", [&] { damage::cutEnd(file, 5000); }, true, 22, true, 22},
        {"last 3 pages cut", [&] { damage::cutEnd(file, 3 * 4096); }, true, 8, true, 8},
        {"page header of the history's overflow", historyOverflow, true, 26, true, 26, 1},
        {"page header of the entries page", entriesPage, true, savedHistory, true, savedHistory},
        {"damaged free page only", freePage, true, savedHistory, true, savedHistory},
        {"another program's database",
         [&] {
             std::filesystem::remove(file);
             damage::runSql(file, "CREATE TABLE notes (x); INSERT INTO notes VALUES (1)");
         },
         true, 0, false, appKeyCount},
        // Values SQLite reads without complaint but that are not what their key holds.
        {"history cut inside its fifth record",
         storedHistory(historyText.substr(0, recordStart(4) + 40)), true, 4, true, 4},
        {"history followed by things that are no record",
         storedHistory(historyText.substr(0, historyText.size() - 1) + R"(,1,"x",null])"), true,
         savedHistory, true, savedHistory},
        {"records 0 and 1 damaged", [&] { storedHistory(recordsDamaged())(); }, true,
         savedHistory - 2, true, savedHistory - 2, 2},
        {"a flag that holds a text",
         [&] { damage::storeRawText(file, "isDsgvoAccepted", R"("yes")"); }, true, savedHistory,
         false, savedHistory},
        // The file's structure damaged where SQLite still reads it, or reads it wrongly.
        {"table definition", tableDefinition, true, savedHistory, true, savedHistory},
        {"page size field 65536", [&] { damage::writeBytes(file, 16, std::string("\0\1", 2)); },
         true, savedHistory, true, savedHistory},
        {"reserved bytes field 255", [&] { damage::writeBytes(file, 20, "\xFF"); }, true,
         savedHistory, true, savedHistory},
        {"history's payload length at its largest",
         [&] { damage::setLargestPayloadLength(file, std::string(CalcManager::calculationsKey)); },
         true, savedHistory, true, savedHistory},
        {"free list naming the entries page, schema page", freeListNamesEntries, true, savedHistory,
         true, savedHistory},
        {"a key name and the file header", keyName, true, savedHistory, true, savedHistory},
        {"the history's key name, one byte", historyKeyName(1), true, savedHistory, true,
         savedHistory},
        {"the history's key name, three bytes", historyKeyName(3), true, savedHistory, true,
         savedHistory},
        {"every page header, too large to search", tooLargeToSearch, true, 0, false, appKeyCount, 0,
         true},
        // A record the app cannot open is no damage: it stays in the list, unshown.
        {"a record of a calculator this version does not know", unknownCalculator, false,
         savedHistory - 1, true, savedHistory - 1, 0, false, false, 0, savedHistory},
        // Only the list's own elements are records, not a record-like step of a damaged one.
        {"a record-like step, its record damaged", recordLikeStep, true, savedHistory - 1, true,
         savedHistory - 1},
        {"the table's page taken for a free list", tablePageFreed, true, savedHistory, true,
         savedHistory},
        {"look-alike cells chained over 1 MiB", lookAlikeCells, true, savedHistory, true,
         savedHistory},
        // Two rows of one key: the newer history, which holds more records, is taken.
        {"two rows for the history key", twoHistoryRows([] {}), true, savedHistory, true,
         savedHistory},
        {"two rows for the history key, their page damaged", twoHistoryRows(entriesPage), true,
         savedHistory, true, savedHistory},
        {"two rows for the history key, both damaged", twoHistoryRows(bothHistoriesDamaged), true,
         26, true, 26},
        // A history over 91 overflow pages: a page's damage costs only the records on it.
        {"long history: an overflow page zeroed", longPageZeroed, true, 1978, true, 1978, 0, false,
         true},
        {"long history: an overflow page's link lost", longLinkLost, true, longHistoryLength, true,
         longHistoryLength, 0, false, true},
        {"long history: damage across two pages", longAcrossTwoPages, true, 1977, true, 1977, 0,
         false, true},
        // Every link lost: the pages go in the order SQLite most likely gave them, the nearest
        // free page next; the one page it took last, its free list's own, comes back out of place.
        {"long history: every page header", longEveryPageHeader, true, 1907, true, 1907, 0, false,
         true, 22},
        {"long history: the last page missing", [&] { damage::cutEnd(file, 4096); }, true, 1995,
         true, 1995, 0, false, true},
        {"long history: the free list names its pages", longFreeListNamesLivePages, true,
         longHistoryLength, true, longHistoryLength, 0, false, true},
        // The records whose text began on the table's page are lost with it, and only they.
        {"the entries page zeroed", entriesPageZeroed, true, savedHistory - 1, false,
         savedHistory - 1, 1},
        {"long history: the entries page zeroed", entriesPageZeroed, true, longHistoryLength - 3,
         false, longHistoryLength - 3, 3, false, true},
    };
    writeLongStore(file);
    const auto longStore = damage::contents(file);
    // Where each saved record stands in its history, by its stored text.
    const auto placesOf = [](const platform::PropertyArray& saved) {
        std::map<std::string, std::size_t> places;
        for (std::size_t k = 0; k < saved.size(); ++k) {
            places.emplace(*platform::encodeStorageText(saved[k]), k);
        }
        return places;
    };
    const auto usersSaved = usersHistory();
    const auto usersPlaces = placesOf(usersSaved);
    const auto longPlaces = placesOf(longHistory());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        if (row.longHistory) {
            std::ofstream(file, std::ios::binary) << longStore;
        } else {
            writeUsersStore(file);
        }
        row.damage();
        const auto original = damage::contents(file);

        ASSERT_TRUE(platform::KeyValueStore::configureStandard(folder.path(), storedValueShapes()));
        const auto storeDamage = platform::KeyValueStore::standard().damage();
        CalcManager::reloadShared();
        ::testing::internal::CaptureStderr();
        launch();
        std::clog.flush();
        const auto console = ::testing::internal::GetCapturedStderr();

        const auto copies = damagedCopies(folder.path());
        auto notice = std::dynamic_pointer_cast<ui::AlertController>(presented());
        if (row.damaged) {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(damage::contents(copies[0]) == original) << "the copy is kept unchanged";
            ASSERT_TRUE(notice);
            EXPECT_EQ(notice->title(), "Your saved data was damaged");
            EXPECT_THAT(*notice->message(), HasSubstr("History entries recovered: " +
                                                      std::to_string(row.recoveredHistory) + "\n"));
            // The terminal counts the same entries as the notice.
            EXPECT_THAT(console, HasSubstr("history: " + std::to_string(row.recoveredHistory) +
                                           " entries were recovered"));
            // The pupil is told the file's name; the terminal has the whole path.
            EXPECT_THAT(*notice->message(),
                        HasSubstr("in your data folder as " + copies[0].filename().string()));
            EXPECT_THAT(*notice->message(), Not(HasSubstr(folder.path().string())));
            EXPECT_EQ(notice->message()->find("too large") != std::string::npos, row.tooLarge);
            ASSERT_TRUE(notice->performAction(0));
            loop().runUntilIdle();
        } else {
            EXPECT_TRUE(copies.empty());
            EXPECT_FALSE(notice && notice->title() == "Your saved data was damaged");
        }
        // Only what was lost is asked again.
        EXPECT_EQ(presented() == nullptr, row.flagsKept);

        const auto& history = CalcManager::shared().calculations;
        EXPECT_EQ(history.size(), row.historyAfterStart);
        // What came back are the user's records, whole and in their order.
        const auto& saved = row.longHistory ? longHistory() : usersSaved;
        const auto& placeOf = row.longHistory ? longPlaces : usersPlaces;
        std::vector<std::size_t> places;
        for (std::size_t i = 0; i < std::min(row.recoveredHistory, history.size()); ++i) {
            const auto place = placeOf.find(
                *platform::encodeStorageText(platform::PropertyValue(history[i].dictionary())));
            EXPECT_NE(place, placeOf.end()) << "record " << i << " is no record the user saved";
            if (place != placeOf.end()) {
                places.push_back(place->second);
            }
        }
        if (!places.empty()) {
            EXPECT_EQ(places.front(), row.firstRecord);
        }
        EXPECT_LE(places.size() - inOrder(places), row.misplaced);
        // The terminal counts the records that did not come back.
        if (storeDamage && row.recoveredHistory > 0 && row.recoveredHistory < saved.size()) {
            EXPECT_GT(storeDamage->lostListElements, 0u);
        }
        if (row.storedHistory > 0) {
            EXPECT_EQ(platform::KeyValueStore::standard()
                          .array(CalcManager::calculationsKey)
                          .valueOr({})
                          .size(),
                      row.storedHistory);
        }
        if (row.flagsKept) {
            EXPECT_EQ(platform::KeyValueStore::standard()
                          .date(CalcManager::firstAppStartKey)
                          .valueOr(platform::PropertyDate{}),
                      platform::dateAt(1714566600));
        }
        // Nothing is kept under a key the app does not know.
        for (const auto& key : damage::storedKeys(file)) {
            EXPECT_TRUE(storedValueShapes().contains(key)) << key;
        }

        // The notice comes once: the next start finds a sound store.
        shell::AppDelegate::setApplication(nullptr);
        delegate.reset();
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        ASSERT_TRUE(platform::KeyValueStore::configureStandard(folder.path(), storedValueShapes()));
        EXPECT_FALSE(platform::KeyValueStore::standard().damage());
        EXPECT_EQ(damagedCopies(folder.path()).size(), copies.size());
    }
}

// A start killed at any step of the repair, after the repaired store took the file's name too:
// the next start gives back every record and both flags, keeps the one copy and tells of the
// damage; once told, it is told no more.
TEST_F(DamagedStoreStartTest, AStartKilledDuringTheRepairIsToldAtTheNextStart) {
    writeUsersStore(file);
    damage::overwritePageHeaders(file, damage::pages(file, "name = 'entries' AND path = '/'"));
    const auto original = damage::contents(file);
    const auto restore = [&] {
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        std::ofstream(file, std::ios::binary) << original;
    };
    std::vector<std::string> steps;
    restore();
    {
        platform::StoreOpening opening;
        opening.beforeRepairStep = [&steps](std::string_view step) {
            steps.emplace_back(step);
            return std::error_code();
        };
        ASSERT_TRUE(platform::KeyValueStore::open(file, storedValueShapes(), opening));
    }
    ASSERT_FALSE(steps.empty());
    for (std::size_t stop = 0; stop < steps.size(); ++stop) {
        SCOPED_TRACE("killed before: " + steps[stop]);
        restore();
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            platform::StoreOpening opening;
            opening.beforeRepairStep = [step = std::size_t{0}, stop](std::string_view) mutable {
                if (step++ == stop) {
                    ::raise(SIGKILL);
                }
                return std::error_code();
            };
            static_cast<void>(platform::KeyValueStore::open(file, storedValueShapes(), opening));
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;

        const auto notice = startOnFolder();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->title(), "Your saved data was damaged");
        EXPECT_THAT(*notice->message(), HasSubstr("History entries recovered: 30\n"));
        const auto copies = damagedCopies(folder.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(damage::contents(copies[0]) == original);
        EXPECT_THAT(*notice->message(),
                    HasSubstr("in your data folder as " + copies[0].filename().string()));
        ASSERT_TRUE(notice->performAction(0));
        loop().runUntilIdle();
        EXPECT_EQ(presented(), nullptr) << "consent and onboarding are not asked again";
        EXPECT_EQ(CalcManager::shared().calculations.size(), savedHistory);

        shell::AppDelegate::setApplication(nullptr);
        delegate.reset();
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        ASSERT_TRUE(platform::KeyValueStore::configureStandard(folder.path(), storedValueShapes()));
        EXPECT_FALSE(platform::KeyValueStore::standard().damage());
        EXPECT_EQ(platform::KeyValueStore::standard()
                      .array(CalcManager::calculationsKey)
                      .valueOr({})
                      .size(),
                  savedHistory);
    }
}

// A store of a newer version holds the user's data in a form this version does not know: it is
// not damaged, so it stays where it is, untouched, and this start works in memory.
TEST_F(DamagedStoreStartTest, AStoreOfANewerVersionIsLeftUntouchedAndTold) {
    writeUsersStore(file);
    damage::runSql(file, "PRAGMA user_version=7");
    const auto original = damage::contents(file);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        ASSERT_TRUE(platform::KeyValueStore::configureStandard(folder.path(), storedValueShapes()));
        CalcManager::reloadShared();
        launch();
        EXPECT_FALSE(platform::KeyValueStore::standard().isPersistent());
        auto notice = std::dynamic_pointer_cast<ui::AlertController>(presented());
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->title(), "Your saved data is from a newer version");
        EXPECT_THAT(*notice->message(), HasSubstr("newer version of Quarvel"));
        EXPECT_THAT(*notice->message(), HasSubstr("in your data folder as store.sqlite"));
        ASSERT_TRUE(notice->performAction(0));
        loop().runUntilIdle();
        // This start goes on as a first one, in memory: onboarding is shown.
        EXPECT_TRUE(presented());
        EXPECT_EQ(CalcManager::shared().calculations.size(), appKeyCount);

        shell::AppDelegate::setApplication(nullptr);
        delegate.reset();
        EXPECT_TRUE(damagedCopies(folder.path()).empty());
        EXPECT_TRUE(damage::contents(file) == original) << "the newer store is left as it was";
    }
}

// While nothing can be saved, the window says so, and shows what could be read.
TEST_F(DamagedStoreStartTest, AStoreThatCannotBeWrittenIsShownAndToldThatNothingIsSaved) {
    const auto fullDiskDuringRepair = [&] {
        writeUsersStore(file);
        damage::storeRawText(file, "isDsgvoAccepted", R"("yes")");
        platform::StoreOpening opening;
        opening.beforeRepairStep = [](std::string_view step) {
            return step == "create the repaired store"
                       ? std::make_error_code(std::errc::no_space_on_device)
                       : std::error_code();
        };
        auto store = platform::KeyValueStore::open(file, storedValueShapes(), opening);
        ASSERT_TRUE(store);
        platform::KeyValueStore::setStandard(std::move(store).value());
    };
    const auto folderInPlace = [&] {
        std::filesystem::create_directories(file);
        ASSERT_FALSE(
            platform::KeyValueStore::configureStandard(folder.path(), storedValueShapes()));
    };
    const auto onlyRead = [&] {
        writeUsersStore(file);
        platform::StoreOpening opening;
        opening.readOnly = true;
        ASSERT_TRUE(platform::KeyValueStore::configureStandard(folder.path(), storedValueShapes(),
                                                               opening));
    };
    struct Row {
        const char* what;
        std::function<void()> start;
        const char* title;
        std::vector<std::string> told;
        std::size_t history;
    };
    const Row rows[] = {
        {"a full disk while the damaged store is repaired",
         fullDiskDuringRepair,
         "Your saved data was damaged",
         {"History entries recovered: 30", "as store.sqlite.corrupt-", "cannot save anything now",
          "The disk is full"},
         savedHistory},
        {"a folder in place of the store",
         folderInPlace,
         "Nothing can be saved now",
         {"its file store.sqlite", "not saved"},
         appKeyCount},
        {"a store that is only read",
         onlyRead,
         "Nothing can be saved now",
         {"its file store.sqlite", "not saved"},
         savedHistory},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        row.start();
        CalcManager::reloadShared();
        launch();
        auto notice = std::dynamic_pointer_cast<ui::AlertController>(presented());
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->title(), row.title);
        for (const auto& text : row.told) {
            EXPECT_THAT(*notice->message(), HasSubstr(text));
        }
        EXPECT_THAT(*notice->message(), Not(HasSubstr(folder.path().string())));
        EXPECT_EQ(CalcManager::shared().calculations.size(), row.history);
        shell::AppDelegate::setApplication(nullptr);
        delegate.reset();
    }

    // Once the disk has room, the next start repairs the store and tells it.
    platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    fullDiskDuringRepair();
    const auto notice = startOnFolder();
    EXPECT_TRUE(platform::KeyValueStore::standard().isPersistent());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), "Your saved data was damaged");
    EXPECT_THAT(*notice->message(), HasSubstr("History entries recovered: 30"));
    EXPECT_THAT(*notice->message(), Not(HasSubstr("cannot save")));
    EXPECT_EQ(damagedCopies(folder.path()).size(), 1u);
}

} // namespace
} // namespace quarvel::shell
