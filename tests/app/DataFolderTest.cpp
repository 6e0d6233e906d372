/*
 * Runs preparePrivateDataFolder on real folders below the temporary directory and reads back what
 * it did to them. Each test lays out entries with chosen modes, owners or kinds, makes the call,
 * and compares the modes and the returned problem, setAside or storeOnlyRead. The fixture supplies
 * a root path that is cleared before and after each test but not created, so a test makes the
 * parts it needs. The test with FIFOs makes its call in a child process, since opening a FIFO can
 * block.
 */
#include "app/DataFolder.h"

#include "tests/platform/ChildProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel::app {
namespace {

// Uses lstat, so a link would report its own mode and not its target's. The state starts zeroed,
// so a missing path gives 0 and fails any comparison with a real mode. The mask keeps the nine
// permission bits only: 01777 comes back as 0777.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat state {};
    ::lstat(path.c_str(), &state);
    return state.st_mode & 0777u;
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs side by side apart, and the test name keeps the tests of one
        // run apart.
        root = std::filesystem::temp_directory_path() /
               ("quarvel-data-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(DataFolderTest, ANewFolderAndItsFilesArePrivate) {
    // Neither "share" nor "quarvel" exists yet, so the call has to create the parents as well.
    const auto folder = root / "share" / "quarvel";
    EXPECT_EQ(preparePrivateDataFolder(folder).problem, std::nullopt);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "store.sqlite"), 0600u);
    EXPECT_EQ(modeOf(folder / "analytics.jsonl"), 0600u);
}

TEST_F(DataFolderTest, AnEarlierFolderIsTightenedButOthersFilesAreLeftAlone) {
    const auto folder = root / "quarvel";
    // The modes are set with chmod after creation, because the umask of the run would otherwise
    // decide what the test starts from.
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0755);
    // The first three names belong to the app and are tightened from 0644 to 0600. The last one is
    // the control that must keep 0644.
    for (const char* name : {"store.sqlite", "store.sqlite-wal", "crash.log", "notes.txt"}) {
        std::ofstream(folder / name) << "x";
        ::chmod((folder / name).c_str(), 0644);
    }
    EXPECT_EQ(preparePrivateDataFolder(folder).problem, std::nullopt);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "store.sqlite"), 0600u);
    EXPECT_EQ(modeOf(folder / "store.sqlite-wal"), 0600u);
    EXPECT_EQ(modeOf(folder / "crash.log"), 0600u);
    EXPECT_EQ(modeOf(folder / "notes.txt"), 0644u);
    std::ifstream store(folder / "store.sqlite");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(store), {}), "x"); // kept, not emptied

    // A folder that was never Quarvel's keeps its mode; a sticky shared one too.
    const auto shared = root / "shared";
    std::filesystem::create_directories(shared);
    ::chmod(shared.c_str(), 01777);
    EXPECT_EQ(preparePrivateDataFolder(shared).problem, std::nullopt);
    EXPECT_EQ(modeOf(shared), 0777u);
}

// Another user's store is neither made private nor written, and the app still starts: the store
// is then only read.
TEST_F(DataFolderTest, AStoreOfAnotherUserIsOnlyRead) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const auto folder = root / "quarvel";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "store.sqlite") << "x";
    ::chmod((folder / "store.sqlite").c_str(), 0444);
    // Root may write to a file whatever its mode says, so a mode of 0444 alone would not keep this
    // process out. The foreign owner is what the call has to notice.
    ASSERT_EQ(::chown((folder / "store.sqlite").c_str(), 65534, 65534), 0);
    const auto prepared = preparePrivateDataFolder(folder);
    EXPECT_EQ(prepared.problem, std::nullopt);
    EXPECT_TRUE(prepared.storeOnlyRead);
    EXPECT_EQ(modeOf(folder / "store.sqlite"), 0444u);
    // The foreign store does not stop the rest of the preparation: the log is still created, and
    // private.
    EXPECT_EQ(modeOf(folder / "analytics.jsonl"), 0600u);

    // Only the owner changes here, and the mode is still 0444. The next call therefore shows that
    // ownership decides storeOnlyRead, and that an own store gets its 0600 back.
    ASSERT_EQ(::chown((folder / "store.sqlite").c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_FALSE(preparePrivateDataFolder(folder).storeOnlyRead);
    EXPECT_EQ(modeOf(folder / "store.sqlite"), 0600u);
}

// The app's logs as FIFOs or links: moved aside, never waited on or followed; the store's own
// names are the store's to see to.
TEST_F(DataFolderTest, LogsThatAreNoFilesAreMovedAsideAndNothingWaits) {
    const auto folder = root / "quarvel";
    const auto outside = root / "outside";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(outside);
    ASSERT_EQ(::mkfifo((folder / "analytics.jsonl").c_str(), 0600), 0);
    // The target does not exist. A call that followed the link and created the log would leave
    // "crash" in the outside folder, which has to be empty at the end.
    std::filesystem::create_symlink(outside / "crash", folder / "crash.log");
    ASSERT_EQ(::mkfifo((folder / "store.sqlite").c_str(), 0600), 0);
    const auto report = platform::inChild(
        [&] {
            const auto prepared = preparePrivateDataFolder(folder);
            std::string moved;
            // The names are joined in the order of the list, so the comparison below also fixes
            // that order: analytics first, then the crash log.
            for (const auto& aside : prepared.setAside) {
                moved += aside.from.filename().string() + " (" + aside.kind + ") ";
            }
            // A problem is put in front of the names, so that it spoils the comparison and appears
            // in the failure message.
            return prepared.problem.value_or("") + moved;
        },
        20);
    EXPECT_EQ(report, "analytics.jsonl (a FIFO) crash.log (a symbolic link) ");
    EXPECT_TRUE(platform::isRegularFile(folder / "analytics.jsonl"));
    EXPECT_EQ(platform::oddKind(folder / "store.sqlite"), "a FIFO");
    EXPECT_TRUE(std::filesystem::is_empty(outside));
}

TEST_F(DataFolderTest, AFileWhereTheFolderShouldBeIsAnError) {
    std::filesystem::create_directories(root);
    std::ofstream(root / "quarvel") << "x";
    const auto problem = preparePrivateDataFolder(root / "quarvel").problem;
    // Asserted, not expected, since the next line dereferences the optional.
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("not a folder"), std::string::npos);
}

} // namespace
} // namespace quarvel::app
