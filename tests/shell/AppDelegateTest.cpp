/*
 * Launches the app through ShellFixture and checks what the delegate builds and shows: the drawer
 * with the menu, the toolbar, the three tabs, and the onboarding, consent and permission steps.
 * Stored flags have to be set before launch(), since they decide what the start presents. Queued
 * work shows its effect only after loop().runUntilIdle(). The menu replaces the main content, so
 * tests call frame() again after such a step instead of relying on the old parts.
 */
#include "ShellFixture.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "presentation/ScreenUtilities.h"
#include "services/RemoteConfigManager.h"
#include "shell/AppSelectionViewController.h"
#include "shell/LeftViewController.h"
#include "shell/MenuToolbarController.h"
#include "shell/UnavailableCalculatorViewController.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace quarvel::shell {
namespace {

class AppDelegateTest : public testsupport::ShellFixture {
protected:
    std::shared_ptr<ui::ViewController> presented(std::size_t index) const {
        const auto list = window()->presentedControllers();
        return index < list.size() ? list[index] : nullptr;
    }
    // The pager has to be the first presented controller when this is called. A failed ASSERT_TRUE
    // leaves only this helper, not the calling test. The loop is drained at the end so that what
    // follows the last page has happened before the caller checks it.
    void finishOnboarding() {
        auto pager = find<ui::OnboardingPager>(presented(0)->view());
        ASSERT_TRUE(pager);
        while (!pager->isFinished()) {
            pager->advance();
        }
        loop().runUntilIdle();
    }
};

TEST_F(AppDelegateTest, LaunchBuildsTheFrameWithTheSelectionTabAndDisabledTabs) {
    setReturningUser();
    launch();
    const auto main = frame();
    ASSERT_TRUE(main.drawer && main.toolbar && main.tabs);
    EXPECT_TRUE(window()->isKeyWindow());
    EXPECT_TRUE(
        std::dynamic_pointer_cast<MenuToolbarController>(main.drawer->leftViewController()));
    const auto& pages = main.tabs->viewControllers();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<AppSelectionViewController>(pages[0]));
    EXPECT_EQ(main.tabs->selectedIndex(), 0u);
    EXPECT_FALSE(pages[1]->tabItem().isEnabled());
    EXPECT_FALSE(pages[2]->tabItem().isEnabled());
    EXPECT_EQ(pages[1]->tabItem().titleColor(), disabledTabTitleColor(neutralPalette().c1));
    // The placeholder calculator screen is built only when shown, and then hides its content
    // while no calculator is chosen.
    EXPECT_FALSE(pages[1]->isViewLoaded());
    // Selecting from code works although the tab is disabled. It has to come after the
    // isViewLoaded check, because showing the page builds its view.
    ASSERT_TRUE(main.tabs->select(1));
    for (const auto& subview : pages[1]->view()->subviews()) {
        EXPECT_TRUE(subview->isHidden());
    }
    EXPECT_EQ(calculatorTabIndex(), 1u);
    EXPECT_EQ(solutionTabIndex(), 2u);
    EXPECT_EQ(CalcManager::shared().calculations.size(), appKeyCount);
}

TEST_F(AppDelegateTest, FirstStartShowsOnboardingThenConsentAndAsksPermissionAfterOnboarding) {
    launch();
    auto pager = presented(0);
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
    EXPECT_TRUE(find<ui::OnboardingPager>(pager->view()));
    // The consent alert comes over the pager, on a later turn of the main queue.
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::AlertController>(pager->presentedViewController()));
    EXPECT_EQ(permissionRequests, 0);

    // The first action accepts the consent, as the stored flag shows below. The alert is answered
    // before the pager is run to its end.
    std::dynamic_pointer_cast<ui::AlertController>(pager->presentedViewController())
        ->performAction(0);
    loop().runUntilIdle();
    EXPECT_TRUE(platform::KeyValueStore::standard().boolean("isDsgvoAccepted").valueOr(false));
    finishOnboarding();
    EXPECT_TRUE(platform::KeyValueStore::standard().boolean("isOnboardingFinished").valueOr(false));
    EXPECT_EQ(permissionRequests, 1);
    EXPECT_TRUE(window()->presentedControllers().empty());
}

