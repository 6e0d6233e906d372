/*
 * Checks the helpers that several screens share: alerts, tab item colours, toasts, the loading
 * overlay, the safe area inset, searches through view trees and filters for fields and texts. The
 * tests of what appears on screen use the window fixture and work through global state, namely the
 * screen, the palette and the key window, and they run the virtual loop where an effect comes
 * later. The remaining tests build small trees or lists by hand and need neither window nor clock.
 */
#include "presentation/ScreenUtilities.h"

#include "PresentationTestSupport.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StackView.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/ViewManager.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using ui::View;

class ScreenUtilitiesTest : public testsupport::WindowPresentationFixture {};

TEST_F(ScreenUtilitiesTest, AlertWithoutActionsGetsOneOk) {
    showAlert(*root, std::string("Title"), std::nullopt, {});
    loop().advance(1);
    auto alert = presentedAlert<ui::AlertController>();
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->actions().size(), 1U);
    EXPECT_EQ(alert->actions()[0].title, "OK");
    alert->performAction(0);
    // Lets the first alert go away, since the second one is presented from the same root.
    loop().advance(1);
    EXPECT_FALSE(root->presentedViewController());

    std::vector<std::string> chosen;
    // The handlers refer to the local list chosen, so the loop is drained below before the list is
    // read and goes out of scope.
    showAlert(*root, std::nullopt, std::string("Message"),
              {{"Yes", ui::AlertActionStyle::Default, [&] { chosen.push_back("yes"); }, true},
               {"No", ui::AlertActionStyle::Cancel, [&] { chosen.push_back("no"); }, true}},
              ui::AlertControllerStyle::ActionSheet);
    loop().advance(1);
    alert = presentedAlert<ui::AlertController>();
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->actions().size(), 2U);
    EXPECT_EQ(alert->actions()[1].title, "No");
    EXPECT_EQ(alert->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
    alert->performAction(1);
    loop().runUntilIdle();
    // Comparing the whole list shows that the handler of the other action did not run as well.
    EXPECT_EQ(chosen, std::vector<std::string>{"no"});
}

// A disabled tab shows the inactive grey where that is seen on the bar (3:1), and a lighter or
// darker grey where it is not.
TEST_F(ScreenUtilitiesTest, TabItemsTakeThePaletteTextOrAGreySeenOnTheBar) {
    applyThemePalette(AppKey::LE);
    setUpTabItem(*root, "Input", true);
    EXPECT_EQ(root->tabItem().title(), "Input");
    EXPECT_EQ(root->tabItem().titleColor(), lightTextColor());
    EXPECT_TRUE(root->tabItem().isEnabled());
    setTabItemEnabled(*root, false);
    EXPECT_FALSE(root->tabItem().isEnabled());
    const auto onBlue = root->tabItem().titleColor().value();
    // On this bar the usual grey is not seen well enough, so a different one has to be chosen; the
    // next check holds it to the 3:1 limit.
    EXPECT_NE(onBlue.hex(), inactiveTitleColor().hex());
    EXPECT_GE(ColorManager::contrastRatio(onBlue, palette::c1()), 3.0);

    // With the start palette in dark mode the usual grey is seen well enough and is used
    // unchanged.
    palette::reset();
    setDark(true);
    setTabItemEnabled(*root, false);
    const auto dark = ui::InterfaceStyle::Dark;
    // Both colours are resolved for dark before they are compared, because a colour may have a
    // different value in each appearance.
    EXPECT_EQ(root->tabItem().titleColor()->resolved(dark).hex(),
              inactiveTitleColor().resolved(dark).hex());
}

TEST_F(ScreenUtilitiesTest, ToastSitsNearTheBottomOfTheRootView) {
    ASSERT_TRUE(ui::Screen::main().setSize({400, 800}));
    // Root's view has to take on the new screen size before the toast is placed, as the toast's
    // frame depends on it.
    window->layoutControllers();
    ViewManager::showToast("Hello");
    const auto& subviews = root->view()->subviews();
    ASSERT_FALSE(subviews.empty());
    // The toast is the last subview, which puts it in front of the others.
    auto toast = std::dynamic_pointer_cast<ui::Label>(subviews.back());
    ASSERT_TRUE(toast);
    // On a 400 by 800 view the side margins are 20 each, so the width is 400 - 2 * 20 = 360. The
    // top is 800 - 120 = 680, and with a height of 40 the toast ends 80 points above the bottom.
    EXPECT_EQ(toast->frame(), (ui::Rect{{20, 680}, {360, 40}}));
    EXPECT_EQ(toast->text(), "Hello");
    EXPECT_EQ(toast->numberOfLines(), 2);
    EXPECT_EQ(toast->backgroundColor(), primaryTextColor().withAlpha(0.8));
    EXPECT_EQ(toast->textColor(), toastTextColor());
}

