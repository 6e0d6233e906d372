/*
 * Times how long a window takes to become a JSON snapshot, and how long a tap's text takes to go
 * through the bridge. The two snapshot benchmarks share encodeEach and differ only in the window
 * they hand it. The page benchmark also sets process-wide state (main loop, screen, app key,
 * solution tab), so its setup and its clean-up belong together. The tap benchmark keeps one
 * window, server and bridge for all its iterations.
 */
#include "SolutionWindow.h"
#include "core/AppKey.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/InputEvent.h"
#include "platform/display/WindowBridge.h"
#include "platform/display/WindowSnapshot.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/ToolbarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "presentation/Palette.h"
#include "presentation/ShellServices.h"
#include "presentation/SolutionHandOver.h"
#include "presentation/SolutionViewController.h"
#include "tests/web/scene/SolutionSample.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quarvel;
using benchsupport::solutionWindow;

// Encodes the same unchanged window in each iteration with the fixed number 1, so the runs are
// comparable. The size of the last text is reported next to the time, which shows whether a slower
// run simply had more to write.
void encodeEach(benchmark::State& state, const ui::Window& window) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto text = display::windowSnapshotJson(window, 1);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["snapshot_bytes"] = static_cast<double>(bytes);
}

void solutionSnapshotEncode(benchmark::State& state) {
    // The pointer returned by solutionWindow lives until this whole statement ends, so the window
    // stays valid throughout the loop.
    encodeEach(state, *solutionWindow());
}
BENCHMARK(solutionSnapshotEncode)->Unit(benchmark::kMicrosecond);

// The window after a Calculate: the shell's frame of toolbar and tabs with the solution page
// showing 40 steps (titles, formulas, messages) and a chart row.
void solutionPageSnapshot(benchmark::State& state) {
    // Loop and screen are shared by the whole process, so they are reset before anything is built
    // on them.
    auto& loop = platform::RunLoop::main();
    loop.useVirtualClock();
    loop.reset();
    ui::Screen::main().reset();
    setCurrentAppKey(AppKey::FX);
    applyThemePalette(AppKey::FX);
    setSolutionTabIndex(2);
    auto calculator = std::make_shared<ui::ViewController>();
    // The order matters: the calculator sits at index 1, the tab selected at the start, and the
    // solution page at index 2, the number given to setSolutionTabIndex above.
    auto tabs = std::make_shared<ui::TabsController>(
        std::vector<std::shared_ptr<ui::ViewController>>{
            std::make_shared<ui::ViewController>(), calculator,
            std::make_shared<SolutionViewController>()},
        1);
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(std::make_shared<ui::ToolbarController>(tabs));
    window->makeKeyAndVisible();
    // Runs what building the window has queued before the solution is handed over. The second run
    // below does the same for the hand-over, so the timed loop encodes a settled window.
    loop.runUntilIdle();
    showSolution(*calculator, testscene::makeSteps(40, 1), testscene::makeCharts(1), "",
                 std::nullopt, 100);
    loop.runUntilIdle();

    encodeEach(state, *window);

    // Drops this reference to the window before the loop and the screen are reset, and sets the
    // shared state again for benchmarks that follow in the same process.
    window.reset();
    setCurrentAppKey(std::nullopt);
    setSolutionTabIndex(1);
    loop.reset();
    ui::Screen::main().reset();
}
BENCHMARK(solutionPageSnapshot)->Unit(benchmark::kMicrosecond);

// From the posted text of a tap to a published snapshot: parse, dispatch, encode, compare,
// publish. The HTTP transfer itself is left out.
void inputEventToSnapshot(benchmark::State& state) {
    std::shared_ptr<ui::Button> button;
    const auto window = solutionWindow(&button);
    // start() is not called on this server, so publishing is timed with no page connected.
    display::DisplayServer server({0, {}, {}, {}, 1, 1u << 20, {}});
    display::WindowBridge bridge(server, {});
    // Built once from the button's real id; an id of 17 would give {"type":"tap","id":17}.
    const std::string body = R"({"type":"tap","id":)" + std::to_string(button->id()) + "}";
    for (auto _ : state) {
        auto event = display::parseInputEvent(body);
        // std::get throws if parsing gave anything but an event, so a body that no longer parses
        // cannot be timed as if it were a tap.
        bridge.handle(std::move(std::get<display::InputEvent>(event)));
        bridge.publishIfChanged();
    }
    // Read once after the loop, so it covers all iterations of the run. Compared with the
    // iteration count, it shows how often a tap led to a new snapshot.
    state.counters["published"] = static_cast<double>(bridge.publishedVersion());
}
BENCHMARK(inputEventToSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace
