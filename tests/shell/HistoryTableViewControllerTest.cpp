/*
 * Drives the history screen inside a launched app and checks that the table's rows, the shared
 * CalcManager and the key-value store agree while entries are deleted, moved, cleared and opened.
 * The fixture goes through the side menu, so the tests start with the history as the toolbar's
 * root. Menu picks, alerts and opened entries are followed by a run of the event loop until idle,
 * and only then is the outcome read. Where saving matters, a second CalcManager is built on the
 * standard store and compared with what the shared one holds.
 */
#include "shell/HistoryTableViewController.h"

#include "ShellFixture.h"
#include "platform/ui/AlertController.h"
#include "presentation/ColorManager.h"
#include "presentation/Palette.h"
#include "shell/LeftViewController.h"

#include <gtest/gtest.h>

namespace quarvel::shell {
namespace {

// Both members are strong references and keep the screen and its table alive even after the window
// drops them. A test that depends on the screen going away must reset both first.
class HistoryTableViewControllerTest : public testsupport::ShellFixture {
protected:
    // Row 1 of the menu's main section is the history, and the loop is drained before the new root
    // is looked up. If the root is another screen the cast gives null, the assertion fails and
    // gtest skips the test body.
    void SetUp() override {
        ShellFixture::SetUp();
        setReturningUser();
        launch();
        delegate->leftViewController()->handleMainSectionRow(1);
        loop().runUntilIdle();
        history = std::dynamic_pointer_cast<HistoryTableViewController>(
            frame().toolbar->rootViewController());
        ASSERT_TRUE(history);
        table = history->tableView();
    }
    // Reads the summary from the cell, not from the stored entry, so a table that lags behind the
    // store is noticed. The row must exist.
    std::string summaryAt(int row) const {
        return std::dynamic_pointer_cast<HistoryTableViewCell>(table->cellForRow({0, row}))
            ->mathLabel()
            ->latex();
    }
    // Refers to the shared manager's own list, so later changes show through it. Copy an entry
    // before a step that moves or removes it.
    const std::vector<Calculation>& entries() const { return CalcManager::shared().calculations; }

    std::shared_ptr<HistoryTableViewController> history;
    std::shared_ptr<ui::TableView> table;
};

TEST_F(HistoryTableViewControllerTest, TheMenuShowsTheHistoryUnderTheToolbar) {
    EXPECT_TRUE(logged("tapped_menu_history"));
    EXPECT_EQ(frame().toolbar->toolbar().title(), "History");
    const auto right = frame().toolbar->toolbar().rightViews();
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0], history->clearAllButton());
    EXPECT_EQ(right[1], history->editButton());
    ASSERT_EQ(table->numberOfRows(0), static_cast<int>(appKeyCount));
    // Each row on its own calculator's colours, with its title and a chevron.
    auto top = std::dynamic_pointer_cast<HistoryTableViewCell>(table->cellForRow({0, 0}));
    EXPECT_EQ(top->appLabel()->text(), "Hypothesis Test - Type I Error");
    EXPECT_EQ(top->mathLabel()->latex(), entries()[0].latexString);
    EXPECT_TRUE(top->accessoryView());
    EXPECT_EQ(top->backgroundColor(),
              ColorManager::adjustedColor(themePalette(AppKey::HTTIE).c3.withAlpha(0.7), 0.9));
}

