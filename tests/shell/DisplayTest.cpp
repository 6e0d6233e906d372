/*
 * Checks how a device's idiom, size and scale turn into a DisplayType, first over a table of
 * hand-built trait collections and then through the main screen that currentType reads. The table
 * needs no global state, while the second test changes the shared screen and so resets it before
 * and after.
 */
#include "shell/Display.h"

#include <gtest/gtest.h>

namespace quarvel::shell {
namespace {

using ui::UserInterfaceIdiom;

TEST(DisplayTest, ClassesFollowIdiomLongerSideAndScale) {
    struct Case {
        UserInterfaceIdiom idiom;
        double width;
        double height;
        double scale;
        DisplayType expected;
    };
    const auto phone = UserInterfaceIdiom::Phone;
    const auto pad = UserInterfaceIdiom::Pad;
    // Phone sizes have to match exactly: 568 is iphone5, but 568.5 is unknown. For pads at scale 1
    // both listed sizes give iPadNonRetina, while at scale 2 the longer side decides, 1024 against
    // 1366.
    const std::vector<Case> cases{
        {phone, 320, 480, 2, DisplayType::iphone4},
        {phone, 480, 320, 2, DisplayType::iphone4}, // orientation does not matter
        {phone, 320, 568, 2, DisplayType::iphone5},
        {phone, 568, 320, 2, DisplayType::iphone5},
        {phone, 375, 667, 2, DisplayType::iphone6},
        {phone, 414, 736, 3, DisplayType::iphone6plus},
        {phone, 375, 812, 3, DisplayType::unknown},
        {phone, 390, 844, 3, DisplayType::unknown},
        {phone, 320, 568.5, 2, DisplayType::unknown},
        {pad, 768, 1024, 1, DisplayType::iPadNonRetina},
        {pad, 1024, 1366, 1, DisplayType::iPadNonRetina},
        {pad, 768, 1024, 2, DisplayType::iPad},
        {pad, 1366, 1024, 2, DisplayType::iPadProBig},
        {pad, 834, 1112, 2, DisplayType::unknown},
        {pad, 834, 1194, 2, DisplayType::unknown},
    };
    for (const auto& c : cases) {
        ui::TraitCollection traits;
        traits.userInterfaceIdiom = c.idiom;
        traits.screenSize = {c.width, c.height};
        traits.displayScale = c.scale;
        EXPECT_EQ(Display::type(traits), c.expected)
            << c.width << " x " << c.height << " at " << c.scale;
    }
}

TEST(DisplayTest, CurrentTypeReadsTheMainScreen) {
    auto& screen = ui::Screen::main();
    screen.reset();
    // A refused size ends the test here, because the type read next would still be that of the
    // reset screen.
    ASSERT_TRUE(screen.setSize({320, 568}));
    EXPECT_EQ(Display::currentType(), DisplayType::iphone5);
    screen.reset();
}

} // namespace
} // namespace quarvel::shell
