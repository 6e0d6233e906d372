#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quarvel::platform {

// Writes a short report to <dataDir>/crash.log when the process dies from an uncaught exception
// (std::terminate) or from SIGSEGV, SIGABRT, SIGFPE or SIGBUS, then lets it die as it would have.
// The signal path only uses async-signal-safe calls on a file opened in advance.
class CrashReporter {
public:
    // Call once at start-up, before other threads exist. Returns the problem when crash.log cannot
    // be opened (nothing is installed then). A second call redirects reports to the new folder.
    static std::optional<std::string> configure(const std::filesystem::path& dataDir);

    static constexpr const char* logFileName = "crash.log";
};

} // namespace quarvel::platform
