/*
 * Checks that the history a CalcManager holds in memory and the list in its KeyValueStore stay in
 * step through seeding, edits, damaged input, a quit and a kill. Creating a manager loads the
 * store, so a test that needs existing data puts it there first, and prepareOnLaunch then adds the
 * examples and the start date where they are due. Results are compared twice: in the manager's own
 * list, and in the store, read directly or through a second manager. The first fixture works on a
 * store in memory. The second uses a file in a folder of its own, for the tests that close and
 * reopen the store or kill a writing process.
 */
#include "shell/CalcManager.h"

#include "core/AppKey.h"
#include "platform/foundation/RunLoop.h"
#include "tests/platform/VirtualClockFixture.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quarvel::shell {
namespace {

using platform::KeyValueStore;
using platform::PropertyArray;
using platform::PropertyDictionary;
using platform::PropertyValue;

// The summary goes into both the LaTeX text and the input "p", so one string tells records apart
// and shows whether the inputs came through too. The default key is one the manager knows; a
// made-up key such as "NOPE" makes a record it will not show.
Calculation record(const std::string& summary, const std::string& key = "PQ") {
    Calculation calculation;
    calculation.latexString = summary;
    calculation.inputParameters = {{"p", summary}};
    calculation.setupParameter = {{"appKey", PropertyValue(key)}};
    return calculation;
}

std::vector<std::string> summaries(const std::vector<Calculation>& list) {
    std::vector<std::string> texts;
    for (const auto& calculation : list) {
        texts.push_back(calculation.latexString);
    }
    return texts;
}

// A missing key and one that does not read as text both give "", so a comparison with a real key
// fails instead of dereferencing nothing.
std::string appKeyOf(const Calculation& calculation) {
    const auto key = platform::read<std::string>(calculation.setupParameter, "appKey");
    return key ? *key : "";
}

// GoogleTest makes a new fixture object for each test, so records stored by one test are not there
// in the next.
class CalcManagerTest : public testsupport::VirtualClockFixture {
protected:
    KeyValueStore store = KeyValueStore::inMemory();

