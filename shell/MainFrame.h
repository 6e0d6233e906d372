#pragma once

#include "platform/ui/Window.h"
#include "shell/AppNavigationDrawerController.h"
#include "shell/AppPageTabBarController.h"
#include "shell/AppToolbarController.h"

#include <memory>

namespace quarvel::shell {

// The frame in a window, found by walking down from its root: drawer, toolbar controller, tabs.
// A link that is missing or of another class leaves it and the ones below it empty.
struct MainFrame {
    std::shared_ptr<AppNavigationDrawerController> drawer;
    std::shared_ptr<AppToolbarController> toolbar;
    std::shared_ptr<AppPageTabBarController> tabs;

    static MainFrame of(const std::shared_ptr<ui::Window>& window);
};

// Paints the frame of the application's window and its side menu in the frame palette (the
// tabs' framePalette, the current palette where the window shows no tabs), and its solution
// screen in the current palette.
void applyThemeColors();
// The palette the frame of the application's window is painted in now.
Palette framePalette();

} // namespace quarvel::shell
