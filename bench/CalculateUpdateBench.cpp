// Calculate through to the window update's bytes, in the app's own window: the shell with the
// binomial distribution open (k = 1, p varied, n = 30: 77 rows and two charts), a tap on
// "calculate" as the page posts it, the main-loop turn and the update published for the page.
#include "app/Scenes.h"
#include "calculators/frame/CalculatorScreen.h"
#include "calculators/probability/BDCalculateViewController.h"
#include "core/AppKey.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/InputEvent.h"
#include "platform/display/WindowBridge.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Screen.h"
#include "presentation/ShellServices.h"
#include "services/RemoteConfigManager.h"
#include "shell/AppDelegate.h"
#include "shell/CalcManager.h"
#include "shell/MainFrame.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace quarvel;
using BD = BDCalculateViewController;

// A returning user's app on a phone-sized page, with the binomial distribution's screen open in
// the mode of "exactly k hits" and its inputs typed.
class BinomialApp {
public:
    BinomialApp() : server_({0, {}, {}, {}, 1, 1u << 20, {}}) {
        auto& loop = platform::RunLoop::main();
        loop.useVirtualClock();
        loop.reset();
        platform::Analytics::shared().setConsole([](std::string_view) {});
        services::RemoteConfigManager::shared().setConsole([](std::string_view) {});
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        auto& store = platform::KeyValueStore::standard();
        store.set("isOnboardingFinished", platform::PropertyValue(true));
        store.set("isDsgvoAccepted", platform::PropertyValue(true));
        shell::CalcManager::reloadShared();
        ui::Screen::main().setSize({390, 844});
        ui::SceneRegistry::shared().removeAll();
        app::registerScenes(ui::SceneRegistry::shared());
        delegate_ = shell::AppDelegate::launch();
        bridge_ =
            std::make_unique<display::WindowBridge>(server_, display::WindowBridge::Options{});
        loop.runUntilIdle();
        setCurrentAppKey(AppKey::BD);
        delegate_->openCalculator(AppKey::BD);
        loop.runUntilIdle();
        const auto frame = shell::MainFrame::of(delegate_->window());
        screen_ =
            std::dynamic_pointer_cast<frame::CalculatorScreen>(frame.tabs->viewControllers()[1]);
        if (screen_) {
            window().selectSegment(screen_->segmentedControl()->id(), 1);
            screen_->field(BD::kK)->setText("1");
            screen_->field(BD::kN)->setText("30");
        }
        loop.runUntilIdle();
    }
    ~BinomialApp() {
        bridge_.reset();
        shell::AppDelegate::setApplication(nullptr);
        delegate_.reset();
        setCurrentAppKey(std::nullopt);
        platform::RunLoop::main().reset();
        ui::Screen::main().reset();
    }
    BinomialApp(const BinomialApp&) = delete;
    BinomialApp& operator=(const BinomialApp&) = delete;

    bool ready() const { return screen_ != nullptr; }
    ui::Window& window() const { return *delegate_->window(); }
    // Back on the input tab with a new p, so that every Calculate brings a new solution.
    void prepare(int run) {
        const auto frame = shell::MainFrame::of(delegate_->window());
        frame.tabs->select(1);
        screen_->field(BD::kP)->setText("0." + std::to_string(41 + run % 19));
        platform::RunLoop::main().runUntilIdle();
    }
    // A page's post as the server hands it over: a main-loop task, answered by the turn's update.
    void post(const std::string& body) {
        auto batch = std::get<display::EventBatch>(display::parseEventBatch(body));
        auto& loop = platform::RunLoop::main();
        loop.async(
            [this, batch = std::move(batch)]() mutable { bridge_->handle(std::move(batch)); });
        loop.runUntilIdle();
    }
    std::string calculateTap(int number) const {
        return R"({"page":"bench","first":)" + std::to_string(number) +
               R"(,"events":[{"type":"tap","id":)" +
               std::to_string(screen_->calculateButton()->id()) + "}]}";
    }
    const display::DisplayServer& server() const { return server_; }

private:
    display::DisplayServer server_;
    std::shared_ptr<shell::AppDelegate> delegate_;
    std::unique_ptr<display::WindowBridge> bridge_;
    std::shared_ptr<frame::CalculatorScreen> screen_;
};

// Tap on "calculate" -> the update for the page is published: the model, the solution page's
// rows, labels and charts, and the window's update.
void binomialCalculateToUpdate(benchmark::State& state) {
    BinomialApp app;
    if (!app.ready()) {
        state.SkipWithError("no binomial screen");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.prepare(run);
        ++run;
        const auto body = app.calculateTap(run);
        state.ResumeTiming();
        app.post(body);
    }
    state.counters["window_bytes"] = static_cast<double>(app.server().snapshot().size());
}
BENCHMARK(binomialCalculateToUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The share of every turn: a page's event that changes nothing on screen, answered by an update
// of the same window (the solution shown).
void binomialWindowUnchangedTurn(benchmark::State& state) {
    BinomialApp app;
    if (!app.ready()) {
        state.SkipWithError("no binomial screen");
        return;
    }
    app.prepare(0);
    app.post(app.calculateTap(1));
    int number = 1;
    for (auto _ : state) {
        ++number;
        app.post(R"({"page":"bench","first":)" + std::to_string(number) +
                 R"(,"events":[{"type":"appearance","dark":false}]})");
    }
}
BENCHMARK(binomialWindowUnchangedTurn)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