TEST_F(AppDelegateTest, ALaterStartAsksPermissionAtOnceAndConsentOverTheFrameWhenMissing) {
    setFlag("isOnboardingFinished", true);
    launch();
    EXPECT_EQ(permissionRequests, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::AlertController>(presented(0)));
    // With no pager on screen the drawer presents the alert itself; on a first start the pager
    // does.
    EXPECT_EQ(presented(0)->presentingViewController(), frame().drawer);
}

TEST_F(AppDelegateTest, AStartWithBothFlagsShowsNothingAndAsksPermissionAgain) {
    setReturningUser();
    launch();
    EXPECT_TRUE(window()->presentedControllers().empty());
    EXPECT_EQ(permissionRequests, 1);
    // A granted permission schedules the reminder.
    platform::UserNotificationCenter::current().authorizationAnswered(true);
    const auto pending = platform::UserNotificationCenter::current().pendingRequests();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].request.identifier, "reminderNotification");
}

TEST_F(AppDelegateTest, ChoosingACalculatorOpensItsTabClearsTheRestoreAndPaints) {
    setReturningUser();
    launch();
    // Puts a selection to restore both in memory and in the store, so that finding both empty at
    // the end shows that the tap cleared them.
    CalcManager::shared().currentSelectedCalculation = CalcManager::shared().calculations[0];
    CalcManager::shared().saveCurrentSelectedCalculation();

    auto grid =
        std::dynamic_pointer_cast<AppSelectionViewController>(frame().tabs->viewControllers()[0]);
    // Section 2, item 0. The assertion below stops the test if another calculator moves to that
    // place, before the tap could open the wrong one.
    const ui::IndexPath pq{2, 0}; // algebra: PQ first
    ASSERT_EQ(grid->filteredAppKeys()[2].keys[0], AppKey::PQ);
    ASSERT_TRUE(grid->collectionView()->tapItem(pq));
    loop().runUntilIdle();

    EXPECT_EQ(currentAppKey(), AppKey::PQ);
    const auto main = frame();
    EXPECT_EQ(main.tabs->selectedIndex(), 1u);
    const auto& pages = main.tabs->viewControllers();
    // No p-q screen is registered here: the tab says so instead of staying empty.
    auto screen = std::dynamic_pointer_cast<UnavailableCalculatorViewController>(pages[1]);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->key(), AppKey::PQ);
    EXPECT_FALSE(screen->messageLabel()->isHidden());
    EXPECT_TRUE(pages[1]->tabItem().isEnabled());
    EXPECT_FALSE(pages[2]->tabItem().isEnabled());
    EXPECT_FALSE(CalcManager::shared().currentSelectedCalculation);
    EXPECT_FALSE(platform::KeyValueStore::standard().contains("CurrentSelectedCalculation"));
    EXPECT_EQ(main.toolbar->toolbar().backgroundColor(), palette::c3());
    EXPECT_EQ(main.tabs->tabBar().backgroundColor(), palette::c1());
}

// A calculator's colours belong to its screens: the grid is framed in the neutral greys, by its
// tab and after the menu builds the main content anew.
TEST_F(AppDelegateTest, TheGridIsFramedInTheNeutralPaletteAndACalculatorInItsOwn) {
    setReturningUser();
    launch();
    // Reads frame() on each call, because the menu replaces the toolbar and tabs. The toolbar has
    // to show c3, the tab bar c1 with a c4 line, and the menu's own bar c2, or c1 for the neutral
    // palette without light text. The left controller is checked for null before it is cast and
    // used.
    const auto framedIn = [this](const Palette& colors) {
        const auto main = frame();
        return main.toolbar->toolbar().backgroundColor() == colors.c3 &&
               main.tabs->tabBar().backgroundColor() == colors.c1 &&
               main.tabs->tabBar().lineColor() == colors.c4 && main.drawer->leftViewController() &&
               std::static_pointer_cast<MenuToolbarController>(main.drawer->leftViewController())
                       ->toolbar()
                       .backgroundColor() ==
                   // The neutral greys' mid grey beside the dimmed window would read as dimmed
                   // in the light appearance: the menu's bar is the light band of its header.
                   (colors == neutralPalette() && !colors.lightText ? colors.c1 : colors.c2);
    };
    frame().drawer->openLeftView(); // the menu and its toolbar are built as it first opens
    frame().drawer->closeLeftView();
    EXPECT_TRUE(framedIn(neutralPalette()));
    setCurrentAppKey(AppKey::RF);
    delegate->openCalculator(AppKey::RF);
    EXPECT_TRUE(framedIn(palette::all()));
    // Guards the other checks: if both palettes were equal, framedIn would hold for either one and
    // prove nothing.
    EXPECT_NE(palette::all(), neutralPalette());
    ASSERT_TRUE(frame().tabs->select(0));
    EXPECT_TRUE(framedIn(neutralPalette()));
    ASSERT_TRUE(frame().tabs->select(1));
    EXPECT_TRUE(framedIn(palette::all()));

    frame().drawer->openLeftView();
    // Row 0 rebuilds the main content on the selection tab, so the neutral palette has to reach
    // the newly built bars as well.
    delegate->leftViewController()->handleMainSectionRow(0);
    loop().runUntilIdle();
    EXPECT_EQ(frame().tabs->selectedIndex(), 0u);
    EXPECT_TRUE(framedIn(neutralPalette()));
}

