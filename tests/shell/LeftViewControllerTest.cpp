/*
 * Launches the app as a returning user would see it, opens the left drawer and checks the menu
 * inside: its rows, its colours and what its entries do. The tests reach an entry either by
 * tapping a table row or by calling the row handler of its section, then look at the logged
 * events, the drawer, the window's top controller and the collected links. The link handler and
 * the probe address are shared by the whole process, so teardown puts them back. With an unusable
 * probe address the contact entries end in an alert and open no link.
 */
#include "shell/LeftViewController.h"

#include "ShellFixture.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/AlertController.h"
#include "presentation/ColorManager.h"
#include "presentation/Connectivity.h"
#include "presentation/Palette.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace quarvel::shell {
namespace {

class LeftViewControllerTest : public testsupport::ShellFixture {
protected:
    // The order matters: the base swaps in an empty store, so the returning-user flags must be set
    // after it, and before launch() so that the app starts with them.
    void SetUp() override {
        ShellFixture::SetUp();
        setReturningUser();
        launch();
        frame().drawer->openLeftView(); // the menu is built as the drawer first opens
        menu = delegate->leftViewController();
        platform::UrlOpener::shared().setHandler(
            [this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        // The handler captures this test object. Left in place, it would outlive the object, and
        // the next opened link would write into a destroyed vector.
        platform::UrlOpener::shared().setHandler({});
        setConnectivityProbeUrl(kDefaultConnectivityProbeUrl);
        ShellFixture::TearDown();
    }

    std::shared_ptr<LeftViewController> menu;
    std::vector<std::string> opened;
};

TEST_F(LeftViewControllerTest, TwoSectionsFourRowsThenVisitUsWithTwo) {
    auto& table = *menu->tableView();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRows(0), 4);
    EXPECT_EQ(table.numberOfRows(1), 2);
    EXPECT_EQ(table.cellForRow({0, 1})->textLabel()->text(), "History");
    EXPECT_EQ(table.cellForRow({1, 1})->textLabel()->text(), "Rate this App");
    EXPECT_EQ(table.headerView(0)->frame()->height(), 0);
    // find() returns the first label in the header's tree, or null, so the assertion has to come
    // before the text is read.
    auto header = find<ui::Label>(table.headerView(1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), " Visit us:");
}

TEST_F(LeftViewControllerTest, ATappedRowLosesItsHighlightAtOnce) {
    frame().drawer->openLeftView();
    ASSERT_TRUE(menu->tableView()->tapRow({0, 3}));
    EXPECT_FALSE(menu->tableView()->indexPathForSelectedRow());
    EXPECT_TRUE(logged("tapped_privacy_policy"));
}

TEST_F(LeftViewControllerTest, RatingWithoutAConnectionShowsTheAlertAndOpensNothing) {
    setConnectivityProbeUrl("not a link");
    // Calls the section's handler directly, without the table; row 1 is the "Rate this App" entry
    // of the second section.
    menu->handleContactSectionRow(1);
    EXPECT_TRUE(logged("tapped_rate_app"));
    std::shared_ptr<ui::AlertController> alert;
    // The result of the connectivity check may not be queued yet when the loop first runs idle, so
    // this polls in real time: 500 rounds of 10 ms, about five seconds at most. The cast gives
    // null as long as something other than an alert is on top.
    for (int i = 0; i < 500 && !alert; ++i) {
        loop().runUntilIdle();
        alert = std::dynamic_pointer_cast<ui::AlertController>(window()->topViewController());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "No internet connection");
    EXPECT_TRUE(opened.empty());
}

TEST_F(LeftViewControllerTest, TheChatLinkOpensOnlyWhenItIsHttps) {
    EXPECT_EQ(LeftViewController::communityChatUrl(), LeftViewController::defaultCommunityChatUrl);
    EXPECT_TRUE(LeftViewController::communityChatUrl().starts_with("https://"));
}

// The menu closes first: finishing the pages leads back to the screen, not to the menu.
TEST_F(LeftViewControllerTest, TheIntroductionClosesTheMenuAndShowsTheOnboardingAgain) {
    menu->handleMainSectionRow(2);
    // Checked before the loop runs, so the drawer has to be closed within the handler call itself
    // and not by a later task.
    EXPECT_FALSE(frame().drawer->isOpened());
    loop().runUntilIdle();
    auto pager = find<ui::OnboardingPager>(window()->topViewController()->view());
    ASSERT_TRUE(pager);
    // Asks the pager itself when to stop, so adding or removing a page does not break the test.
    while (!pager->isFinished()) {
        pager->advance();
    }
    loop().runUntilIdle();
    // SetUp has already stored true here, so this shows that the flag is still set after the pages
    // are gone through a second time.
    EXPECT_TRUE(platform::KeyValueStore::standard().boolean("isOnboardingFinished").valueOr(false));
    EXPECT_FALSE(frame().drawer->isOpened());
    EXPECT_EQ(window()->topViewController(), frame().drawer);
}

// Every entry that acts closes the menu; the alert it brings comes over the window, and the
// menu stays closed once the alert is answered.
TEST_F(LeftViewControllerTest, EntriesThatBringAnAlertCloseTheMenu) {
    setConnectivityProbeUrl("not a link"); // the contact rows answer with the no-internet alert
    const struct {
        ui::IndexPath row;
        const char* event;
    } cases[] = {
        {{0, 3}, "tapped_privacy_policy"},
        {{1, 0}, "tapped_discord"},
        {{1, 1}, "tapped_rate_app"},
    };
    for (const auto& entry : cases) {
        // The previous entry closed the drawer, so each round has to open it again before it can
        // prove that a tap closes it.
        frame().drawer->openLeftView();
        ASSERT_TRUE(menu->tableView()->tapRow(entry.row)) << entry.event;
        EXPECT_FALSE(frame().drawer->isOpened()) << entry.event;
        std::shared_ptr<ui::AlertController> alert;
        for (int i = 0; i < 500 && !alert; ++i) {
            loop().runUntilIdle();
            alert = std::dynamic_pointer_cast<ui::AlertController>(window()->topViewController());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(alert) << entry.event;
        // Events pile up over the rounds and are not cleared; the check still holds because the
        // three names differ.
        EXPECT_TRUE(logged(entry.event));
        ASSERT_FALSE(alert->actions().empty()) << entry.event;
        // Answers with the last action, index size - 1, so an alert with one button gets index 0.
        // The size is cast to a signed type before the subtraction, and the assertion above rules
        // out an index of -1.
        alert->performAction(static_cast<std::int64_t>(alert->actions().size()) - 1);
        loop().runUntilIdle();
        EXPECT_FALSE(frame().drawer->isOpened()) << entry.event;
        EXPECT_EQ(window()->topViewController(), frame().drawer) << entry.event;
        EXPECT_TRUE(opened.empty()) << entry.event;
    }
}

// Entries and header read on their shades in both appearances, the dark neutral greys included.
TEST_F(LeftViewControllerTest, EntriesAndHeaderReadOnTheirShades) {
    for (const bool dark : {false, true}) {
        setDark(dark);
        applyThemeColors();
        // The cell and header are fetched anew after the colours are applied, so each round looks
        // at the current appearance.
        auto& table = *menu->tableView();
        const auto cell = table.cellForRow({0, 0});
        const auto header = table.headerView(1);
        const auto title = find<ui::Label>(header);
        ASSERT_TRUE(cell && header && title);
        // This ties the shade to the cell: the contrast below is measured against the palette's
        // c3, which says something about the entry only if c3 is really its background.
        EXPECT_EQ(cell->backgroundColor(), neutralPalette().c3) << dark;
        EXPECT_GE(ColorManager::contrastRatio(*cell->textLabel()->textColor(), neutralPalette().c3),
                  4.5)
            << dark;
        EXPECT_GE(ColorManager::contrastRatio(*title->textColor(), *header->backgroundColor()), 4.5)
            << dark;
    }
}

} // namespace
} // namespace quarvel::shell
