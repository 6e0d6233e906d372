/*
 * Checks that logged events become one JSON object per line in analytics.jsonl, and that they go
 * to a console sink while no folder is configured or when the file cannot be written. The fixture
 * injects a fixed clock and a sink that collects lines, so a test logs events and then compares
 * the file with what the sink received. A test that wants a file must call configure() before
 * logging.
 */
#include "platform/foundation/Analytics.h"

#include "tests/platform/PropertyTestSupport.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace quarvel::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class AnalyticsLog : public ::testing::Test {
protected:
    AnalyticsLog() {
        // 1714566600 s is 2024-05-01T12:30:00 UTC and 250'000'000 ns prints as .25, which lets the
        // tests compare whole lines with literals.
        analytics.setClock([] { return dateAt(1714566600, 250'000'000); });
        analytics.setConsole([this](std::string_view line) {
            std::scoped_lock lock(consoleMutex);
            console.emplace_back(line);
        });
    }

    std::vector<std::string> fileLines() const {
        std::ifstream in(folder.path() / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    ScratchFolder folder;
    Analytics analytics;
    std::mutex consoleMutex;
    std::vector<std::string> console;
};

TEST_F(AnalyticsLog, AppendsOneJsonLinePerEvent) {
    analytics.configure(folder.path());
    // The expected line has the parameters in key order, not in the order given here, and a nested
    // date becomes an object with a $date key.
    analytics.logEvent("kivo_calculate",
                       {{"solutionStepsCount", 4},
                        {"solutionSteps", "Step 1    x=2"},
                        {"details", PropertyDictionary{{"ok", true}, {"at", dateAt(0)}}}});
    analytics.logEvent("tapped_clear");

    EXPECT_THAT(
        fileLines(),
        ElementsAre(
            R"({"time":"2024-05-01T12:30:00.25Z","name":"kivo_calculate","parameters":{"details":{"at":{"$date":"1970-01-01T00:00:00Z"},"ok":true},"solutionSteps":"Step 1    x=2","solutionStepsCount":4}})",
            R"({"time":"2024-05-01T12:30:00.25Z","name":"tapped_clear","parameters":{}})"));
    // Written events stay off the terminal.
    EXPECT_THAT(console, IsEmpty());
}

TEST_F(AnalyticsLog, BeforeConfigurationEventsGoToTheConsoleOnly) {
    analytics.logEvent("kivo_got_error", {{"error", "x"}});
    ASSERT_EQ(console.size(), 1u);
    EXPECT_THAT(console[0], HasSubstr("kivo_got_error"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "analytics.jsonl"));
}

TEST_F(AnalyticsLog, KeepsEachEventOnOneLineWhateverTheText) {
    analytics.configure(folder.path());
    // A raw line break would make getline return two lines, so both breaks must be escaped in the
    // file and come back when parsed.
    analytics.logEvent("line\nbreak", {{"text", std::string("a\nb\xff")}});
    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), 1u);
    const auto parsed = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(parsed["name"], "line\nbreak");
    EXPECT_EQ(parsed["parameters"]["text"], "a\nb\xEF\xBF\xBD"); // invalid byte -> U+FFFD
}

TEST_F(AnalyticsLog, WriteFailureIsReportedNotThrown) {
    std::filesystem::create_directories(folder.path() / "analytics.jsonl"); // a folder in the way
    analytics.configure(folder.path());
    EXPECT_NO_THROW(analytics.logEvent("share_tapped"));
    // The complaint comes first, then the event itself, so an event that cannot be written still
    // shows up on the console.
    EXPECT_THAT(console, ElementsAre(HasSubstr("cannot write"), HasSubstr("share_tapped")));
}

TEST_F(AnalyticsLog, ConcurrentEventsStayWholeLines) {
    analytics.configure(folder.path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i) {
                analytics.logEvent("event", {{"thread", t}, {"index", i}});
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Read after the joins, when all 4 x 50 = 200 events are logged; interleaved writes would give
    // lines that do not parse.
    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), 200u);
    for (const auto& line : lines) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
}

} // namespace
} // namespace quarvel::platform
