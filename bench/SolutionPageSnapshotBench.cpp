// The window snapshot after a Calculate: the shell's frame of toolbar and tabs with the solution
// page showing 40 steps (titles, LaTeX formulas, messages) and a chart row.
#include "core/AppKey.h"
#include "platform/display/WindowSnapshot.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/ToolbarController.h"
#include "platform/ui/Window.h"
#include "presentation/Palette.h"
#include "presentation/ShellServices.h"
#include "presentation/SolutionHandOver.h"
#include "presentation/SolutionViewController.h"
#include "presentation/charts/ChartData.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace quarvel;

// Picked in rotation by fortySteps, which takes the index modulo the array size, so a formula can
// be added if the count in the type is raised too.
constexpr std::array<const char*, 6> kFormulas = {
    "\\frac{3}{4} + \\frac{1}{6} = \\frac{9}{12} + \\frac{2}{12} = "
    "\\color{#ff3b30}{\\frac{11}{12}}",
    "\\begin{eqalign}&1.0x^2 + -1.0x + -6.0 = Ax^2 + Bx + C \\\\& A = 1.0 \\quad B = -1.0 \\quad "
    "C = -6.0 \\end{eqalign}",
    "1.0x^2 + 5.0x + 6.0 = (1x + 2)(1x + 3) ",
    "P(X \\leq 3) = \\sum_{k=0}^{3} \\binom{10}{k} \\cdot 0.5^k \\cdot 0.5^{10-k} \\approx "
    "0.171875",
    "II) \\sin(30^\\circ) = 0.5 \\quad III) \\cos(60^\\circ) = 0.5",
    "y = 0x + \\color{#5774f7}{(2.5 - -1)} \\cdot \\left(\\frac{1}{2}\\right)^{2}",
};

SolutionSteps fortySteps() {
    SolutionSteps steps;
    for (int i = 0; i < 40; ++i) {
        const std::string title = "Step " + std::to_string(i + 1) + "    Calculate";
        // True for i = 6, 13, 20, 27 and 34: five steps carry a message and the other 35 a
        // formula.
        if (i % 7 == 6) {
            steps.push_back({{"title", title}, {"messageString", "There is no solution in ℝ."}});
            continue;
        }
        // Every fifth title gets the #bold suffix, except at i = 20, which the message branch has
        // already taken.
        steps.push_back(
            {{"title", i % 5 == 0 ? title + "#bold" : title},
             {"latexString", kFormulas[static_cast<std::size_t>(i) % kFormulas.size()]}});
    }
    return steps;
}

ChartRows oneChart() {
    auto chart = std::make_shared<LineChartData>();
    chart->frameRatio = 1.5;
    chart->chartTitle = "f(x) = 2x + 1";
    chart->dataName = "f(x)";
    chart->chartColorHexCode = "#5774f7";
    // Both end points and both marked points lie on 2x + 1: for example 2 * (-2) + 1 = -3 and 2 *
    // (-0.5) + 1 = 0.
    chart->startPoint = {-2, -3};
    chart->endPoint = {2, 5};
    chart->markedPoints = {{0, 1}, {-0.5, 0}};
    chart->axisLimit = 6;
    return {{chart}};
}

void solutionPageSnapshot(benchmark::State& state) {
    auto& loop = platform::RunLoop::main();
    loop.useVirtualClock();
    // The loop and the screen are shared by the whole process, so work and state left by an
    // earlier benchmark are cleared before the window is built.
    loop.reset();
    ui::Screen::main().reset();
    setCurrentAppKey(AppKey::FX);
    applyThemePalette(AppKey::FX);
    // The zero-based position of the SolutionViewController in the list below; the two must change
    // together.
    setSolutionTabIndex(2);
    auto calculator = std::make_shared<ui::ViewController>();
    auto tabs = std::make_shared<ui::TabsController>(
        std::vector<std::shared_ptr<ui::ViewController>>{
            std::make_shared<ui::ViewController>(), calculator,
            std::make_shared<SolutionViewController>()},
        1);
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(std::make_shared<ui::ToolbarController>(tabs));
    window->makeKeyAndVisible();
    // Lets the work queued by showing the window finish before the solution is handed over.
    loop.runUntilIdle();
    showSolution(*calculator, fortySteps(), oneChart(), "", std::nullopt, 100);
    // Runs what the handover queued, so the timed loop encodes a settled page and measures only
    // the snapshot.
    loop.runUntilIdle();

    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto text = display::windowSnapshotJson(*window, 1);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["snapshot_bytes"] = static_cast<double>(bytes);

    // The window is released first, then the process-wide key, tab index, loop and screen are set
    // back so that later benchmarks do not inherit them.
    window.reset();
    setCurrentAppKey(std::nullopt);
    setSolutionTabIndex(1);
    loop.reset();
    ui::Screen::main().reset();
}
BENCHMARK(solutionPageSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace
