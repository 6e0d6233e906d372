#include "platform/display/WindowSnapshot.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/SceneRegistry.h"
#include "presentation/ShellServices.h"
#include "services/RemoteConfigManager.h"
#include "shell/AppDelegate.h"
#include "shell/CalcManager.h"
#include "shell/ShellScenes.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

using namespace quarvel;

// Resident memory of this process in KiB, from /proc (0 where there is none).
double residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6));
        }
    }
    return 0;
}

// A first start from an empty store to the first snapshot of the window: the shell's scenes,
// the launch sequence (configuration loaders, the 34 examples, the frame, onboarding and the
// consent alert) and the encoding of the window.
void shellStartupToFirstSnapshot(benchmark::State& state) {
    auto& loop = platform::RunLoop::main();
    loop.useVirtualClock();
    platform::Analytics::shared().setConsole([](std::string_view) {});
    services::RemoteConfigManager::shared().setConsole([](std::string_view) {});
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loop.reset();
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        shell::CalcManager::reloadShared();
        setCurrentAppKey(std::nullopt);
        ui::SceneRegistry::shared().removeAll();
        state.ResumeTiming();

        shell::registerScenes(ui::SceneRegistry::shared());
        const auto delegate = shell::AppDelegate::launch();
        loop.runUntilIdle();
        const auto text = display::windowSnapshotJson(*delegate->window(), 1);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());

        state.PauseTiming();
        shell::AppDelegate::setApplication(nullptr);
        state.ResumeTiming();
    }
    state.counters["snapshot_bytes"] = static_cast<double>(bytes);
    state.counters["resident_KiB"] = residentKiB();
    loop.reset();
}
BENCHMARK(shellStartupToFirstSnapshot)->Unit(benchmark::kMillisecond);

} // namespace
