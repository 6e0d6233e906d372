#include "platform/display/BrowserLauncher.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace quarvel::display {
namespace {

bool spawn(const std::string& program, const std::string& url) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                               nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    // Some openers stay until the browser closes: reap the child on a thread of its own so the
    // app neither waits for it nor leaves a zombie.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

} // namespace

std::optional<std::string> openInBrowser(const std::string& url) {
    std::vector<std::string> programs;
    if (const char* browser = std::getenv("BROWSER"); browser && *browser) {
        programs.emplace_back(browser);
    }
    programs.emplace_back("xdg-open");
    programs.emplace_back("sensible-browser");
    for (const auto& program : programs) {
        if (spawn(program, url)) {
            return std::nullopt;
        }
    }
    return "no browser could be started; open the address by hand";
}

} // namespace quarvel::display
