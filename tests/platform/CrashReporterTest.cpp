/*
 * Checks that a crashing process leaves a readable report in its log file and still dies. Each
 * crash happens in the child that EXPECT_DEATH forks, where the reporter is also configured, so
 * the test process itself does not crash. The child writes into the fixture's folder, and the
 * parent reads the log there once the child is gone.
 */
#include "platform/foundation/CrashReporter.h"

#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <string>

namespace quarvel::platform {
namespace {

using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The child of a death test is a fork of this process, so it writes into this folder.
        GTEST_FLAG_SET(death_test_style, "fast");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  (std::string("quarvel-crash-") + info->name() + "-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise bring its old log
        // into this test.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::string crashLog() const {
        std::ifstream stream(dataDir / CrashReporter::logFileName);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dataDir;
};

TEST_F(CrashReporterTest, UncaughtExceptionIsReportedAndTheProcessStillDies) {
    EXPECT_DEATH(
        {
            if (CrashReporter::configure(dataDir)) {
                std::exit(0); // not configured: no death, so the expectation fails
            }
            try {
                throw std::runtime_error("division table is corrupt");
            } catch (...) {
                std::terminate();
            }
        },
        "division table is corrupt");
    // The eight characters after the T are the time as HH:MM:SS, matched as digits and colons.
    EXPECT_THAT(crashLog(),
                AllOf(ContainsRegex("=== crash at [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}Z ==="),
                      HasSubstr("reason: uncaught exception (std::terminate)\n"),
                      HasSubstr("exception: division table is corrupt\n")));
    // The abort that follows terminate is the same crash, not a second report.
    EXPECT_THAT(crashLog(), ::testing::Not(HasSubstr("SIGABRT")));
}

TEST_F(CrashReporterTest, TerminateWithoutExceptionSaysSo) {
    EXPECT_DEATH(
        {
            if (!CrashReporter::configure(dataDir)) {
                // configure() returns a value on failure. The child then skips the crash and
                // survives, which fails the expectation.
                std::terminate();
            }
        },
        "");
    // The empty pattern above accepts any output, so the log is what tells whether the report is
    // right.
    EXPECT_THAT(crashLog(), HasSubstr("exception: none active\n"));
}

TEST_F(CrashReporterTest, FatalSignalsAreReportedByName) {
    const struct {
        int signal;
        const char* reason;
    } cases[] = {
        {SIGSEGV, "reason: signal SIGSEGV"},
        {SIGABRT, "reason: signal SIGABRT"},
        {SIGFPE, "reason: signal SIGFPE"},
        {SIGBUS, "reason: signal SIGBUS"},
    };
    for (const auto& c : cases) {
        // Each case starts without a log, so a report from the previous signal cannot satisfy this
        // one.
        std::filesystem::remove(dataDir / CrashReporter::logFileName);
        EXPECT_DEATH(
            {
                if (!CrashReporter::configure(dataDir)) {
                    std::raise(c.signal);
                }
            },
            "");
        EXPECT_THAT(crashLog(), HasSubstr(c.reason)) << "signal " << c.signal;
    }
}

TEST_F(CrashReporterTest, UnwritableFolderIsAnErrorValue) {
    // The parent folder does not exist either, so the log cannot be opened. The call must return
    // the problem as text that names the file, not throw.
    const auto problem = CrashReporter::configure(dataDir / "missing" / "folder");
    ASSERT_TRUE(problem.has_value());
    EXPECT_THAT(*problem, HasSubstr("crash.log"));
}

} // namespace
} // namespace quarvel::platform
