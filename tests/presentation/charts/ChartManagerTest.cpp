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
    EXPECT_EQ(UnitCircleChartData(-1e9, 0, 0, 0, Quadrant::fourth).frameRatio, 2.0);
    EXPECT_EQ(LineChartData().frameRatio, 1.0);
}

TEST(ChartDataTest, CaptureFlagStartsClear) {
    EXPECT_FALSE(isCapturingSolution());
    setCapturingSolution(true);
    EXPECT_TRUE(isCapturingSolution());
    setCapturingSolution(false);
    EXPECT_FALSE(isCapturingSolution());
}

TEST(ChartManagerTest, ChartFillsTheMiddleOfItsRow) {
    struct Case {
        double width;
        double frameRatio;
        double rowHeight;
        ui::Rect rect;
    };
    const Case cases[] = {
        {400, 2.0, 200, ui::makeRect(20, 10, 360, 180)},
        {400, 5.0, 80, ui::makeRect(20, 4, 360, 72)},
        {400, 1.0, 400, ui::makeRect(20, 20, 360, 360)},
        // a ratio that is not a positive number counts as 1
        {400, 0.0, 400, ui::makeRect(20, 20, 360, 360)},
        {400, -2.0, 400, ui::makeRect(20, 20, 360, 360)},
        {400, NAN, 400, ui::makeRect(20, 20, 360, 360)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChartManager::rowHeight(c.width, c.frameRatio), c.rowHeight) << c.frameRatio;
        EXPECT_EQ(ChartManager::chartRect(c.width, c.frameRatio), c.rect) << c.frameRatio;
        const auto view = ChartManager::makeChartView(lineChart(c.frameRatio), *screenOfWidth(400));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->frame(), c.rect) << c.frameRatio;
    }
    EXPECT_EQ(ChartManager::rowHeight(400, ChartRow{lineChart(2.0), lineChart(1.0)}), 200);
    EXPECT_EQ(ChartManager::rowHeight(400, ChartRow{}), 0);
}

// A probability tree's row is as high as the tree drawn to fit its card, whatever its ratio says:
// never cut at the bottom, never a tall empty card under a wide, flat tree.
TEST(ChartManagerTest, TreeRowIsAsHighAsItsFittedTree) {
    for (const auto& [trials, width] :
         {std::pair{2, 420.0}, {5, 420.0}, {5, 1024.0}, {10, 768.0}}) {
        auto tree = std::make_shared<BernoulliDistributionTreeChartData>();
        tree->trials = trials;
        tree->probabilityOfSuccess = 0.3;
        const auto fitted = TreeChartManager::fit(trials, 0.3, 0.9 * width);
        ASSERT_TRUE(fitted);
        EXPECT_NEAR(ChartManager::rowHeight(width, ChartRow{tree}), fitted->size.height / 0.9, 1e-9)
            << trials << " at " << width;
        const auto view = ChartManager::makeChartView(tree, *screenOfWidth(width));
        ASSERT_TRUE(view);
        EXPECT_NEAR(view->frame()->height(), fitted->size.height, 1e-9)
            << trials << " at " << width;
        EXPECT_NEAR(view->frame()->width(), 0.9 * width, 1e-9);
    }
    // Beyond the largest tree nothing is drawn: the row keeps its own ratio.
    auto tooDeep = std::make_shared<BernoulliDistributionTreeChartData>();
    tooDeep->trials = 11;
    EXPECT_EQ(ChartManager::rowHeight(400, ChartRow{tooDeep}), 400);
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
    EXPECT_FALSE(ChartManager::makeChartView(curve(), *screen));
    EXPECT_FALSE(ChartManager::makeChartView(nullptr, *screen));
}

TEST(ChartManagerTest, SplineRowsHoldOnlySplineItems) {
    const auto screen = screenOfWidth(400);
    const auto two = std::dynamic_pointer_cast<SplineChartView>(
        ChartManager::makeSplineRowView({curve(), curve()}, *screen));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->chartView()->chart().options()->series.size(), 2U);
    EXPECT_FALSE(ChartManager::makeSplineRowView({}, *screen));
    EXPECT_FALSE(ChartManager::makeSplineRowView({curve(), lineChart()}, *screen));
    EXPECT_FALSE(ChartManager::makeSplineRowView({curve(), nullptr}, *screen));
}

TEST(ChartTableViewCellTest, ShowsOneChartPerRow) {
    const auto screen = screenOfWidth(400);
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
    EXPECT_EQ(cell->chartData().size(), 2U);

    cell->configure({}, *screen);
    EXPECT_TRUE(cell->contentView()->subviews().empty());
}

} // namespace
} // namespace quarvel
