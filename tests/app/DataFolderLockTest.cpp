// One Quarvel per data folder: the lock, the address it leaves for later starts, and what a
// hostile or write-protected folder does to it.

#include "app/DataFolderLock.h"

#include "tests/platform/OwnDisk.h"
#include "tests/platform/PropertyTestSupport.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quarvel::app {
namespace {

using namespace std::chrono_literals;

// The tests publish this loopback address, port and token included, and expect the same text back
// without a newline.
constexpr const char* address = "http://127.0.0.1:8517/?token=0123abcd";

// A file that cannot be opened also reads as an empty text, so "" means only that no address can
// be found there.
std::string lockText(const std::filesystem::path& folder) {
    std::ifstream in(folder / DataFolderLock::fileName);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DataFolderLock, OnlyTheLoopbackWindowOfAnotherStartIsOpened) {
    // Each row pairs the text of a lock file with the address that may be opened. Only the newline
    // at the end is dropped. The refused rows each break one thing: the host, the scheme, a letter
    // in the port, a port of six digits, a space, a quote, or a length of over 2000 characters.
    // Port 0 is accepted, as only the form is judged.
    const std::pair<std::string, std::optional<std::string>> rows[] = {
        {std::string(address) + "\n", address},
        {"http://127.0.0.1:0/", "http://127.0.0.1:0/"},
        {"", std::nullopt},
        {"http://evil.example:8517/?token=1", std::nullopt},
        {"https://127.0.0.1:8517/", std::nullopt},
        {"http://127.0.0.1:85x7/", std::nullopt},
        {"http://127.0.0.1:123456/", std::nullopt},
        {"http://127.0.0.1:8517/?a=b c", std::nullopt},
        {"http://127.0.0.1:8517/\"onload", std::nullopt},
        {"http://127.0.0.1:8517/?" + std::string(2000, 'a'), std::nullopt},
    };
    for (const auto& [text, wanted] : rows) {
        EXPECT_EQ(windowAddress(text), wanted) << text;
    }
}

TEST(DataFolderLock, ALaterStartFindsTheWindowOfTheOneThatRuns) {
    const platform::ScratchFolder folder;
    // std::get throws if the folder counts as held elsewhere, which fails the test at once. The
    // optional lets the test end this lock midway with reset().
    std::optional<DataFolderLock> first =
        std::get<DataFolderLock>(DataFolderLock::take(folder.path(), 0ms));
    ASSERT_TRUE(first->held());

    // Still starting: no address yet, so a later start waits and then gives up.
    const auto early = DataFolderLock::take(folder.path(), 100ms);
    ASSERT_TRUE(std::holds_alternative<RunningElsewhere>(early));
    EXPECT_FALSE(std::get<RunningElsewhere>(early).pageUrl);

    first->publish(address);
    // The address is in the file by now, so a wait of 0ms is enough to find it.
    const auto later = DataFolderLock::take(folder.path(), 0ms);
    ASSERT_TRUE(std::holds_alternative<RunningElsewhere>(later));
    EXPECT_EQ(std::get<RunningElsewhere>(later).pageUrl, address);

    // Ended: the address goes with it, and the next start holds the folder.
    first.reset();
    EXPECT_EQ(lockText(folder.path()), "");
    const auto next = DataFolderLock::take(folder.path(), 0ms);
    ASSERT_TRUE(std::holds_alternative<DataFolderLock>(next));
    EXPECT_TRUE(std::get<DataFolderLock>(next).held());
}

TEST(DataFolderLock, AnAddressLeftByAKilledStartIsNoWindow) {
    const platform::ScratchFolder folder;
    // The temporary stream closes at the end of this statement, so the address is on disk before
    // take() looks. Nobody holds a lock on the file, and that is what tells a killed start from a
    // running one.
    std::ofstream(folder.path() / DataFolderLock::fileName) << address << "\n";
    const auto taken = DataFolderLock::take(folder.path(), 0ms);
    ASSERT_TRUE(std::holds_alternative<DataFolderLock>(taken));
    // The old address has to go when the lock is taken, before anything is published. Otherwise a
    // later start could read it as the window of the start that now holds the folder.
    EXPECT_EQ(lockText(folder.path()), "");
}

TEST(DataFolderLock, WhatIsNoFileAtItsNameIsMovedAside) {
    const platform::ScratchFolder folder;
    const auto lockFile = folder.path() / DataFolderLock::fileName;
    const auto outside = folder.path() / "outside";
    // The link points at a name that does not exist, so opening it for writing with creation would
    // make a file there instead of in the lock's place.
    for (const auto& make : std::vector<std::function<void()>>{
             [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0); },
             [&] { std::filesystem::create_symlink(outside, lockFile); }}) {
        // Clears the lock file and whatever the pass before moved aside. That pass's lock has
        // already ended with its loop body.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        make();
        // Read before take(), because afterwards a regular file stands at this name and the kind
        // could no longer be told.
        const auto kind = platform::oddKind(lockFile);
        const auto taken = DataFolderLock::take(folder.path(), 0ms);
        ASSERT_TRUE(std::holds_alternative<DataFolderLock>(taken)) << *kind;
        const auto& lock = std::get<DataFolderLock>(taken);
        EXPECT_TRUE(lock.held()) << *kind;
        ASSERT_TRUE(lock.setAside()) << *kind;
        EXPECT_EQ(lock.setAside()->kind, *kind);
        EXPECT_TRUE(platform::isRegularFile(lockFile));
        EXPECT_FALSE(std::filesystem::exists(outside));
    }
}

TEST(DataFolderLock, AWriteProtectedFolderStartsWithoutALock) {
    const platform::OwnDisk disk(64 * 1024);
    if (!disk.problem().empty()) {
        GTEST_SKIP() << disk.problem();
    }
    // Protected only once the disk is set up, so that take() is the first to meet the refusal.
    ASSERT_TRUE(disk.writeProtect());
    const auto taken = DataFolderLock::take(disk.path(), 0ms);
    ASSERT_TRUE(std::holds_alternative<DataFolderLock>(taken));
    // The result is still the lock type, not RunningElsewhere, so a caller has to ask held() to
    // learn that nothing guards the folder.
    EXPECT_FALSE(std::get<DataFolderLock>(taken).held());
}

} // namespace
} // namespace quarvel::app
