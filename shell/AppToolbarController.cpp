/*
 * Adds the menu button and the status bar colours to the common toolbar look, and lets the button
 * toggle the side menu through the enclosing navigation drawer.
 */
#include "shell/AppToolbarController.h"

#include "platform/foundation/Analytics.h"
#include "platform/ui/NavigationDrawerController.h"
#include "presentation/Palette.h"
#include "shell/ShellState.h"

namespace quarvel::shell {

AppToolbarController::AppToolbarController(std::shared_ptr<ui::ViewController> root)
    : BasicToolbarController(std::move(root)) {}

void AppToolbarController::prepare() {
    BasicToolbarController::prepare();
    // The button must exist before setLeftViews puts it in the bar.
    prepareMenuButton();
    setStatusBarStyle(ui::StatusBarStyle::LightContent);
    statusBar().setBackgroundColor(palette::c2());
    toolbar().setLeftViews({menuButton_});
    toolbar().titleLabel().setAdjustsFontSizeToFitWidth(true);
}

void AppToolbarController::prepareMenuButton() {
    menuButton_ = std::make_shared<ui::IconButton>(ui::ImageName::symbol("menu"));
    menuButton_->setAccessibilityIdentifier(menuButtonIdentifier);
    menuButton_->setTintColor(palette::textColor());
    menuButton_->addAction(ui::ControlEvent::TouchUpInside,
                           [this](ui::Control&) { handleMenuButton(); });
}

void AppToolbarController::handleMenuButton() {
    platform::Analytics::shared().logEvent("tapped_menu_button");
    // Checked after the tap is logged, so taps during a calculation are still counted.
    if (isCalculating()) {
        return;
    }
    // A toolbar that is not inside a drawer has no menu to toggle, and the tap then ends here.
    if (auto drawer = navigationDrawerController()) {
        drawer->toggleLeftView(0);
    }
}

} // namespace quarvel::shell
