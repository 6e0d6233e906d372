/*
 * Moves a finished calculation into the solution page and selects its tab, and blanks a screen
 * while no calculator is chosen. The hand-over checks everything it needs before changing
 * anything, so an early return leaves the old solution intact.
 */
#include "presentation/SolutionHandOver.h"

#include "platform/ui/TabsController.h"
#include "presentation/ShellServices.h"
#include "presentation/SolutionViewController.h"

namespace quarvel {

void showSolution(ui::ViewController& caller, std::optional<SolutionSteps> steps,
                  ChartRows chartSteps, std::string manualImageName,
                  std::optional<std::map<int, double>> configuredRowHeight, double rowHeight) {
    const auto tabs = caller.tabsController();
    if (!tabs) {
        return;
    }
    const std::size_t index = solutionTabIndex();
    const auto& pages = tabs->viewControllers();
    if (index >= pages.size() || !steps) {
        return;
    }
    const auto solution = std::dynamic_pointer_cast<SolutionViewController>(pages[index]);
    if (!solution) {
        return;
    }
    const auto& table = solution->tableView();
    // A solution page that comes on screen now reloads its table as it appears; a second load
    // before would build every row twice.
    const bool appears =
        tabs->selectedIndex() != index && tabs->isOnScreen() && tabs->isViewLoaded();
    // The steps go in before the reload so that it sees the new ones. If the page is already
    // selected, nothing else here would refresh it, hence the explicit reload.
    solution->setSolutionSteps(std::move(*steps));
    if (!appears) {
        table->reloadData();
    }
    solution->setChartSteps(std::move(chartSteps));
    solution->setManualImageName(std::move(manualImageName));
    solution->setConfiguredRowHeight(std::move(configuredRowHeight));
    table->setRowHeight(rowHeight);
    // Row 0 exists only when there are steps to show; scrolling to it drops the position left from
    // the previous solution.
    if (table->numberOfRows(0) > 0) {
        table->scrollToRow({0, 0}, ui::ScrollPosition::Top);
    }
    tabs->select(index);
}

// Only ever hides: once a calculator is chosen, a call returns without showing the subviews again.
void hideContentWithoutCalculator(ui::ViewController& screen) {
    if (currentAppKey()) {
        return;
    }
    for (const auto& subview : screen.view()->subviews()) {
        if (subview->kind() != ui::ViewKind::ImageView) {
            subview->setHidden(true);
        }
    }
}

} // namespace quarvel