TEST_F(ScreenUtilitiesTest, OneLoadingOverlayAtATimeAddedOnTheNextTurn) {
    ViewManager::showLoadingOverlay();
    // The overlay is not there yet, so the second call below comes while the first is still
    // waiting. A check for an existing overlay made only at call time would let both through.
    EXPECT_FALSE(window->viewWithTag(ViewManager::kLoadingOverlayTag));
    ViewManager::showLoadingOverlay();
    loop().runUntilIdle();
    // Counts by walking the subviews, since a search by tag returns one view and could not reveal
    // a second.
    int overlays = 0;
    for (const auto& view : window->subviews()) {
        overlays += view->tag() == ViewManager::kLoadingOverlayTag ? 1 : 0;
    }
    EXPECT_EQ(overlays, 1);
    const auto overlay = window->viewWithTag(ViewManager::kLoadingOverlayTag);
    ASSERT_EQ(overlay->subviews().size(), 1U);
    const auto indicator = std::dynamic_pointer_cast<ui::ActivityIndicator>(overlay->subviews()[0]);
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_EQ(indicator->color(), toastTextColor());

    ViewManager::hideLoadingOverlay();
    // Hiding is put off to the next turn as well, so the overlay is still found right after the
    // call.
    EXPECT_TRUE(window->viewWithTag(ViewManager::kLoadingOverlayTag));
    loop().runUntilIdle();
    EXPECT_FALSE(window->viewWithTag(ViewManager::kLoadingOverlayTag));
}

TEST_F(ScreenUtilitiesTest, WithoutAWindowNothingIsShown) {
    // Gives up the fixture's pointer to the window, after which there must be no key window left.
    // TearDown() resets the same pointer again, which does nothing on an empty shared_ptr.
    window.reset();
    ViewManager::showToast("nobody sees this");
    ViewManager::showLoadingOverlay();
    ViewManager::hideLoadingOverlay();
    loop().runUntilIdle();
    EXPECT_FALSE(ViewManager::keyWindow());
    EXPECT_EQ(bottomSafeAreaInset(), 0);
}

TEST_F(ScreenUtilitiesTest, BottomSafeAreaInsetOfTheScreen) {
    // The bottom inset is the third value, 34; the different first value would expose a mix-up of
    // the edges.
    ASSERT_TRUE(ui::Screen::main().setSafeAreaInsets({47, 0, 34, 0}));
    EXPECT_EQ(bottomSafeAreaInset(), 34);
}

// Adds nothing to its base and exists only to have another exact type: a dynamic_cast to
// FlatButton would accept it, but the keypad search must not.
class CustomFlatButton : public ui::FlatButton {};
// Serves the same purpose for containers, as a View subclass that the segmented control search
// must not enter.
class CustomContainer : public View {};

std::shared_ptr<ui::FlatButton> key(const std::string& title) {
    auto button = std::make_shared<ui::FlatButton>();
    button->setTitle(title);
    return button;
}

TEST(FindKeypadButton, SearchesStackViewsOnlyAndExactFlatButtons) {
    // Each button but one breaks a single rule: "." is a flat button inside a plain view, "/" is
    // of a subclass, and "e" is an ordinary button. Only "π" is an exact flat button, reached
    // through two nested stack views.
    View keypad;
    auto outer = std::make_shared<ui::StackView>();
    auto inner = std::make_shared<ui::StackView>();
    auto pi = key("π");
    inner->addSubview(pi);
    outer->addSubview(inner);
    auto container = std::make_shared<View>();
    container->addSubview(key("."));
    auto subclass = std::make_shared<CustomFlatButton>();
    subclass->setTitle("/");
    auto plain = std::make_shared<ui::Button>();
    plain->setTitle("e");
    keypad.addSubview(container);
    keypad.addSubview(subclass);
    keypad.addSubview(plain);
    keypad.addSubview(outer);

    EXPECT_EQ(findKeypadButton("π", keypad), pi);
    EXPECT_FALSE(findKeypadButton(".", keypad));
    EXPECT_FALSE(findKeypadButton("/", keypad));
    EXPECT_FALSE(findKeypadButton("e", keypad));
    EXPECT_FALSE(findKeypadButton("", keypad));
}

