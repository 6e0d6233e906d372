/*
 * Sets up the tabs in the frame's colours and decides which palette that frame uses. While the
 * selection grid is selected, framePalette yields the neutral palette, otherwise the current one.
 * colorTabBar and colorTabItems both take their colours from it, so bar and titles stay matched.
 * prepare makes the controller its own delegate, and tabsControllerDidSelect then asks for the
 * theme colours again, since another page may mean another palette.
 */
#include "shell/AppPageTabBarController.h"

#include "presentation/Colors.h"
#include "presentation/ScreenUtilities.h"
#include "presentation/SolutionHandOver.h"
#include "shell/MainFrame.h"

namespace quarvel::shell {

AppPageTabBarController::AppPageTabBarController(
    std::vector<std::shared_ptr<ui::ViewController>> pages, std::size_t selectedIndex)
    : ui::TabsController(std::move(pages), selectedIndex) {}

void AppPageTabBarController::prepare() {
    ui::TabsController::prepare();
    applyPageBackground();
    // shared_from_this needs a shared_ptr that already owns this controller, so prepare must not
    // be called from the constructor.
    setDelegate(std::dynamic_pointer_cast<ui::TabsControllerDelegate>(shared_from_this()));
    setTabBarAlignment(ui::TabBarAlignment::Top);
    tabBar().setDividerColor(std::nullopt);
    colorTabBar();
}

void AppPageTabBarController::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::TabsController::traitCollectionDidChange(previous);
    // The bars are painted again by the window's drawer, which holds the tabs.
    applyPageBackground();
}

// The light blue-grey is kept for the light appearance only: in the dark one the steps and labels
// turn white and would not be readable on it.
void AppPageTabBarController::applyPageBackground() {
    if (traitCollection().isDark()) {
        view()->setBackgroundColor(
            ui::Color::systemColor(ui::SystemColor::SystemBackground, ui::InterfaceStyle::Dark));
    } else {
        view()->setBackgroundColor(ui::Color::fromHex("#ECEFF1"));
    }
}

void AppPageTabBarController::didInstallPage(std::size_t index, ui::ViewController& page) {
    if (index == calculatorPageIndex) {
        hideContentWithoutCalculator(page);
    }
}

void AppPageTabBarController::tabsControllerDidSelect(ui::TabsController& /*tabs*/,
                                                      ui::ViewController& /*page*/) {
    applyThemeColors();
}

Palette AppPageTabBarController::framePalette() const {
    return selectedIndex() == selectionTabIndex ? neutralPalette() : palette::all();
}

void AppPageTabBarController::colorTabBar() {
    const auto colors = framePalette();
    tabBar().setLineColor(colors.c4);
    tabBar().setBackgroundColor(colors.c1);
}

// A title's colour depends on the background c1 and on whether its item is enabled, so call this
// again after either changes. Pages not on screen are coloured too, as their titles stand in the
// bar as well.
void AppPageTabBarController::colorTabItems() {
    const auto colors = framePalette();
    const auto& text = colors.lightText ? lightTextColor() : darkTextColor();
    for (const auto& page : viewControllers()) {
        auto& item = page->tabItem();
        item.setTitleColor(item.isEnabled() ? enabledTabTitleColor(text, colors.c1)
                                            : disabledTabTitleColor(colors.c1));
    }
}

} // namespace quarvel::shell