TEST_F(AppDelegateTest, AScreenThatAStoryboardProvidesIsUsed) {
    auto registered = std::make_shared<ui::ViewController>();
    // The scene has to be registered before openCalculator looks for it. The factory hands out the
    // same instance each time, so comparing pointers shows that the registered screen is used and
    // not a placeholder.
    ui::SceneRegistry::shared().registerScene("RFMain", "CalculateViewController",
                                              [registered] { return registered; });
    setReturningUser();
    launch();
    setCurrentAppKey(AppKey::RF);
    delegate->openCalculator(AppKey::RF);
    EXPECT_EQ(frame().tabs->viewControllers()[1], registered);
}

TEST_F(AppDelegateTest, TheMenuButtonDoesNothingWhileCalculating) {
    setReturningUser();
    launch();
    auto main = frame();
    setCalculating(true);
    // The tap itself goes through and is logged even while calculating; only the opening of the
    // drawer is held back. Once the flag is cleared, the same button opens it.
    ASSERT_TRUE(main.toolbar->menuButton()->tap());
    EXPECT_FALSE(main.drawer->isOpened());
    EXPECT_TRUE(logged("tapped_menu_button"));
    setCalculating(false);
    main.toolbar->menuButton()->tap();
    EXPECT_TRUE(main.drawer->isOpened());
}

TEST_F(AppDelegateTest, TheMenuRebuildsTheMainContentOnTheSelectionTab) {
    setReturningUser();
    launch();
    setCurrentAppKey(AppKey::PQ);
    delegate->openCalculator(AppKey::PQ);
    const auto before = frame().toolbar;
    auto menu = delegate->leftViewController();
    frame().drawer->openLeftView();
    menu->handleMainSectionRow(0);
    loop().runUntilIdle();

    const auto main = frame();
    EXPECT_NE(main.toolbar, before);
    ASSERT_TRUE(main.tabs);
    EXPECT_EQ(main.tabs->selectedIndex(), 0u);
    // The calculator opened earlier keeps its tab enabled through the rebuild, and the solution
    // tab stays disabled.
    EXPECT_TRUE(main.tabs->viewControllers()[1]->tabItem().isEnabled());
    EXPECT_FALSE(main.tabs->viewControllers()[2]->tabItem().isEnabled());
    EXPECT_FALSE(main.drawer->isOpened());
    EXPECT_TRUE(logged("tapped_menu_calculate"));
}

TEST_F(AppDelegateTest, BecomingActiveFetchesTheConfigurationAndReloadsTheMenu) {
    setReturningUser();
    launch();
    int menuLoads = 0;
    // Registered before the app becomes active so that its post is not missed. The handler counts
    // in a local variable, so the observer has to be removed before the test returns.
    platform::NotificationCenter::shared().addObserver(
        this, std::string(services::RemoteConfigManager::didLoadMenu),
        [&](const platform::Notification&) { ++menuLoads; });
    ui::Application::shared().didBecomeActive();
    // The fetch finishes in real time, so the loop is drained and then given 5 ms, up to 200
    // times, about one second of sleep in all. It ends early once a load is counted.
    for (int i = 0; i < 200 && menuLoads == 0; ++i) {
        loop().runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    platform::NotificationCenter::shared().removeObserver(this);
    // Without a configuration address the fetch fails and the loaders run on what is active.
    EXPECT_GE(menuLoads, 1);
}

} // namespace
} // namespace quarvel::shell