TEST_F(HistoryTableViewControllerTest, DeleteMoveAndClearKeepTableAndStoreTogether) {
    // Taken before the delete, since the old row 1 must then turn up as row 0.
    const auto second = summaryAt(1);
    ASSERT_TRUE(table->commitDelete({0, 0}));
    EXPECT_TRUE(logged("tapped_history_delete_single_calc"));
    EXPECT_EQ(table->numberOfRows(0), static_cast<int>(appKeyCount) - 1);
    EXPECT_EQ(summaryAt(0), second);
    // A fresh manager knows only what the store holds, so this count shows that the delete was
    // saved.
    EXPECT_EQ(CalcManager(platform::KeyValueStore::standard()).calculations.size(),
              appKeyCount - 1);

    history->handleEditButton();
    EXPECT_TRUE(table->isEditing());
    // A copy, because after the move index 0 holds another entry and a reference would follow the
    // position.
    const auto first = entries()[0];
    ASSERT_TRUE(table->dragRow({0, 0}, {0, 3}));
    EXPECT_EQ(entries()[3], first);
    EXPECT_EQ(CalcManager(platform::KeyValueStore::standard()).calculations[3], first);
    history->handleEditButton();
    EXPECT_FALSE(table->isEditing());

    history->clearAllButton()->tap();
    loop().runUntilIdle();
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(history->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Clear History");
    ASSERT_EQ(alert->actions().size(), 2u);
    alert->performAction(1); // cancel
    loop().runUntilIdle();
    // Still one fewer than at launch, from the delete above; neither the move nor the cancelled
    // alert changes the count.
    EXPECT_EQ(entries().size(), appKeyCount - 1);

    history->handleClearAllButton();
    loop().runUntilIdle();
    // Action 0 is the one that confirms. The alert is fetched anew, as this is a second
    // presentation.
    std::dynamic_pointer_cast<ui::AlertController>(history->presentedViewController())
        ->performAction(0);
    loop().runUntilIdle();
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(table->numberOfRows(0), 0);
    EXPECT_TRUE(logged("tapped_history_clear"));
    // Clearing leaves an empty array under the key, so there is still a value to read here.
    EXPECT_TRUE(platform::KeyValueStore::standard().array("Calculations")->empty());
}

TEST_F(HistoryTableViewControllerTest, OpeningAnEntryOpensItsCalculatorWithItsInputs) {
    const auto entry = entries()[0];
    // Only the window keeps the history screen, as in the app.
    const std::weak_ptr<ui::TableView> rows = table;
    history.reset();
    table.reset();
    // The locked pointer lives until the end of this statement, which keeps the table alive during
    // its own tap. After that the test holds no strong reference to it.
    ASSERT_TRUE(rows.lock()->tapRow({0, 0}));
    loop().runUntilIdle();
    EXPECT_TRUE(logged("tapped_history_item"));
    EXPECT_EQ(currentAppKey(), AppKey::HTTIE);
    EXPECT_EQ(CalcManager::shared().currentSelectedCalculation, entry);
    EXPECT_EQ(CalcManager(platform::KeyValueStore::standard()).currentSelectedCalculation, entry);
    const auto main = frame();
    ASSERT_TRUE(main.tabs);
    // Picking an entry selects tab 1, and the flag that asks for that tab is already down again
    // once the frame is built.
    EXPECT_EQ(main.tabs->selectedIndex(), 1u);
    EXPECT_FALSE(shouldOpenCalculatorTab());
    EXPECT_EQ(main.toolbar->toolbar().backgroundColor(), palette::c3());
    // The side menu is repainted too, once the history has left the window.
    EXPECT_EQ(main.drawer->leftViewController()->view()->subviews().empty(), false);
    EXPECT_EQ(delegate->leftViewController()->view()->backgroundColor(), palette::c3());
    EXPECT_EQ(palette::c1(), ColorManager::adjustedColor(themePalette(AppKey::HTTIE).c1, 0.7));
}

// In a main content built after launch, only the window keeps the history screen; a pick must
// still repaint the frame once the screen has left it.
TEST_F(HistoryTableViewControllerTest, APickInARebuiltFrameRepaintsTheSideMenu) {
    auto menu = delegate->leftViewController();
    menu->handleMainSectionRow(0);
    loop().runUntilIdle();
    menu->handleMainSectionRow(1);
    loop().runUntilIdle();
    // The fixture's members still point at the screen opened in SetUp, so the table has to come
    // from the new frame.
    std::weak_ptr<ui::TableView> rows =
        std::dynamic_pointer_cast<HistoryTableViewController>(frame().toolbar->rootViewController())
            ->tableView();
    history.reset();
    table.reset();
    ASSERT_TRUE(rows.lock()->tapRow({0, 0}));
    loop().runUntilIdle();
    EXPECT_EQ(currentAppKey(), AppKey::HTTIE);
    EXPECT_EQ(menu->view()->backgroundColor(), palette::c3());
}

TEST_F(HistoryTableViewControllerTest, AnEntryWithoutCalculatorKeepsTheCurrentOne) {
    // Has a summary but names no calculator. It lands in row 0, ahead of the entries already
    // there, which is why the tap below hits it.
    Calculation bare;
    bare.latexString = "x";
    CalcManager::shared().insertCalculation(bare);
    // The entry went straight into the manager, so the table has to be told to read its rows
    // again.
    table->reloadData();
    ASSERT_TRUE(table->tapRow({0, 0}));
    loop().runUntilIdle();
    EXPECT_FALSE(currentAppKey());
    // Nothing to open: the new frame shows the selection.
    EXPECT_EQ(frame().tabs->selectedIndex(), 0u);
}

// Row 0 of the menu swaps the history for the tabs. With no entry picked, the first tab is
// selected, not the calculator's tab 1.
TEST_F(HistoryTableViewControllerTest, TheMenuBringsTheTabsBack) {
    delegate->leftViewController()->handleMainSectionRow(0);
    loop().runUntilIdle();
    ASSERT_TRUE(frame().tabs);
    EXPECT_EQ(frame().tabs->selectedIndex(), 0u);
}

} // namespace
} // namespace quarvel::shell
