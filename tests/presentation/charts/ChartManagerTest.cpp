/*
 * Checks how chart data becomes a row height, a chart frame and a view of the right kind, and how
 * a table cell shows the result. Small builders supply one sample of a kind of data. The size
 * tests compare the manager's height and rectangle with the frame of the view it makes, because
 * table layout and drawing must agree. The last tests cover rows with several items and the reuse
 * of a cell.
 */
#include "presentation/charts/ChartManager.h"

#include "presentation/charts/AreaChartView.h"
#include "presentation/charts/ChartTableViewCell.h"
#include "presentation/charts/LineChartView.h"
#include "presentation/charts/SplineChartView.h"
#include "presentation/charts/TreeChartView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace quarvel {
namespace {

// The height of 800 is more than a 400 point wide chart of ratio 1 needs, so it sets no limit in
// the tests that use it.
std::shared_ptr<ui::View> screenOfWidth(double width) {
    auto view = std::make_shared<ui::View>();
    view->setFrame(ui::makeRect(0, 0, width, 800));
    return view;
}

std::shared_ptr<LineChartData> lineChart(double frameRatio = 1.0) {
    auto data = std::make_shared<LineChartData>();
    data->frameRatio = frameRatio;
    data->startPoint = {-1, -1};
    data->endPoint = {1, 1};
    data->axisLimit = 10;
    return data;
}

std::shared_ptr<HistogramChartData> histogram() {
    auto data = std::make_shared<HistogramChartData>();
    data->dataSetWithColorTheme = {{"#00e575", {{0, 0.5}, {1, 0.5}}}};
    return data;
}

// A curve is drawn as part of a spline row; the single chart path gives no view for it.
std::shared_ptr<CommonSplineChartData> curve() {
    auto data = std::make_shared<CommonSplineChartData>();
    data->dataSet = {{0, 1}, {1, 2}};
    return data;
}

std::shared_ptr<TrigonometricChartData> sine() {
    auto data = std::make_shared<TrigonometricChartData>();
    data->type = TrigonometricType::sin;
    data->lengthOfGraph = std::numbers::pi;
    data->periodLength = 2 * std::numbers::pi;
    data->amplitude = 1;
    return data;
}

// The ratio follows the flag: 5 for a presentation view, which makes a flat strip, and 1
// otherwise.
std::shared_ptr<DistributionFunctionChartData> distribution(bool presentation) {
    auto data = std::make_shared<DistributionFunctionChartData>();
    data->dataSet = {{0, 0.25}, {1, 1}};
    data->isPresentationView = presentation;
    data->frameRatio = presentation ? 5.0 : 1.0;
    return data;
}

TEST(ChartDataTest, UnitCircleDataIsTwiceAsWideAsHigh) {
    const UnitCircleChartData made(400, 6.98, 40, 1, Quadrant::first);
    EXPECT_EQ(made.frameRatio, 2.0);
    EXPECT_EQ(made.fullCircles, 1);
    EXPECT_EQ(made.quadrant, Quadrant::first);
    // The constructor sets the ratio to 2 whatever the other arguments are, even a hugely negative
    // one; plain line data starts at 1.
    EXPECT_EQ(UnitCircleChartData(-1e9, 0, 0, 0, Quadrant::fourth).frameRatio, 2.0);
    EXPECT_EQ(LineChartData().frameRatio, 1.0);
}

TEST(ChartDataTest, CaptureFlagStartsClear) {
    EXPECT_FALSE(isCapturingSolution());
    setCapturingSolution(true);
    EXPECT_TRUE(isCapturingSolution());
    // The flag is global, so it must be cleared again or later tests in the same process would see
    // a capture running.
    setCapturingSolution(false);
    EXPECT_FALSE(isCapturingSolution());
}

std::shared_ptr<ui::View> screenOf(double width, double height) {
    auto view = std::make_shared<ui::View>();
    view->setFrame(ui::makeRect(0, 0, width, height));
    return view;
}

// A row is width / ratio high and its chart fills the middle 90 % of it, unless that is higher
// than the screen's part in sight: then the row is as high as that part, and the chart keeps its
// ratio, narrower, in the row's middle.
TEST(ChartManagerTest, ChartFillsTheMiddleOfItsRowAndIsSeenWhole) {
    struct Case {
        ChartManager::Room room;
        double frameRatio;
        double rowHeight;
        ui::Rect rect;
    };
    // For 1024 x 695 at ratio 1 the row would be 1024 high, so it is held to 695. The chart is
    // then 0.9 * 695 = 625.5 high and as wide, and starts at (1024 - 625.5) / 2 = 199.25. At ratio
    // 2 the row needs just 512, so the width decides: 0.9 * 1024 = 921.6 by 460.8.
    const Case cases[] = {
        {{400, 800}, 2.0, 200, ui::makeRect(20, 10, 360, 180)},
        {{400, 800}, 5.0, 80, ui::makeRect(20, 4, 360, 72)},
        {{400, 800}, 1.0, 400, ui::makeRect(20, 20, 360, 360)},
        // a ratio that is not a positive number counts as 1
        {{400, 800}, 0.0, 400, ui::makeRect(20, 20, 360, 360)},
        {{400, 800}, -2.0, 400, ui::makeRect(20, 20, 360, 360)},
        {{400, 800}, NAN, 400, ui::makeRect(20, 20, 360, 360)},
        // a height of 0 sets no limit
        {{1024, 0}, 1.0, 1024, ui::makeRect(51.2, 51.2, 921.6, 921.6)},
        // a laptop: 695 points in sight under the bars
        {{1024, 695}, 1.0, 695, ui::makeRect(199.25, 34.75, 625.5, 625.5)},
        {{1024, 695}, 2.0, 512, ui::makeRect(51.2, 25.6, 921.6, 460.8)},
        // a phone on its side
        {{740, 250}, 2.0, 250, ui::makeRect(145, 12.5, 450, 225)},
    };
    for (const auto& c : cases) {
        const auto where = ::testing::Message()
                           << c.room.width << " x " << c.room.height << " at " << c.frameRatio;
        EXPECT_EQ(ChartManager::rowHeight(c.room, c.frameRatio), c.rowHeight) << where;
        const ui::Rect rect = ChartManager::chartRect(c.room, c.frameRatio);
        EXPECT_NEAR(rect.minX(), c.rect.minX(), 1e-9) << where;
        EXPECT_NEAR(rect.minY(), c.rect.minY(), 1e-9) << where;
        EXPECT_NEAR(rect.width(), c.rect.width(), 1e-9) << where;
        EXPECT_NEAR(rect.height(), c.rect.height(), 1e-9) << where;
        // The chart may not reach below its row; the small margin allows for rounding.
        EXPECT_LE(rect.maxY(), c.rowHeight + 1e-9) << where;
        const auto view = ChartManager::makeChartView(lineChart(c.frameRatio),
                                                      *screenOf(c.room.width, c.room.height));
        ASSERT_TRUE(view);
        // Compared exactly, as the view's frame should come from the same calculation as the
        // rectangle.
        EXPECT_EQ(view->frame(), rect) << where;
    }
    // For a row of several items the result here is 400 / 2.0 = 200, although the second item
    // alone would need 400. A row without items takes no height.
    EXPECT_EQ(ChartManager::rowHeight({400, 800}, ChartRow{lineChart(2.0), lineChart(1.0)}), 200);
    EXPECT_EQ(ChartManager::rowHeight({400, 800}, ChartRow{}), 0);
}

// A probability tree's row is as high as the tree drawn to fit its card, whatever its ratio says:
// never cut at the bottom, never a tall empty card under a wide, flat tree, never higher than the
// screen's part in sight.
TEST(ChartManagerTest, TreeRowIsAsHighAsItsFittedTree) {
    struct Case {
        int trials;
        ChartManager::Room room;
    };
    // The cases mix small and deep trees with narrow, wide and low rooms; a room height of 0 again
    // means no limit.
    for (const auto& [trials, room] :
         {Case{2, {420, 700}}, Case{5, {420, 700}}, Case{5, {1024, 695}}, Case{10, {768, 0}},
          Case{10, {1024, 695}}, Case{7, {740, 250}}}) {
        const auto where = ::testing::Message()
                           << trials << " at " << room.width << " x " << room.height;
        auto tree = std::make_shared<BernoulliDistributionTreeChartData>();
        tree->trials = trials;
        tree->probabilityOfSuccess = 0.3;
        const auto fitted =
            TreeChartManager::fit(trials, 0.3, {0.9 * room.width, 0.9 * room.height});
        ASSERT_TRUE(fitted);
        // The fitted tree is 90 % of the row, so dividing by 0.9 gives the row back: a tree 180
        // high needs a row of 200.
        EXPECT_NEAR(ChartManager::rowHeight(room, ChartRow{tree}), fitted->size.height / 0.9, 1e-9)
            << where;
        if (room.height > 0) {
            EXPECT_LE(ChartManager::rowHeight(room, ChartRow{tree}), room.height + 1e-9) << where;
        }
        const auto view = ChartManager::makeChartView(tree, *screenOf(room.width, room.height));
        ASSERT_TRUE(view);
        EXPECT_NEAR(view->frame()->height(), fitted->size.height, 1e-9) << where;
        // The view keeps the full 90 % of the width even when the fitted tree is narrower; just
        // its height follows the tree.
        EXPECT_NEAR(view->frame()->width(), 0.9 * room.width, 1e-9) << where;
    }
    // Beyond the largest tree nothing is drawn: the row keeps its own ratio.
    auto tooDeep = std::make_shared<BernoulliDistributionTreeChartData>();
    // Eleven trials are one more than the largest case above. With no fitted tree to measure, the
    // height is width / ratio again, here 400 / 1.
    tooDeep->trials = 11;
    EXPECT_EQ(ChartManager::rowHeight({400, 800}, ChartRow{tooDeep}), 400);
}

TEST(ChartManagerTest, PicksTheViewByKind) {
    const auto screen = screenOfWidth(400);
    EXPECT_TRUE(std::dynamic_pointer_cast<LineChartView>(
        ChartManager::makeChartView(lineChart(), *screen)));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<SplineChartView>(ChartManager::makeChartView(sine(), *screen)));
    EXPECT_TRUE(std::dynamic_pointer_cast<AreaChartView>(
        ChartManager::makeChartView(histogram(), *screen)));
    EXPECT_TRUE(std::dynamic_pointer_cast<LineChartView>(
        ChartManager::makeChartView(distribution(false), *screen)));
    // A lone spline item and missing data both give null, so a caller has to check the result
    // before using it.
    EXPECT_FALSE(ChartManager::makeChartView(curve(), *screen));
    EXPECT_FALSE(ChartManager::makeChartView(nullptr, *screen));
}

