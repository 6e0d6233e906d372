/*
 * Checks the solution page, a table of steps, charts and videos that showSolution() fills on
 * behalf of a calculator screen and then selects. Most tests call hand() to pass sample steps and
 * charts and then look at the table, the buttons, the tab item and the toolbar title. The current
 * calculator key, the solution tab index and videoLinks lie outside the page and steer what it
 * shows, so tests set them before handing over. Changes of size or appearance and presented
 * screens are looked at only after the loop has run.
 */
#include "SolutionTestSupport.h"
#include "charts/ChartTestSupport.h"
#include "core/AppKey.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/ToolbarController.h"
#include "platform/ui/Window.h"
#include "presentation/ManualViewController.h"
#include "presentation/ShellServices.h"
#include "presentation/SolutionCapture.h"
#include "presentation/SolutionHandOver.h"
#include "presentation/SolutionStepTableViewCell.h"
#include "presentation/SolutionViewController.h"
#include "presentation/charts/ChartColors.h"
#include "presentation/charts/ChartData.h"
#include "presentation/charts/LineChartView.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using Section = SolutionViewController::Section;

using SolutionScreenTest = testsupport::SolutionFrameFixture;
using testsupport::makeCharts;
using testsupport::makeSteps;

TEST_F(SolutionScreenTest, SectionsFollowTheThreeLists) {
    struct Case {
        int steps;
        int charts;
        int videos;
        std::vector<Section> sections;
    };
    // The steps section is there even with no steps, so the table has at least one section. Videos
    // need steps: with 0 steps, 1 chart and 2 videos only steps and charts appear.
    const std::vector<Case> cases = {
        {0, 0, 0, {Section::Steps}},
        {0, 0, 2, {Section::Steps}},
        {0, 1, 2, {Section::Steps, Section::Charts}},
        {3, 0, 2, {Section::Steps, Section::Videos}},
        {3, 2, 0, {Section::Steps, Section::Charts}},
        {3, 2, 2, {Section::Steps, Section::Charts, Section::Videos}},
    };
    for (const auto& [steps, charts, videos, sections] : cases) {
        videoLinks.assign(static_cast<std::size_t>(videos),
                          "https://www.youtube.com/shorts/abcdefghijk");
        // Leaves the solution page, so that each round goes through the move to it again.
        tabs->select(0);
        hand(steps, charts);
        const auto& table = *solution->tableView();
        EXPECT_EQ(solution->sections(), sections) << steps << " " << charts << " " << videos;
        ASSERT_EQ(table.numberOfSections(), static_cast<int>(sections.size()));
        EXPECT_EQ(table.numberOfRows(0), steps);
        if (charts > 0) {
            // Charts, when there are any, are section 1, because the steps section comes first in
            // every case.
            EXPECT_EQ(table.numberOfRows(1), charts);
        }
        if (sections.back() == Section::Videos) {
            // All videos share one row: two links still give a row count of 1.
            EXPECT_EQ(table.numberOfRows(table.numberOfSections() - 1), 1);
        }
    }
}

TEST_F(SolutionScreenTest, RowHeightsComeFromTheMapTheDefaultAndTheChartRatio) {
    // The map goes from row index to height and names rows 0 and 3 only.
    hand(5, 1, std::map<int, double>{{0, 50}, {3, 70}});
    auto& table = *solution->tableView();
    EXPECT_EQ(solution->heightForRow(table, {0, 0}), 50);
    // A row missing from the map gives no height of its own, which leaves it to the table's
    // default of 100 checked below.
    EXPECT_EQ(solution->heightForRow(table, {0, 1}), std::nullopt);
    EXPECT_EQ(solution->heightForRow(table, {0, 3}), 70);
    EXPECT_EQ(table.rowHeight(), 100);
    const double width = solution->view()->bounds().width();
    // With a width of zero the ratio check below would compare 0 with 0 and prove nothing.
    ASSERT_GT(width, 0);
    EXPECT_DOUBLE_EQ(*solution->heightForRow(table, {1, 0}), width / 2);
}

