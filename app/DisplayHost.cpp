#include "app/DisplayHost.h"

#include "app/DataFolder.h"
#include "app/DataFolderLock.h"
#include "platform/display/BrowserLauncher.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/WindowBridge.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/CrashReporter.h"
#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/RunLoop.h"
#include "shell/StoredValues.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <thread>

namespace quarvel::app {
namespace {

// SIGINT and SIGTERM stop the main loop from a thread of their own, so no handler has to be
// async-signal-safe. Made before any other thread starts, so all threads inherit the mask.
class StopOnSignals {
public:
    StopOnSignals() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        thread_ = std::thread([this] {
            int received = 0;
            sigwait(&signals_, &received);
            platform::RunLoop::main().stop();
        });
    }
    ~StopOnSignals() {
        // Wakes the waiting thread when the app ends for another reason.
        pthread_kill(thread_.native_handle(), SIGTERM);
        thread_.join();
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    sigset_t signals_{};
    std::thread thread_;
};

// How long a second start waits for the first one, which may still be repairing its store, to
// give the address of its window.
constexpr auto lockPatience = std::chrono::seconds(20);

int showRunningWindow(const RunningElsewhere& running, const AppOptions& options) {
    if (!running.pageUrl) {
        std::cerr << "quarvel: another Quarvel is starting with the data folder "
                  << options.dataDir.string() << "; try again in a moment\n";
        return 1;
    }
    std::cout << "Quarvel is already running with this data folder at " << *running.pageUrl
              << std::endl;
    if (options.openBrowser) {
        if (auto problem = display::openInBrowser(*running.pageUrl)) {
            std::cerr << "quarvel: " << *problem << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

int runWithDisplay(const AppOptions& options, const std::function<void()>& buildWindow) {
    const auto dataFolder = preparePrivateDataFolder(options.dataDir);
    if (dataFolder.problem) {
        std::cerr << "quarvel: " << *dataFolder.problem << "\n";
        return 1;
    }
    // Only one start writes the folder: a later one opens the first one's window instead.
    auto taken = DataFolderLock::take(options.dataDir, lockPatience);
    if (const auto* running = std::get_if<RunningElsewhere>(&taken)) {
        return showRunningWindow(*running, options);
    }
    const auto& lock = std::get<DataFolderLock>(taken);
    for (const auto& moved : dataFolder.setAside) {
        std::cerr << "quarvel: " << platform::setAsideLine(moved) << "\n";
    }
    if (lock.setAside()) {
        std::cerr << "quarvel: " << platform::setAsideLine(*lock.setAside()) << "\n";
    }
    if (auto problem = platform::CrashReporter::configure(options.dataDir)) {
        std::cerr << "quarvel: crash reports are off: " << *problem << "\n";
    }
    // The store says on the terminal itself what went wrong (once), and the window tells of a
    // damaged one, one of a newer version or one that cannot be written.
    static_cast<void>(platform::KeyValueStore::configureStandard(
        options.dataDir, shell::storedValueShapes(),
        {.readOnly = dataFolder.storeOnlyRead, .beforeRepairStep = {}}));
    platform::Analytics::shared().configure(options.dataDir);
    if (options.language) {
        platform::Strings::shared().setLanguage(*options.language);
    }

    const StopOnSignals stopOnSignals;
    display::DisplayConfig config;
    config.port = options.port;
    config.webRoot = platform::Resources::shared().root() / ".." / "web";
    config.resourcesRoot = platform::Resources::shared().root();
    config.appIcon = "pq_appIcon";
    display::DisplayServer server(std::move(config));
    const auto started = server.start();
    if (const auto* failure = std::get_if<display::StartError>(&started)) {
        std::cerr << "quarvel: " << failure->message << "\n";
        return 1;
    }
    std::cout << "Quarvel is running at " << server.pageUrl() << std::endl;
    std::get<DataFolderLock>(taken).publish(server.pageUrl());
    if (options.openBrowser) {
        if (auto problem = display::openInBrowser(server.pageUrl())) {
            std::cerr << "quarvel: " << *problem << "\n";
        }
    }
    display::WindowBridge bridge(server, {.followBrowserLanguage = !options.language});
    platform::RunLoop::main().async(buildWindow);
    platform::RunLoop::main().run();
    server.stop();
    // What the disk refused while running is tried once more; what still fails is lost now.
    auto& store = platform::KeyValueStore::standard();
    if (const auto waiting = store.unsavedCount(); waiting > 0 && !store.saveUnsaved()) {
        const auto failure = store.saveFailure();
        std::cerr << "quarvel: the last changes of " << waiting
                  << " saved values could not be saved ("
                  << (failure ? failure->reason : std::string("the disk refused them"))
                  << ") and are lost\n";
    }
    std::cout << "Quarvel stopped." << std::endl;
    return 0;
}

} // namespace quarvel::app