TEST(ChartManagerTest, SplineRowsHoldOnlySplineItems) {
    const auto screen = screenOfWidth(400);
    const auto two = std::dynamic_pointer_cast<SplineChartView>(
        ChartManager::makeSplineRowView({curve(), curve()}, *screen));
    ASSERT_TRUE(two);
    // The items of a row share one chart, each as a series of its own.
    EXPECT_EQ(two->chartView()->chart().options()->series.size(), 2U);
    EXPECT_FALSE(ChartManager::makeSplineRowView({}, *screen));
    // One item that is not a spline, or is null, rejects the whole row; the good curve is not
    // drawn alone.
    EXPECT_FALSE(ChartManager::makeSplineRowView({curve(), lineChart()}, *screen));
    EXPECT_FALSE(ChartManager::makeSplineRowView({curve(), nullptr}, *screen));
}

TEST(ChartTableViewCellTest, ShowsOneChartPerRow) {
    const auto screen = screenOfWidth(400);
    // The same cell is configured again and again below, so each step also checks that the
    // previous chart view was removed.
    auto cell = std::make_shared<ChartTableViewCell>();
    EXPECT_EQ(cell->reuseIdentifier(), "chartCell");
    EXPECT_TRUE(cell->chartData().empty());

    cell->configure({curve()}, *screen); // a single spline item goes the row's way
    ASSERT_EQ(cell->contentView()->subviews().size(), 1U);
    EXPECT_TRUE(std::dynamic_pointer_cast<SplineChartView>(cell->contentView()->subviews()[0]));

    cell->configure({distribution(false)}, *screen);
    ASSERT_EQ(cell->contentView()->subviews().size(), 1U);
    EXPECT_TRUE(std::dynamic_pointer_cast<LineChartView>(cell->contentView()->subviews()[0]));

    cell->configure({histogram()}, *screen); // a reused cell keeps only the new chart
    ASSERT_EQ(cell->contentView()->subviews().size(), 1U);
    EXPECT_TRUE(std::dynamic_pointer_cast<AreaChartView>(cell->contentView()->subviews()[0]));
    EXPECT_EQ(cell->chartData().size(), 1U);

    cell->configure({lineChart(), lineChart()}, *screen); // mixed or unsupported rows stay empty
    EXPECT_TRUE(cell->contentView()->subviews().empty());
    // The cell keeps the data it was given even when it can draw none of it, so a filled
    // chartData() does not prove that a chart is shown.
    EXPECT_EQ(cell->chartData().size(), 2U);

    cell->configure({}, *screen);
    EXPECT_TRUE(cell->contentView()->subviews().empty());
}

} // namespace
} // namespace quarvel