    // The list as stored, read back as a fresh launch would.
    std::vector<std::string> storedSummaries() {
        // A second manager knows nothing of the first one's memory, so a change that was never
        // stored is missing here. Creating it can itself write: a missing list, or a value that is
        // no list, becomes an empty one.
        return summaries(CalcManager(store).calculations);
    }
};

TEST_F(CalcManagerTest, FirstStartWritesAnEmptyListThenSeedsTheExamplesAndTheDate) {
    // Creation alone writes the empty list; the date and the examples wait for prepareOnLaunch.
    CalcManager manager(store);
    ASSERT_TRUE(store.array("Calculations"));
    EXPECT_TRUE(store.array("Calculations")->empty());
    EXPECT_FALSE(store.contains("firstAppStartAt"));

    manager.prepareOnLaunch();

    ASSERT_EQ(manager.calculations.size(), appKeyCount);
    EXPECT_EQ(appKeyOf(manager.calculations.front()), "HTTIE");
    EXPECT_EQ(appKeyOf(manager.calculations.back()), "LE");
    for (std::size_t i = 0; i < appKeyCount; ++i) {
        const auto& entry = manager.calculations[i];
        // The examples stand in the reverse order of allAppKeys: entry 0 has the last key, entry
        // appKeyCount - 1 the first. The index therefore stays within 0 to appKeyCount - 1.
        EXPECT_EQ(appKeyOf(entry), rawValue(allAppKeys()[appKeyCount - 1 - i]));
        EXPECT_TRUE(entry.solutionSteps.empty());
        EXPECT_FALSE(entry.latexString.empty());
    }
    EXPECT_TRUE(store.date("firstAppStartAt"));
    EXPECT_EQ(storedSummaries(), summaries(manager.calculations));
}

TEST_F(CalcManagerTest, LaterStartsNeverSeedAgain) {
    CalcManager(store).prepareOnLaunch();
    // Created after the first manager has seeded, so it loads the full list. With one example
    // removed, a second seeding would show as a count other than appKeyCount - 1.
    CalcManager second(store);
    second.removeCalculation(0);
    second.prepareOnLaunch();
    EXPECT_EQ(CalcManager(store).calculations.size(), appKeyCount - 1);
}

// A history without the date (an old installation, or a launch that ended right after seeding)
// is kept; only an absent or empty history is seeded.
TEST_F(CalcManagerTest, AMissingStartDateNeverWipesAHistory) {
    // Inserting without prepareOnLaunch gives a stored history with no start date, the state this
    // test needs.
    CalcManager(store).insertCalculation(record("mine"));
    ASSERT_FALSE(store.contains("firstAppStartAt"));

    CalcManager manager(store);
    manager.prepareOnLaunch();
    EXPECT_EQ(summaries(manager.calculations), std::vector<std::string>{"mine"});
    EXPECT_TRUE(store.contains("firstAppStartAt"));
}

TEST_F(CalcManagerTest, InsertPutsTheNewestFirstAndStoresTheWholeList) {
    CalcManager manager(store);
    manager.insertCalculation(record("A"));
    manager.insertCalculation(record("B"));
    EXPECT_EQ(summaries(manager.calculations), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(storedSummaries(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(CalcManagerTest, MoveAndRemoveKeepScreenAndStoreInTheSameOrder) {
    // One expected list serves for both memory and store, so a change made in just one of them
    // fails the row.
    struct Case {
        const char* name;
        std::function<void(CalcManager&)> change;
        std::vector<std::string> expected;
    };
    // A move takes the record out first, and the target index counts in the shortened list: for 0
    // to 3, A leaves B C D E and goes in at 3, giving B C D A E. With five records the valid
    // indexes are 0 to 4, so 5 is the first one past the end, and such a call changes nothing.
    const std::vector<Case> cases{
        {"move 0 to 3", [](CalcManager& m) { m.moveCalculation(0, 3); }, {"B", "C", "D", "A", "E"}},
        {"move 3 to 0", [](CalcManager& m) { m.moveCalculation(3, 0); }, {"D", "A", "B", "C", "E"}},
        {"move there and back",
         [](CalcManager& m) {
             m.moveCalculation(0, 3);
             m.moveCalculation(3, 0);
         },
         {"A", "B", "C", "D", "E"}},
        {"move to itself",
         [](CalcManager& m) { m.moveCalculation(2, 2); },
         {"A", "B", "C", "D", "E"}},
        {"remove the middle", [](CalcManager& m) { m.removeCalculation(2); }, {"A", "B", "D", "E"}},
        {"remove the last", [](CalcManager& m) { m.removeCalculation(4); }, {"A", "B", "C", "D"}},
        {"remove past the end",
         [](CalcManager& m) { m.removeCalculation(5); },
         {"A", "B", "C", "D", "E"}},
        {"move from past the end",
         [](CalcManager& m) { m.moveCalculation(9, 0); },
         {"A", "B", "C", "D", "E"}},
        {"move to past the end",
         [](CalcManager& m) { m.moveCalculation(0, 5); },
         {"A", "B", "C", "D", "E"}},
        {"clear", [](CalcManager& m) { m.clearCalculations(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, set before the manager is created, keeps one row's changes out
        // of the next.
        store = KeyValueStore::inMemory();
        CalcManager manager(store);
        // Each insert goes to the front, so inserting E first and A last gives A B C D E.
        for (const char* name : {"E", "D", "C", "B", "A"}) {
            manager.insertCalculation(record(name));
        }
        c.change(manager);
        EXPECT_EQ(summaries(manager.calculations), c.expected);
        EXPECT_EQ(storedSummaries(), c.expected);
    }
}

TEST_F(CalcManagerTest, TheSelectedCalculationIsStoredWithItsFourFieldsOrRemoved) {
    CalcManager manager(store);
    manager.currentSelectedCalculation = record("picked");
    manager.saveCurrentSelectedCalculation();
    const auto stored = store.dictionary("CurrentSelectedCalculation");
    ASSERT_TRUE(stored);
    // Four entries in total, with the four names below each found once, leave no room for a
    // further key. The record has no solution steps of its own, yet their key must still be
    // stored.
    EXPECT_EQ(stored->size(), 4u);
    for (const char* key : {"inputParameters", "latexString", "solutionSteps", "setupParameter"}) {
        EXPECT_EQ(stored->count(key), 1u) << key;
    }
    EXPECT_EQ(CalcManager(store).currentSelectedCalculation, record("picked"));

    // Saving with nothing selected removes the stored key, so a later start does not restore the
    // old choice.
    manager.currentSelectedCalculation.reset();
    manager.currentCalculation = record("typed");
    manager.saveCurrentSelectedCalculation();
    EXPECT_FALSE(store.contains("CurrentSelectedCalculation"));
    // The typed inputs live in memory only.
    EXPECT_FALSE(store.contains("CurrentCalculation"));
}

TEST_F(CalcManagerTest, CurrentCalculationIsReadAtCreationButNeverWritten) {
    // Put in by hand, because saving the selection does not write this key, and before the manager
    // is created, because that is when it is read.
    ASSERT_TRUE(store.set("CurrentCalculation", PropertyValue(record("left").dictionary())));
    CalcManager manager(store);
    EXPECT_EQ(manager.currentCalculation, record("left"));
}

// Damaged or foreign values must not cost the user the good records beside them.
TEST_F(CalcManagerTest, MalformedStoredRecordsAreNotShownButKeptAsStored) {
    // Two kinds of damage are told apart. A summary that is a number reads as empty text and the
    // record is still shown; an app key that is unknown or not text hides the record. A record
    // with no app key at all is shown as well.
    auto numberSummary = record("x").dictionary();
    numberSummary["latexString"] = PropertyValue(std::int64_t{42});
    auto unknownKey = record("unknown", "NOPE").dictionary();
    auto keyNotText = record("number key").dictionary();
    keyNotText["setupParameter"] = PropertyValue(PropertyDictionary{{"appKey", PropertyValue(3)}});
    PropertyDictionary noKey{{"latexString", PropertyValue("no key")}};
    const PropertyArray stored{
        PropertyValue(record("good").dictionary()),
        PropertyValue(std::int64_t{7}),
        PropertyValue(numberSummary),
        PropertyValue(unknownKey),
        PropertyValue(keyNotText),
        PropertyValue(noKey),
        PropertyValue("text"),
    };
    ASSERT_TRUE(store.set("Calculations", PropertyValue(stored)));
    CalcManager manager(store);
    EXPECT_EQ(summaries(manager.calculations), (std::vector<std::string>{"good", "", "no key"}));
    // Entry 1 is the record with the numeric summary: the bad field is lost from view, but its
    // inputs are intact.
    EXPECT_EQ(manager.calculations[1].inputParameters, record("x").inputParameters);
    EXPECT_EQ(store.array("Calculations").value(), stored) << "loading writes nothing";
}

// A record of a calculator this version does not know (written by a newer one, or its key
// damaged) stays in the stored list, in its place, whatever is done with the records shown.
TEST_F(CalcManagerTest, RecordsOfUnknownCalculatorsStayInTheirPlaces) {
    // The stored list as summaries; an unknown calculator's record shows its key.
    const auto storedList = [this] {
        std::vector<std::string> texts;
        for (const auto& element : store.array("Calculations").valueOr({})) {
            // The dereference relies on each stored element being a dictionary, which holds for
            // the lists built in this test.
            const auto& entry = *element.as<PropertyDictionary>();
            // Reading a dictionary directly keeps an unknown key as it is; it is the manager's
            // loading that leaves such a record out of the shown list.
            const auto key = appKeyOf(Calculation::fromDictionary(entry));
            texts.push_back(key == "PQ" ? Calculation::fromDictionary(entry).latexString : key);
        }
        return texts;
    };
    struct Case {
        const char* name;
        std::function<void(CalcManager&)> change;
        std::vector<std::string> stored;
    };
    // Indexes count the shown records A B C, not the stored X1 A X2 B C X3. A move refills the
    // places of the shown records in their new order: 0 to 2 turns A B C into B C A, and X1 _ X2 _
    // _ X3 becomes X1 B X2 C A X3. An insert goes ahead of the whole list, X1 included, and a
    // clear removes the unknown records too.
    const std::vector<Case> cases{
        {"insert",
         [](CalcManager& m) { m.insertCalculation(record("N")); },
         {"N", "X1", "A", "X2", "B", "C", "X3"}},
        {"remove the first",
         [](CalcManager& m) { m.removeCalculation(0); },
         {"X1", "X2", "B", "C", "X3"}},
        {"remove the middle",
         [](CalcManager& m) { m.removeCalculation(1); },
         {"X1", "A", "X2", "C", "X3"}},
        {"remove the last",
         [](CalcManager& m) { m.removeCalculation(2); },
         {"X1", "A", "X2", "B", "X3"}},
        {"move 0 to 2",
         [](CalcManager& m) { m.moveCalculation(0, 2); },
         {"X1", "B", "X2", "C", "A", "X3"}},
        {"first start: nothing seeded",
         [](CalcManager& m) { m.prepareOnLaunch(); },
         {"X1", "A", "X2", "B", "C", "X3"}},
        {"clear", [](CalcManager& m) { m.clearCalculations(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = KeyValueStore::inMemory();
        PropertyArray stored;
        for (const auto& [summary, key] : std::vector<std::pair<std::string, std::string>>{
                 {"x1", "X1"}, {"A", "PQ"}, {"x2", "X2"}, {"B", "PQ"}, {"C", "PQ"}, {"x3", "X3"}}) {
            stored.emplace_back(record(summary, key).dictionary());
        }
        // Must come before the manager is created, which is when it learns where the unknown
        // records stand.
        ASSERT_TRUE(store.set("Calculations", PropertyValue(stored)));
        CalcManager manager(store);
        EXPECT_EQ(summaries(manager.calculations), (std::vector<std::string>{"A", "B", "C"}));
        c.change(manager);
        EXPECT_EQ(storedList(), c.stored);
    }
}

// A history of nothing but records of unknown calculators is kept, neither emptied nor seeded.
TEST_F(CalcManagerTest, AHistoryOfOnlyUnknownCalculatorsIsKept) {
    const PropertyArray stored{PropertyValue(record("a", "ZZ").dictionary())};
    ASSERT_TRUE(store.set("Calculations", PropertyValue(stored)));
    CalcManager manager(store);
    // The shown list is empty although the stored one is not, so the choice to seed cannot rest on
    // the shown list alone.
    EXPECT_TRUE(manager.calculations.empty());
    manager.prepareOnLaunch();
    EXPECT_TRUE(manager.calculations.empty());
    EXPECT_EQ(store.array("Calculations").value(), stored);
    EXPECT_TRUE(store.contains("firstAppStartAt"));
}

TEST_F(CalcManagerTest, AStoredValueOfTheWrongKindIsReset) {
    struct Case {
        const char* name;
        PropertyValue calculations;
        PropertyValue selected;
    };
    // In the last row the list is valid and just the selection is wrong. A selection with an
    // unknown key is removed, unlike a list record with such a key, which stays stored.
    const std::vector<Case> cases{
        {"texts", PropertyValue("not a list"), PropertyValue("not a record")},
        {"numbers", PropertyValue(3.5), PropertyValue(true)},
        {"a selection of an unknown calculator", PropertyValue(PropertyArray{}),
         PropertyValue(record("b", "ZZ").dictionary())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = KeyValueStore::inMemory();
        ASSERT_TRUE(store.set("Calculations", c.calculations));
        ASSERT_TRUE(store.set("CurrentSelectedCalculation", c.selected));
        CalcManager manager(store);
        EXPECT_TRUE(manager.calculations.empty());
        EXPECT_FALSE(manager.currentSelectedCalculation);
        // Checked before prepareOnLaunch, so the reset is the work of creation: the list becomes
        // an empty array and the selection's key goes.
        ASSERT_TRUE(store.array("Calculations"));
        EXPECT_TRUE(store.array("Calculations")->empty());
        EXPECT_FALSE(store.contains("CurrentSelectedCalculation"));
        // A damaged history is seeded like an absent one.
        manager.prepareOnLaunch();
        EXPECT_EQ(manager.calculations.size(), appKeyCount);
    }
}

TEST_F(CalcManagerTest, ChangesFromAnotherThreadAreMadeOnTheMainQueue) {
    CalcManager manager(store);
    // The three changes must run in the order they were made. Were the removal to run first, it
    // would find an empty list and do nothing, and both records would remain.
    std::thread worker([&] {
        manager.insertCalculation(record("from the worker"));
        manager.removeCalculation(0);
        manager.insertCalculation(record("kept"));
    });
    worker.join();
    // The worker has ended, yet nothing has changed: its calls only queued the work, which runs
    // when this thread turns the loop.
    EXPECT_TRUE(manager.calculations.empty());
    loop().runUntilIdle();
    EXPECT_EQ(summaries(manager.calculations), std::vector<std::string>{"kept"});
    EXPECT_EQ(storedSummaries(), std::vector<std::string>{"kept"});
}

class CalcManagerFileTest : public testsupport::VirtualClockFixture {
protected:
    void SetUp() override {
        VirtualClockFixture::SetUp();
        // The process id and the test name keep test processes running side by side out of each
        // other's folder. What an earlier run left under the same name is deleted before use.
        folder = std::filesystem::temp_directory_path() /
                 ("quarvel-history-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        VirtualClockFixture::TearDown();
    }
    std::filesystem::path file() const { return folder / "store.sqlite"; }

    std::filesystem::path folder;
};

TEST_F(CalcManagerFileTest, TheHistorySurvivesARestart) {
    {
        auto store = KeyValueStore::open(file());
        ASSERT_TRUE(store);
        CalcManager manager(*store);
        manager.prepareOnLaunch();
        manager.insertCalculation(record("newest"));
        // After the insert the list starts newest, HTTIE, CO; moving 1 to 2 swaps the two
        // examples, an order that seeding alone would not give.
        manager.moveCalculation(1, 2);
        manager.currentSelectedCalculation = record("picked");
        manager.saveCurrentSelectedCalculation();
    }
    auto reopened = KeyValueStore::open(file());
    ASSERT_TRUE(reopened);
    CalcManager manager(*reopened);
    manager.prepareOnLaunch();
    // One more than the examples: the second prepareOnLaunch found the date and a history and
    // added nothing.
    ASSERT_EQ(manager.calculations.size(), appKeyCount + 1);
    EXPECT_EQ(manager.calculations[0].latexString, "newest");
    EXPECT_EQ(appKeyOf(manager.calculations[1]), "CO");
    EXPECT_EQ(appKeyOf(manager.calculations[2]), "HTTIE");
    EXPECT_EQ(manager.currentSelectedCalculation, record("picked"));
}

// A calculation is stored once the window of its turn has left, and a quit asked for in that
// turn (SIGTERM stops the loop from a thread of its own) still stores it first.
TEST_F(CalcManagerFileTest, ACalculationMadeJustBeforeAQuitIsThereAfterARestart) {
    {
        auto store = KeyValueStore::open(file());
        ASSERT_TRUE(store);
        CalcManager manager(*store);
        manager.prepareOnLaunch();
        // Both start with values that fail the checks below, so an observer that is never called
        // cannot pass unnoticed.
        std::optional<std::size_t> storedWhenPublished;
        bool selectedWhenPublished = true;
        loop().setTurnObserver([&] {
            storedWhenPublished = store->array(CalcManager::calculationsKey)->size();
            selectedWhenPublished = store->contains(CalcManager::currentSelectedCalculationKey);
        });
        // The changes have to be made inside a turn of the loop. Made outside one, as in the tests
        // above, they are in the store as soon as the call returns, and there would be no delay to
        // observe.
        loop().async([&] {
            manager.insertCalculation(record("just before quit"));
            manager.currentSelectedCalculation = record("its inputs");
            manager.saveCurrentSelectedCalculation();
            // Joining the thread ensures the stop has been asked for before this turn ends, while
            // the changes are still unstored.
            std::thread([] { platform::RunLoop::main().stop(); }).join();
        });
        loop().run();
        // The observer still saw the old count and no selection, which shows that the writes came
        // after it and before run returned.
        EXPECT_EQ(storedWhenPublished, appKeyCount);
        EXPECT_FALSE(selectedWhenPublished);
    }
    auto reopened = KeyValueStore::open(file());
    ASSERT_TRUE(reopened);
    // Without prepareOnLaunch, nothing but the stored list can account for the count below.
    CalcManager manager(*reopened);
    ASSERT_EQ(manager.calculations.size(), appKeyCount + 1);
    EXPECT_EQ(manager.calculations[0].latexString, "just before quit");
    EXPECT_EQ(manager.currentSelectedCalculation, record("its inputs"));
}

// A process killed while it writes the history leaves the list of one write or the other,
// never a mixture or a damaged store.
TEST_F(CalcManagerFileTest, AKillDuringWritesLeavesAWholeHistory) {
    {
        // Creates the file and closes it again before the fork, since an open SQLite connection
        // must not be carried into a child process.
        auto store = KeyValueStore::open(file());
        ASSERT_TRUE(store);
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // The child opens a connection of its own. If that fails, it leaves through _exit, which
        // skips the exit handlers and buffered output copied from the test process.
        auto store = KeyValueStore::open(file());
        if (!store) {
            ::_exit(3);
        }
        CalcManager manager(*store);
        // Has no end of its own; the kill is what stops it.
        for (int i = 1;; ++i) {
            manager.insertCalculation(record(std::to_string(i)));
            // The byte tells the parent that twenty inserts have returned, so the kill cannot come
            // before there is a history to check.
            if (i == 20) {
                const char byte = 1;
                (void)!::write(ready[1], &byte, 1);
            }
        }
    }
    ::close(ready[1]);
    // Let it write for a while, then kill it without warning.
    char byte = 0;
    // The parent has closed its writing end, so if the child dies early, read returns 0 and the
    // test fails instead of waiting forever.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    // The child goes on writing meanwhile, so the kill lands at no fixed point of a write.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Rules out a child that ended by itself, such as through _exit(3).
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = KeyValueStore::open(file());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->openingProblem());
    const auto list = CalcManager(*store).calculations;
    // An empty list would pass the loop below without a single check.
    ASSERT_FALSE(list.empty());
    // Newest first: n, n-1, ..., 1 with nothing missing.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // With 25 records, entry 0 must be "25" and entry 24 "1". A lost, repeated or misplaced
        // record breaks the match, whatever number of writes got through.
        EXPECT_EQ(list[i].latexString, std::to_string(list.size() - i));
    }
}

} // namespace
} // namespace quarvel::shell
