#include "shell/AppPageTabBarController.h"

#include "presentation/Colors.h"
#include "presentation/Palette.h"

namespace quarvel::shell {

AppPageTabBarController::AppPageTabBarController(
    std::vector<std::shared_ptr<ui::ViewController>> pages, std::size_t selectedIndex)
    : ui::TabsController(std::move(pages), selectedIndex) {}

void AppPageTabBarController::prepare() {
    ui::TabsController::prepare();
    view()->setBackgroundColor(ui::Color::fromHex("#ECEFF1"));
    setDelegate(std::dynamic_pointer_cast<ui::TabsControllerDelegate>(shared_from_this()));
    setTabBarAlignment(ui::TabBarAlignment::Top);
    tabBar().setDividerColor(std::nullopt);
    tabBar().setLineColor(palette::c4());
    tabBar().setBackgroundColor(palette::c1());
}

void AppPageTabBarController::colorTabItems() {
    for (const auto& page : viewControllers()) {
        auto& item = page->tabItem();
        item.setTitleColor(item.isEnabled() ? palette::textColor() : inactiveTitleColor());
    }
}

} // namespace quarvel::shell
