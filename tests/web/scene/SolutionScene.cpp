// The solution screen for the browser tests and benchmarks: a calculator page whose buttons hand
// solutions of several sizes to the solution page, inside the shell's frame of toolbar and tabs.
#include "SceneViews.h"
#include "SolutionSample.h"
#include "core/AppKey.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/ToolbarController.h"
#include "presentation/Palette.h"
#include "presentation/ShellServices.h"
#include "presentation/SolutionHandOver.h"
#include "presentation/SolutionViewController.h"

#include <memory>

namespace {

using namespace quarvel;
using testscene::makeButton;
using testscene::makeCharts;
using testscene::makeShortSteps;
using testscene::makeStack;
using testscene::makeSteps;

// Stands in for a calculator: each button generates a solution of a fixed size and passes it to
// showSolution, with this page as the origin. The steps are built at the press, not when the page
// loads.
class CalculatorPage : public ui::ViewController {
protected:
    void loadView() override {
        auto stack = makeStack(ui::Axis::Vertical, 8);
        setView(stack);
        struct Size {
            const char* title;
            const char* identifier;
            int steps;
            int charts;
        };
        // In makeSteps every seventh row is a message instead of a formula, so 8 steps contain one
        // such row and 40 contain five. A chart count of 0 yields an empty chart list.
        for (const Size size : {Size{"Calculate", "calculateButton", 8, 1},
                                Size{"Calculate 40", "calculate40Button", 40, 1},
                                Size{"Calculate 30", "calculate30Button", 30, 0}}) {
            stack->addArrangedSubview(makeButton(
                size.title,
                [this, size] {
                    showSolution(*this, makeSteps(size.steps, ++calculations_),
                                 makeCharts(size.charts), "", std::nullopt, 100);
                },
                size.identifier));
        }
        stack->addArrangedSubview(makeButton(
            "Calculate short",
            [this] {
                // Of these 40 rows, 10 have a title and formula, 20 are untitled long sums and 10
                // are empty.
                showSolution(*this, makeShortSteps(40, ++calculations_), makeCharts(0), "",
                             std::nullopt, 100);
            },
            "calculateShortButton"));
    }

private:
    // Shared by all the buttons and raised before use, so the first press is calculation 1 and the
    // next is 2, whichever button is pressed. This keeps formulas different between solutions.
    int calculations_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    return testscene::runScene(argc, argv, [] {
        setCurrentAppKey(AppKey::FX);
        applyThemePalette(AppKey::FX);
        // Must equal the position of SolutionViewController in the list below: 0 is an empty page,
        // 1 the calculator and 2 the solution page.
        setSolutionTabIndex(2);
        auto tabs = std::make_shared<ui::TabsController>(
            std::vector<std::shared_ptr<ui::ViewController>>{
                std::make_shared<ui::ViewController>(), std::make_shared<CalculatorPage>(),
                std::make_shared<SolutionViewController>()},
            1);
        return std::make_shared<ui::ToolbarController>(tabs);
    });
}