TEST(AdjustSegmentedControlImages, ReachesControlsInsidePlainAndStackViewsOnly) {
    const auto control = [] {
        auto segmented = std::make_shared<ui::SegmentedControl>();
        segmented->insertSegment(ui::ImageName::resource("mode"), 0);
        segmented->insertSegment("Text", 1);
        return segmented;
    };
    const auto imageOf = [](const std::shared_ptr<ui::SegmentedControl>& segmented) {
        // Relies on the control's inner structure: its first subview is the first segment, whose
        // first subview is the image view. The cast gives null if that changes, hence the
        // assertion before the adjustment.
        return std::dynamic_pointer_cast<ui::ImageView>(segmented->subviews()[0]->subviews()[0]);
    };
    View root;
    auto plain = std::make_shared<View>();
    auto stack = std::make_shared<ui::StackView>();
    auto custom = std::make_shared<CustomContainer>();
    auto reached = control();
    auto hidden = control();
    stack->addSubview(reached);
    plain->addSubview(stack);
    custom->addSubview(hidden);
    root.addSubview(plain);
    root.addSubview(custom);
    ASSERT_TRUE(imageOf(reached));

    ViewManager::adjustSegmentedControlImages(root);
    EXPECT_EQ(imageOf(reached)->contentMode(), ui::ContentMode::ScaleAspectFit);
    // This control differs from the other one in its parent, a View subclass, so its image keeps
    // the mode it had.
    EXPECT_NE(imageOf(hidden)->contentMode(), ui::ContentMode::ScaleAspectFit);
}

TEST(AllSubviews, DepthFirstInPreOrder) {
    EXPECT_TRUE(ViewManager::allSubviews({}).empty());
    auto top = std::make_shared<View>();
    auto left = std::make_shared<View>();
    auto leftChild = std::make_shared<View>();
    auto right = std::make_shared<View>();
    left->addSubview(leftChild);
    top->addSubview(left);
    top->addSubview(right);
    auto second = std::make_shared<View>();
    // The given views are part of the result, and each is followed by its whole subtree before the
    // next sibling: leftChild comes before right, and second comes last.
    EXPECT_EQ(ViewManager::allSubviews({top, second}),
              (std::vector<std::shared_ptr<View>>{top, left, leftChild, right, second}));
}

TEST(FieldHelpers, FilterByIdentifierKeepsTheFieldOrder) {
    const auto field = [](std::string identifier) {
        auto made = std::make_shared<ui::FloatingLabelTextField>();
        made->setAccessibilityIdentifier(std::move(identifier));
        return made;
    };
    auto a = field("a");
    auto b = field("b");
    auto unnamed = field("");
    auto c = field("c");
    const TextFieldList fields{a, b, unnamed, c};
    // The identifiers ask for c before a, yet the result is a, c, because the order is that of the
    // fields.
    EXPECT_EQ(filterFieldsByIdentifier(fields, std::vector<std::string>{"c", "a", ""}),
              (TextFieldList{a, c}));
    // No identifier list gives no fields, just as an empty list does, and not all of them.
    EXPECT_TRUE(filterFieldsByIdentifier(fields, std::nullopt).empty());
    EXPECT_TRUE(filterFieldsByIdentifier(fields, std::vector<std::string>{}).empty());

    // The list holds shared pointers, so the change is seen through a although the list itself is
    // const.
    suppressSystemKeyboard(fields);
    EXPECT_FALSE(a->isAutocorrectionEnabled());
    EXPECT_FALSE(a->showsSystemKeyboard());
}

TEST(FieldHelpers, SearchFoldsCaseButNotAccents) {
    const std::map<std::string, std::string> texts{
        {"r", "Radius r"}, {"A", "Fläche A"}, {"h", "Höhe h"}, {"V", "ÉTENDUE"}};
    // Case folding has to reach beyond ASCII: "FLÄCHE" finds "Fläche" and "étendue" finds
    // "ÉTENDUE". Accents still count, so "flache" finds nothing.
    const struct {
        const char* search;
        std::vector<std::string> keys;
    } cases[] = {
        {"RADIUS", {"r"}}, {"fläche", {"A"}},  {"FLÄCHE", {"A"}},
        {"flache", {}},    {"étendue", {"V"}}, {"", {"A", "V", "h", "r"}},
    };
    for (const auto& row : cases) {
        std::vector<std::string> keys;
        for (const auto& [key, text] : filterBySearchText(texts, row.search)) {
            keys.push_back(key);
        }
        // The keys are expected in sorted order with capitals first, so A and V come before h and
        // r.
        EXPECT_EQ(keys, row.keys) << row.search;
    }
}

} // namespace
} // namespace quarvel
