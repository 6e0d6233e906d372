/*
 * Checks that the tab controller's page background is updated when the appearance switches to dark
 * and back to light. The test calls traitCollectionDidChange itself, with the traits from before
 * the switch. The main screen is shared state, so it is reset at the start and again at the end.
 */
#include "shell/AppPageTabBarController.h"

#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace quarvel::shell {
namespace {

// The page behind the screens follows the appearance, so label-coloured text stays readable.
TEST(AppPageTabBarControllerTest, PageBackgroundFollowsTheAppearance) {
    auto& screen = ui::Screen::main();
    screen.reset();
    auto tabs = std::make_shared<AppPageTabBarController>(
        std::vector<std::shared_ptr<ui::ViewController>>{std::make_shared<ui::ViewController>()},
        0);
    tabs->prepare();
    // Reads the view's colour anew at each check, so no earlier value is compared.
    const auto background = [&tabs] { return tabs->view()->backgroundColor().value().hex(); };
    EXPECT_EQ(background(), ui::Color::fromHex("#ECEFF1")->hex());

    const auto light = screen.traitCollection();
    screen.setUserInterfaceStyle(ui::UserInterfaceStyle::Dark);
    tabs->traitCollectionDidChange(light);
    EXPECT_EQ(
        background(),
        ui::Color::systemColor(ui::SystemColor::SystemBackground, ui::InterfaceStyle::Dark).hex());

    const auto dark = screen.traitCollection();
    screen.setUserInterfaceStyle(ui::UserInterfaceStyle::Light);
    tabs->traitCollectionDidChange(dark);
    EXPECT_EQ(background(), ui::Color::fromHex("#ECEFF1")->hex());
    screen.reset();
}

} // namespace
} // namespace quarvel::shell
