#include "app/AppOptions.h"
#include "platform/display/BrowserLauncher.h"
#include "platform/display/DisplayServer.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/CrashReporter.h"
#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/RunLoop.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace quarvel;

std::optional<std::string> environment(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

// SIGINT and SIGTERM stop the main loop from a thread of their own, so no handler has to be
// async-signal-safe. Must run before any other thread starts, so all threads inherit the mask.
std::jthread stopOnSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return std::jthread([signals] {
        int received = 0;
        sigwait(&signals, &received);
        platform::RunLoop::main().stop();
    });
}

int runApp(const app::AppOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) {
        std::cerr << "quarvel: cannot create the data folder " << options.dataDir << ": "
                  << error.message() << "\n";
        return 1;
    }
    if (auto problem = platform::CrashReporter::configure(options.dataDir)) {
        std::cerr << "quarvel: crash reports are off: " << *problem << "\n";
    }
    if (auto opened = platform::KeyValueStore::configureStandard(options.dataDir); !opened) {
        std::cerr << "quarvel: settings and history are kept in memory only: "
                  << opened.error().message << "\n";
    } else if (auto problem = platform::KeyValueStore::standard().openingProblem()) {
        std::cerr << "quarvel: " << problem->message << "\n";
    }
    platform::Analytics::shared().configure(options.dataDir);
    if (options.language) {
        platform::Strings::shared().setLanguage(*options.language);
    }

    auto signalThread = stopOnSignals();
    display::DisplayServer server({options.port,
                                   {},
                                   platform::Resources::shared().root() / ".." / "web",
                                   platform::Resources::shared().root(),
                                   4,
                                   48u * 1024u * 1024u});
    const auto started = server.start();
    if (const auto* failure = std::get_if<display::StartError>(&started)) {
        std::cerr << "quarvel: " << failure->message << "\n";
        return 1;
    }
    std::cout << "Quarvel is running at " << server.pageUrl() << std::endl;
    if (options.openBrowser) {
        if (auto problem = display::openInBrowser(server.pageUrl())) {
            std::cerr << "quarvel: " << *problem << "\n";
        }
    }
    platform::RunLoop::main().run();
    server.stop();
    std::cout << "Quarvel stopped." << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed =
        app::parseAppOptions(args, environment("XDG_DATA_HOME"), environment("HOME"));
    if (const auto* error = std::get_if<app::OptionError>(&parsed)) {
        std::cerr << "quarvel: " << error->message << "\n\n" << app::usageText();
        return 2;
    }
    const auto& options = std::get<app::AppOptions>(parsed);
    if (options.showHelp) {
        std::cout << app::usageText();
        return 0;
    }
    return runApp(options);
}
