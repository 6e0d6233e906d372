#include "SolutionWindow.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/InputEvent.h"
#include "platform/display/WindowBridge.h"
#include "platform/display/WindowSnapshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace quarvel;
using benchsupport::solutionWindow;

void solutionSnapshotEncode(benchmark::State& state) {
    const auto window = solutionWindow();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto text = display::windowSnapshotJson(*window, 1);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["snapshot_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(solutionSnapshotEncode)->Unit(benchmark::kMicrosecond);

// From the posted text of a tap to a published snapshot: parse, dispatch, encode, compare,
// publish. The HTTP transfer itself is left out.
void inputEventToSnapshot(benchmark::State& state) {
    std::shared_ptr<ui::Button> button;
    const auto window = solutionWindow(&button);
    display::DisplayServer server({0, {}, {}, {}, 1, 1u << 20, {}});
    display::WindowBridge bridge(server, {});
    const std::string body = R"({"type":"tap","id":)" + std::to_string(button->id()) + "}";
    for (auto _ : state) {
        auto event = display::parseInputEvent(body);
        bridge.handle(std::move(std::get<display::InputEvent>(event)));
        bridge.publishIfChanged();
    }
    state.counters["published"] = static_cast<double>(bridge.publishedVersion());
}
BENCHMARK(inputEventToSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace
