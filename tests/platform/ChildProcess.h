#pragma once

// Runs a check in a child process: for what a test cannot undo in its own (another user), and
// for what may hang (a bounded alarm ends it).

#include <array>
#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quarvel::platform {

// Runs `check` in a child process and gives what it reports, or how the child ended. A child
// still running after `seconds` is ended by an alarm, which the report tells.
inline std::string inChild(const std::function<std::string()>& check, unsigned seconds = 60) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::alarm(seconds);
        const auto report = check();
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string report;
    std::array<char, 256> buffer{};
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0) {
        report.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        report += " (the child hung, and was ended after " + std::to_string(seconds) + " s)";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        report += " (the child ended with status " + std::to_string(status) + ")";
    }
    return report;
}

} // namespace quarvel::platform
