/*
 * Extends the toolkit's navigation drawer: it becomes its own delegate during preparation and
 * reapplies the theme colours when the appearance switches between light and dark.
 */
#include "shell/AppNavigationDrawerController.h"

#include "shell/MainFrame.h"

namespace quarvel::shell {

AppNavigationDrawerController::AppNavigationDrawerController(
    std::shared_ptr<ui::ViewController> root, std::shared_ptr<ui::ViewController> left)
    : ui::NavigationDrawerController(std::move(root), std::move(left)) {}

void AppNavigationDrawerController::prepare() {
    ui::NavigationDrawerController::prepare();
    setDelegate(std::dynamic_pointer_cast<ui::NavigationDrawerDelegate>(shared_from_this()));
}

void AppNavigationDrawerController::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::NavigationDrawerController::traitCollectionDidChange(previous);
    // Other trait changes also arrive here; they leave the colours as they are.
    if (previous.isDark() != traitCollection().isDark()) {
        applyThemeColors();
    }
}

} // namespace quarvel::shell
