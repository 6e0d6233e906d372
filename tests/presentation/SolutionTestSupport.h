/*
 * Builds sample steps and charts and a small running shell for the solution page tests. The
 * fixture first sets the global app key, tab index and hooks, then nests the pages in tabs,
 * toolbar and window; a test then calls hand() to send a calculation from the calculator page to
 * the solution page. Teardown puts the globals back, since they outlive the fixture.
 */
#pragma once

#include "PresentationTestSupport.h"
#include "core/AppKey.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/ToolbarController.h"
#include "platform/ui/Window.h"
#include "presentation/ShellServices.h"
#include "presentation/SolutionHandOver.h"
#include "presentation/SolutionViewController.h"
#include "presentation/charts/ChartData.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::testsupport {

// Titles count from 1 but formulas from 0: makeSteps(2) gives "Step 1    Add" with "x = 0" and
// "Step 2    Add" with "x = 1". A count of 0 gives an empty list.
inline SolutionSteps makeSteps(int count) {
    SolutionSteps steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back({{"title", "Step " + std::to_string(i + 1) + "    Add"},
                         {"latexString", "x = " + std::to_string(i)}});
    }
    return steps;
}

// Puts one chart in each row, so the count is the number of rows as well as of charts.
inline ChartRows makeCharts(int count, double frameRatio = 2.0) {
    ChartRows rows;
    for (int i = 0; i < count; ++i) {
        auto chart = std::make_shared<LineChartData>();
        chart->frameRatio = frameRatio;
        chart->startPoint = {0, 0};
        chart->endPoint = {1, 1};
        chart->axisLimit = 2;
        rows.push_back({chart});
    }
    return rows;
}

// The shell's frame in small: a toolbar around the tab container of selection, calculator and
// solution pages, in a visible key window, with the function calculator chosen.
class SolutionFrameFixture : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        setCurrentAppKey(AppKey::FX);
        // Must match the place of the solution page in the tab list below, which is the third
        // entry, index 2.
        setSolutionTabIndex(2);
        // The hook reads the member when it is called, so a test can fill videoLinks after setup.
        installShellHooks({[this](AppKey) { return videoLinks; }, {}, {}});
        calculator = std::make_shared<ui::ViewController>();
        solution = std::make_shared<SolutionViewController>();
        tabs = std::make_shared<ui::TabsController>(
            std::vector<std::shared_ptr<ui::ViewController>>{std::make_shared<ui::ViewController>(),
                                                             calculator, solution},
            1);
        toolbar = std::make_shared<ui::ToolbarController>(tabs);
        window = std::make_shared<ui::Window>();
        window->setRootViewController(toolbar);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }
    void TearDown() override {
        window.reset();
        installShellHooks({});
        setCurrentAppKey(std::nullopt);
        setSolutionTabIndex(1);
        PresentationFixture::TearDown();
    }

    // A calculation of that many steps and chart rows, handed over from the calculator page.
    void hand(int steps, int charts, std::optional<std::map<int, double>> heights = std::nullopt,
              std::string manual = "") {
        showSolution(*calculator, makeSteps(steps), makeCharts(charts), std::move(manual),
                     std::move(heights), 100);
        // Lets the work queued by the hand-over finish, so tests start from a settled page.
        loop().runUntilIdle();
    }

    std::vector<std::string> videoLinks;
    std::shared_ptr<ui::ViewController> calculator;
    std::shared_ptr<SolutionViewController> solution;
    std::shared_ptr<ui::TabsController> tabs;
    std::shared_ptr<ui::ToolbarController> toolbar;
    std::shared_ptr<ui::Window> window;
};

} // namespace quarvel::testsupport
