#include "shell/MainFrame.h"

#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "presentation/ScreenUtilities.h"
#include "shell/AppDelegate.h"
#include "shell/LeftViewController.h"
#include "shell/MenuToolbarController.h"

namespace quarvel::shell {

MainFrame MainFrame::of(const std::shared_ptr<ui::Window>& window) {
    MainFrame frame;
    if (!window) {
        return frame;
    }
    frame.drawer =
        std::dynamic_pointer_cast<AppNavigationDrawerController>(window->rootViewController());
    if (frame.drawer) {
        frame.toolbar =
            std::dynamic_pointer_cast<AppToolbarController>(frame.drawer->rootViewController());
    }
    if (frame.toolbar) {
        frame.tabs =
            std::dynamic_pointer_cast<AppPageTabBarController>(frame.toolbar->rootViewController());
    }
    return frame;
}

namespace {

MainFrame applicationFrame() {
    const auto delegate = AppDelegate::application();
    return delegate ? MainFrame::of(delegate->window()) : MainFrame{};
}

Palette framePaletteOf(const MainFrame& frame) {
    return frame.tabs ? frame.tabs->framePalette() : palette::all();
}

} // namespace

Palette framePalette() {
    return framePaletteOf(applicationFrame());
}

void applyThemeColors() {
    const auto delegate = AppDelegate::application();
    if (!delegate) {
        return;
    }
    const auto frame = MainFrame::of(delegate->window());
    const auto colors = framePaletteOf(frame);
    const auto& text = colors.lightText ? lightTextColor() : darkTextColor();
    // The palette's text colour, or a readable one where a shade (or its dark-mode
    // adjustment) leaves too little contrast.
    const auto on = [&](const ui::Color& background) {
        return ColorManager::readableColor(text, background);
    };
    if (frame.drawer) {
        if (auto menu = std::dynamic_pointer_cast<MenuToolbarController>(
                frame.drawer->leftViewController())) {
            menu->applyThemeColors(colors);
        }
    }
    if (frame.toolbar) {
        if (const auto& button = frame.toolbar->menuButton()) {
            button->setTintColor(on(colors.c3));
        }
        frame.toolbar->statusBar().setBackgroundColor(colors.c2);
        auto& bar = frame.toolbar->toolbar();
        bar.setBackgroundColor(colors.c3);
        bar.titleLabel().setTextColor(on(colors.c3));
        bar.detailLabel().setTextColor(on(colors.c3));
        // The buttons a screen put on the bar (a calculator's Clear, the history's) read on it;
        // the grid has none of its own, and a calculator's Clear does not stay over it.
        const bool grid =
            frame.tabs && frame.tabs->selectedIndex() == AppPageTabBarController::selectionTabIndex;
        for (const auto& view : bar.rightViews()) {
            view->setHidden(grid);
            if (const auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
                button->setTitleColor(on(colors.c3));
                button->setTintColor(on(colors.c3));
            }
        }
    }
    if (frame.tabs) {
        frame.tabs->colorTabBar();
        frame.tabs->colorTabItems();
    }
    // Screens not built yet take the palette of the moment they are built.
    auto menu = delegate->leftViewController();
    if (const auto menuView = menu->viewIfLoaded()) {
        menu->reloadMenu();
        menuView->setBackgroundColor(colors.c3);
    }
    // The solution screen the user sees: after a rebuild of the main content that is the one in
    // the window's tabs, not the one built at launch.
    if (frame.tabs && frame.tabs->viewControllers().size() > 2) {
        if (const auto solutionView = frame.tabs->viewControllers()[2]->viewIfLoaded()) {
            ColorManager::restyleSubviews(*solutionView);
        }
    }
}

} // namespace quarvel::shell
