// Two starts of the program: the second on the same data folder opens the first one's window
// instead of writing the folder too, also when both start at once on a damaged store; a port in
// use is refused.

#include "app/DataFolderLock.h"
#include "tests/platform/PropertyTestSupport.h"

#include <array>
#include <csignal>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Each test launches the real binary in child processes and judges it by what it prints and how it
// exits. A Program owns one child and the read end of a pipe carrying its output; waitFor gathers
// that text until a pattern appears, and firstMatch cuts an address or port out of it. The first
// test needs the first start's address before it launches the next, while the second lets two
// starts race. Folders are declared ahead of the programs using them, so each child is stopped
// before its folder object is destroyed.
extern char** environ;

namespace quarvel::app {
namespace {

using ::testing::HasSubstr;

// One run of the program with its output.
class Program {
public:
    // If no pipe can be made, both members stay -1: poll ignores a negative descriptor, so waitFor
    // times out with empty text.
    explicit Program(std::vector<std::string> arguments) {
        int ends[2];
        if (::pipe(ends) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Stdout and stderr share the pipe, so waitFor finds a message on either.
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        arguments.insert(arguments.begin(), QUARVEL_BINARY);
        // These pointers lead into the strings of `arguments`, which must not change until the
        // spawn; the null pointer marks the end of the list.
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, QUARVEL_BINARY, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        // The parent must close its write end too, or read would never report the end of output
        // after the child exits.
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        out_ = ends[0];
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        stop();
        ::close(out_);
    }

    // Reads the output until it matches `pattern` or the program ends (or 30 s pass).
    std::string waitFor(const std::regex& pattern) {
        // Text from earlier calls is kept, so a pattern that already matches returns at once
        // without reading.
        for (int waited = 0; waited < 300 && !std::regex_search(output_, pattern); ++waited) {
            pollfd ready{out_, POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0) {
                std::array<char, 4096> buffer{};
                const auto got = ::read(out_, buffer.data(), buffer.size());
                if (got <= 0) {
                    break;
                }
                output_.append(buffer.data(), static_cast<std::size_t>(got));
            }
        }
        return output_;
    }
    // The exit code, once it ended by itself.
    std::optional<int> exitCode() {
        int status = 0;
        // Blocks until the child ends. Forgetting the reaped id keeps stop() from signalling a
        // process that may have got the same number since.
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
        }
        return std::nullopt;
    }
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

// Group 1 is the whole address with its token, group 2 the port alone.
const std::regex running(R"(Quarvel is running at (http://127\.0\.0\.1:(\d+)/\?token=[0-9a-f]+))");
const std::regex already(R"(already running with this data folder at (http://\S+))");
const std::regex ended(R"(cannot listen on)");

std::vector<std::string> startArguments(const std::filesystem::path& folder,
                                        const std::string& port = "0") {
    return {"--no-browser", "--port", port, "--data-dir", folder.string()};
}

std::string firstMatch(const std::string& text, const std::regex& pattern, std::size_t group = 1) {
    std::smatch found;
    return std::regex_search(text, found, pattern) ? found[group].str() : "";
}

TEST(SecondStart, TheSecondStartOnAFolderShowsTheFirstsWindow) {
    const platform::ScratchFolder folder;
    Program first(startArguments(folder.path()));
    const auto url = firstMatch(first.waitFor(running), running);
    ASSERT_FALSE(url.empty()) << first.waitFor(running);

    Program second(startArguments(folder.path()));
    EXPECT_EQ(firstMatch(second.waitFor(already), already), url);
    EXPECT_EQ(second.exitCode(), 0);

    // Another folder on the first one's port: refused, never a second listener on it.
    const platform::ScratchFolder other;
    // The first start's real port, taken from output already gathered.
    Program third(startArguments(other.path(), firstMatch(first.waitFor(running), running, 2)));
    const auto refused = third.waitFor(ended);
    EXPECT_THAT(refused, HasSubstr("(is another Quarvel running? try --port 0)"));
    EXPECT_EQ(third.exitCode(), 1);
}

TEST(SecondStart, TwoStartsAtOnceOnADamagedStoreRepairItOnce) {
    const platform::ScratchFolder folder;
    // The temporary stream closes at the end of this statement, so the damaged bytes are written
    // before either start.
    std::ofstream(folder.path() / "store.sqlite", std::ios::binary) << std::string(8192, 'Z');
    Program one(startArguments(folder.path()));
    Program two(startArguments(folder.path()));
    // Matches both messages, as either start may win the race; the joined outputs must then
    // contain one of each.
    const std::regex either(R"(running (with this data folder )?at )");
    const auto outputs = one.waitFor(either) + "\n" + two.waitFor(either);
    EXPECT_EQ(std::regex_search(outputs, running), true) << outputs;
    EXPECT_EQ(std::regex_search(outputs, already), true) << outputs;
    std::size_t copies = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
        copies += item.path().filename().string().starts_with("store.sqlite.corrupt-") ? 1u : 0u;
    }
    EXPECT_EQ(copies, 1u);
}

} // namespace
} // namespace quarvel::app