// A chart's colours are chosen for the background of one appearance and its size for one width:
// switching to the other appearance, or another width, builds the charts again.
TEST_F(SolutionScreenTest, ChartsAreBuiltAgainForTheOtherAppearanceAndWidth) {
    hand(2, 1);
    // Fetches the cell anew on each call, so that a chart built in the meantime is found. The
    // result is null if the row is missing or its first subview is not a line chart card.
    const auto chartIn = [this] {
        const auto cell = solution->tableView()->cellForRow({1, 0});
        const auto card =
            cell ? std::dynamic_pointer_cast<LineChartView>(cell->contentView()->subviews().at(0))
                 : nullptr;
        return card ? card->chartView() : nullptr;
    };
    const auto light = chartIn();
    ASSERT_TRUE(light);
    // chartTextColor() is asked again after the switch and then answers for the dark appearance,
    // so the same comparison is made against another colour.
    EXPECT_EQ(testsupport::drawnOptions(light).title.color, chartTextColor());

    setDark(true);
    loop().runUntilIdle();
    const auto dark = chartIn();
    ASSERT_TRUE(dark);
    // A different object shows that the chart was built again and not just recoloured; the old one
    // keeps its light title colour.
    EXPECT_NE(dark, light);
    EXPECT_EQ(testsupport::drawnOptions(dark).title.color, chartTextColor());
    EXPECT_NE(testsupport::drawnOptions(dark).title.color,
              testsupport::drawnOptions(light).title.color);
    // Building the charts again must not lose the steps that were handed over with them.
    EXPECT_EQ(solution->tableView()->numberOfRows(0), 2);

    // So does a window of another width: the chart fills the middle of its row again.
    for (const double width : {420.0, 1024.0}) {
        ui::Screen::main().setSize({width, 800});
        loop().runUntilIdle();
        const auto resized = solution->tableView()->cellForRow({1, 0});
        ASSERT_TRUE(resized);
        const auto card = resized->contentView()->subviews().at(0);
        // The card takes nine tenths of the page width: 378 of 420 and 921.6 of 1024. A chart kept
        // from the earlier width would miss these values.
        EXPECT_DOUBLE_EQ(card->frame()->width(), 0.9 * solution->view()->bounds().width());
        EXPECT_DOUBLE_EQ(solution->view()->bounds().width(), width);
    }
}

// The blank room below the last row is a quarter of the table's height: on the first solution,
// before the page was ever laid out, as on later ones, and after the window is turned.
TEST_F(SolutionScreenTest, FooterIsAQuarterOfTheTableFromTheFirstSolutionOn) {
    // Gives 0 when the footer, its frame or the table's height is missing, so such a case fails
    // the comparison with 0.25 instead of dividing by zero.
    const auto footerShare = [this] {
        const auto& table = *solution->tableView();
        const auto footer = table.tableFooterView();
        return footer && footer->frame() && table.bounds().height() > 0
                   ? footer->frame()->height() / table.bounds().height()
                   : 0.0;
    };
    hand(30, 0);
    EXPECT_DOUBLE_EQ(footerShare(), 0.25);
    // One tall and one wide size: a footer height worked out once and kept would fit at most one
    // of them.
    for (const ui::Size size : {ui::Size{420, 860}, ui::Size{860, 420}}) {
        ui::Screen::main().setSize(size);
        loop().runUntilIdle();
        EXPECT_DOUBLE_EQ(footerShare(), 0.25) << size.width;
    }
    // Goes to another page first, so that the later solution is shown by a fresh change of page.
    tabs->select(1);
    hand(3, 1);
    EXPECT_DOUBLE_EQ(footerShare(), 0.25);
}

TEST_F(SolutionScreenTest, ShowSolutionFillsAndSelectsTheSolutionPage) {
    hand(3, 1, std::nullopt, "le_manual");
    EXPECT_EQ(tabs->selectedIndex(), 2U);
    EXPECT_EQ(solution->solutionSteps().size(), 3U);
    EXPECT_EQ(solution->chartSteps().size(), 1U);
    EXPECT_TRUE(solution->tabItem().isEnabled());
    EXPECT_FALSE(solution->shareButton()->isHidden());
    EXPECT_FALSE(solution->manualButton()->isHidden());
    EXPECT_EQ(toolbar->toolbar().title(), localizedTitle(AppKey::FX));
    const auto cell = std::dynamic_pointer_cast<SolutionStepTableViewCell>(
        solution->tableView()->cellForRow({0, 1}));
    ASSERT_TRUE(cell);
    // Row 1 is labelled "Step 2", since rows count from 0 and the labels from 1.
    EXPECT_EQ(cell->stepTitleLabel()->text(), "Step 2    Add");
    EXPECT_EQ(cell->mathLabel()->latex(), "x = 1");

    // The empty list (not none) still clears the steps and selects the page.
    tabs->select(1);
    hand(0, 0);
    EXPECT_EQ(tabs->selectedIndex(), 2U);
    EXPECT_TRUE(solution->solutionSteps().empty());
    EXPECT_TRUE(solution->shareButton()->isHidden());
    EXPECT_TRUE(solution->manualButton()->isHidden());
    // The page is selected although its tab is disabled, so an empty solution can be on screen
    // while the tab cannot be chosen.
    EXPECT_FALSE(solution->tabItem().isEnabled());
}

TEST_F(SolutionScreenTest, ShowSolutionDoesNothingWithoutStepsContainerOrSolutionPage) {
    tabs->select(1);
    // No step list at all stops the call early: the chart passed along is not taken over and the
    // page stays where it was. An empty list behaves differently and clears the page.
    showSolution(*calculator, std::nullopt, makeCharts(1), "", std::nullopt, 100);
    EXPECT_EQ(tabs->selectedIndex(), 1U);
    EXPECT_TRUE(solution->chartSteps().empty());

    // This controller does not belong to the tabs, so no solution page can be found from it.
    ui::ViewController outside;
    showSolution(outside, makeSteps(2), {}, "", std::nullopt, 100);
    EXPECT_TRUE(solution->solutionSteps().empty());

    setSolutionTabIndex(0); // not a solution screen
    showSolution(*calculator, makeSteps(2), {}, "", std::nullopt, 100);
    setSolutionTabIndex(7); // past the pages
    showSolution(*calculator, makeSteps(2), {}, "", std::nullopt, 100);
    // One check covers both calls above, because steps taken over by either would still be there.
    EXPECT_TRUE(solution->solutionSteps().empty());
    EXPECT_EQ(tabs->selectedIndex(), 1U);
}

TEST_F(SolutionScreenTest, ClearNotificationEmptiesTheScreenButKeepsVideoLinks) {
    videoLinks = {"https://www.youtube.com/shorts/abcdefghijk"};
    hand(30, 1, std::nullopt, "manual");
    // Scrolls down first, so that the return to offset 0 is a visible effect of clearing.
    solution->tableView()->setContentOffset({0, 900});
    // The screen is checked without running the loop, so the clearing has to be complete by the
    // time post() returns.
    platform::NotificationCenter::shared().post(SolutionViewController::clearNotification);
    const auto& table = *solution->tableView();
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_TRUE(solution->solutionSteps().empty());
    EXPECT_TRUE(solution->chartSteps().empty());
    EXPECT_EQ(solution->manualImageName(), std::nullopt);
    EXPECT_FALSE(solution->tabItem().isEnabled());
    EXPECT_EQ(table.tableFooterView(), nullptr);
    // The video link is still held, but without steps it gets no section.
    EXPECT_EQ(table.numberOfSections(), 1);
    EXPECT_EQ(table.numberOfRows(0), 0);
    EXPECT_EQ(solution->videoUrlStrings().size(), 1U);
    EXPECT_EQ(tabs->selectedIndex(), 2U);
}

TEST_F(SolutionScreenTest, WithoutCalculatorTheTitleIsEmptyAndThereAreNoVideos) {
    videoLinks = {"https://www.youtube.com/shorts/abcdefghijk"};
    // The key is removed before the hand-over, because the title and the links are chosen by it at
    // that point.
    setCurrentAppKey(std::nullopt);
    hand(2, 0);
    EXPECT_EQ(toolbar->toolbar().title(), "");
    EXPECT_TRUE(solution->videoUrlStrings().empty());
}

TEST_F(SolutionScreenTest, HelpButtonPresentsTheManualOnlyWithAnImageName) {
    hand(2, 0, std::nullopt, "");
    solution->manualButtonPressed();
    loop().runUntilIdle();
    EXPECT_EQ(solution->presentedViewController(), nullptr);

    tabs->select(1);
    hand(2, 0, std::nullopt, "fx_manual");
    // The press goes through the button this time, so its connection to the handler is covered
    // too.
    solution->manualButton()->tap();
    loop().runUntilIdle();
    const auto manual =
        std::dynamic_pointer_cast<ManualViewController>(solution->presentedViewController());
    ASSERT_TRUE(manual);
    EXPECT_EQ(manual->imageName, "fx_manual");
    EXPECT_EQ(manual->modalPresentationStyle(), ui::ModalPresentationStyle::PageSheet);
}

TEST_F(SolutionScreenTest, HideContentWithoutCalculatorKeepsImageViews) {
    auto screen = std::make_shared<ui::ViewController>();
    auto image = std::make_shared<ui::ImageView>();
    auto stack = std::make_shared<ui::StackView>();
    auto field = std::make_shared<ui::Label>();
    stack->addArrangedSubview(field);
    screen->view()->addSubview(image);
    screen->view()->addSubview(stack);

    // The fixture starts with a calculator chosen, and in that state the call must leave the
    // screen alone.
    hideContentWithoutCalculator(*screen); // a calculator is chosen
    EXPECT_FALSE(stack->isHidden());

    setCurrentAppKey(std::nullopt);
    hideContentWithoutCalculator(*screen);
    EXPECT_FALSE(image->isHidden());
    EXPECT_TRUE(stack->isHidden());
    // The label is out of sight with its stack, but its own flag is untouched, so showing the
    // stack again is enough to bring it back.
    EXPECT_FALSE(field->isHidden()); // only direct subviews
}

} // namespace
} // namespace quarvel
