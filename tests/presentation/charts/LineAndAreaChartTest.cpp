/*
 * Checks what line, step and histogram charts hand to the chart view, by building each from its
 * data and reading back the options last drawn. The line chart draws a segment and its marked
 * points, the step chart draws the data and an extended copy of it, and the histogram draws one
 * area for each colour that has points. Series order matters throughout, since the tests address
 * series by index. A last table compares series names and decimal places across these charts and
 * the trigonometric one.
 */
#include "ChartTestSupport.h"
#include "presentation/charts/AreaChartView.h"
#include "presentation/charts/ChartColors.h"
#include "presentation/charts/LineChartView.h"
#include "presentation/charts/SplineChartView.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using testsupport::drawnOptions;
using testsupport::pointsOf;

const ui::Rect frame = ui::makeRect(20, 10, 360, 180);

// The points lie on y = 2x + 1: x = -10 gives -19, x = 10 gives 21, and the marked points are (0,
// 1) and (2, 5). The axis limit is left to the caller, as its sign is under test.
LineChartData linearFunction(double axisLimit) {
    LineChartData data;
    data.chartTitle = "Linear function";
    data.dataName = "y";
    data.chartColorHexCode = "#ff3e7f";
    data.startPoint = {-10, -19};
    data.endPoint = {10, 21};
    data.markedPoints = {{0, 1}, {2, 5}};
    data.axisLimit = axisLimit;
    return data;
}

TEST(LineChartTest, DrawsTheSegmentAndTheMarkedPoints) {
    const auto view = LineChartManager::makeLineChart(linearFunction(10), frame);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->frame(), frame);
    EXPECT_EQ(view->contentView()->frame(), ui::makeRect(0, 0, 360, 180));
    EXPECT_EQ(view->chartView()->frame(), ui::makeRect(0, 0, 360, 180));
    EXPECT_GT(view->contentView()->layer().style.shadowOpacity, 0);
    EXPECT_FALSE(view->chartView()->chart().scrollEnabled());

    const auto& options = drawnOptions(view->chartView());
    EXPECT_EQ(options.chartType, charts::SeriesType::line);
    EXPECT_EQ(options.title.text, "Linear function");
    EXPECT_EQ(options.colors, chartMarkColors({"#ff3e7f"}));
    // Markers are off for the whole chart; the second series turns them on for itself with a
    // radius of 5, so dots appear on the marked points and not on the ends of the segment.
    EXPECT_EQ(options.markerRadius, 0);
    ASSERT_EQ(options.series.size(), 2U);
    EXPECT_EQ(options.series[0].name, "y");
    EXPECT_EQ(options.series[0].data, pointsOf({{-10, -19}, {10, 21}}));
    EXPECT_FALSE(options.series[0].marker);
    EXPECT_EQ(options.series[1].data, pointsOf({{0, 1}, {2, 5}}));
    ASSERT_TRUE(options.series[1].marker);
    EXPECT_EQ(options.series[1].marker->radius, 5);
    EXPECT_EQ(options.xAxis.title, "x");
    EXPECT_EQ(options.yAxis.title, "y");
}

// A limit of -10 must give the same axes as 10. Used with its sign it would put the minimum above
// the maximum, and a negative step has no ticks.
TEST(LineChartTest, BothAxesRunOverTheAbsoluteLimit) {
    for (const double limit : {10.0, -10.0}) {
        const auto view = LineChartManager::makeLineChart(linearFunction(limit), frame);
        const auto& options = drawnOptions(view->chartView());
        for (const auto* axis : {&options.xAxis, &options.yAxis}) {
            EXPECT_EQ(axis->min, -10);
            EXPECT_EQ(axis->max, 10);
            EXPECT_EQ(axis->tickPositions,
                      (std::vector<double>{-10, -7.5, -5, -2.5, 0, 2.5, 5, 7.5, 10}));
            EXPECT_EQ(axis->minorTickInterval->value, 0.5);
        }
    }
}

// One point is added a unit before the first x and one a unit after the last: data from 0 to 2 is
// extended to -1 and 3. A normal function starts at level 0 and ends at 1; a converse one starts
// at 1 and ends at 0.
TEST(StepChartTest, ExtendsTheStepsToTheLevelsZeroAndOne) {
    struct Case {
        bool isConverse;
        ChartPoints extended;
    };
    const Case cases[] = {
        {false, {{-1, 0}, {0, 0.25}, {1, 0.75}, {2, 1}, {3, 1}}},
        {true, {{-1, 1}, {0, 0.25}, {1, 0.75}, {2, 1}, {3, 0}}},
    };
    for (const auto& c : cases) {
        DistributionFunctionChartData data;
        data.chartTitle = "Distribution function";
        data.dataName = "F(X)";
        data.xAxisName = "x";
        data.chartColorHexCode = "#00e575";
        data.dataSet = {{0, 0.25}, {1, 0.75}, {2, 1}};
        data.isConverse = c.isConverse;
        const auto view = LineChartManager::makeStepChart(data, frame);
        ASSERT_TRUE(view);
        const auto& options = drawnOptions(view->chartView());
        ASSERT_EQ(options.series.size(), 2U);
        // The first series holds the data as given and carries the markers. The extended series
        // has none, so the two added points don't look like jumps.
        EXPECT_EQ(options.series[0].data, pointsOf(data.dataSet));
        EXPECT_EQ(options.series[0].step, charts::StepMode::left);
        EXPECT_EQ(options.series[0].marker->radius, 5);
        EXPECT_EQ(options.series[1].data, pointsOf(c.extended)) << c.isConverse;
        EXPECT_EQ(options.series[1].step, charts::StepMode::left);
        EXPECT_FALSE(options.series[1].marker);
        EXPECT_EQ(options.colors, chartMarkColors({"#00e575"}));
        EXPECT_EQ(options.tooltip.headerFormat, "x: {point.key}<br/>");
        EXPECT_EQ(options.tooltip.pointFormat, "F(X): {point.y}<br/>");
        // No range is set on the axes, which leaves the chart free to fit the added points.
        EXPECT_FALSE(options.xAxis.min);
        EXPECT_FALSE(options.yAxis.max);
    }
}

// Without data there is no first or last x to extend from, so the result is null.
TEST(StepChartTest, AnEmptyDataSetGivesNoChart) {
    DistributionFunctionChartData data;
    EXPECT_FALSE(LineChartManager::makeStepChart(data, frame));
}

// Each series gets a zero point one unit below its smallest x and one above its largest, so that
// the area comes down to the axis at both ends. The given points keep their order, even when
// unsorted.
TEST(HistogramChartTest, ClosesEverySeriesWithZeroPoints) {
    HistogramChartData data;
    data.chartTitle = "Histogram";
    data.dataName = "P(X=k)";
    data.xAxisName = "k";
    data.dataSetWithColorTheme = {
        {"#00e575", {{0, 0.25}, {1, 0.5}, {2, 0.25}}},
        {"#8cb3ff", {{5, 0.1}, {}, {3, 0.2}}}, // an empty point counts as x = 0
        {"#123456", {}},                       // no points: left out
    };
    const auto view = AreaChartManager::makeHistogramChart(data, frame);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->chartView()->frame(), ui::makeRect(0, 0, 360, 180));
    EXPECT_GT(view->chartView()->layer().style.shadowOpacity, 0);
    const auto& options = drawnOptions(view->chartView());
    EXPECT_EQ(options.chartType, charts::SeriesType::area);
    // The chart has no colour list because each series brings its own colour; a shared list would
    // go out of step once an entry without points is left out.
    EXPECT_TRUE(options.colors.empty());
    EXPECT_EQ(options.markerRadius, 0);
    ASSERT_EQ(options.series.size(), 2U);
    EXPECT_EQ(options.series[0].data, pointsOf({{-1, 0}, {0, 0.25}, {1, 0.5}, {2, 0.25}, {3, 0}}));
    EXPECT_EQ(options.series[0].color, chartMarkColor("#00e575"));
    EXPECT_EQ(options.series[0].step, charts::StepMode::center);
    EXPECT_EQ(options.series[0].name, "P(X=k)");
    // The empty point counts as x = 0, so the smallest x is 0 and not 3, and the series opens at
    // -1. The largest is 5, though it comes first, so it closes at 6.
    EXPECT_EQ(options.series[1].data, pointsOf({{-1, 0}, {5, 0.1}, {}, {3, 0.2}, {6, 0}}));
    EXPECT_EQ(options.series[1].color, chartMarkColor("#8cb3ff"));
    EXPECT_EQ(options.xAxis.title, "k");
    EXPECT_EQ(options.yAxis.title, "P(X=k)");
}

// Each series says what it shows, also where a chart draws one thing twice (a line and its
// marked points, the steps and their jumps, the two colours of a histogram), and the tooltip
// writes numbers with the places of the chart's calculator.
TEST(ChartSeriesNamesTest, EverySeriesHasItsOwnName) {
    auto steps = std::make_shared<DistributionFunctionChartData>();
    steps->dataName = "P(50; 0.2; X > x)";
    steps->dataSet = {{0, 1}, {1, 0.5}};
    steps->isConverse = true;
    steps->places = 5;
    auto histogram = std::make_shared<HistogramChartData>();
    histogram->dataName = "P(50; 0.2; X=k)";
    histogram->dataSetWithColorTheme = {{"#00e575", {{13, 0.1}}, "k > 12"},
                                        {"#8cb3ff", {{12, 0.2}}, "k ≤ 12"}};
    histogram->places = 5;
    // Length and period are both 4π, which fits sin(0.5x): 2π divided by 0.5 is 4π.
    auto graph = std::make_shared<TrigonometricChartData>();
    graph->lengthOfGraph = 4 * 3.14159;
    graph->periodLength = 4 * 3.14159;
    graph->amplitude = 2;
    graph->type = TrigonometricType::sin;
    graph->functionName = "f(x) = 2·sin(0.5x)";
    // A missing view becomes a null chart view, which drawnOptions reports as a failed test
    // instead of a crash.
    const auto chartOf = [](const auto& view) {
        return view ? view->chartView() : std::shared_ptr<ui::ChartView>();
    };
    struct Case {
        const char* chart;
        std::shared_ptr<ui::ChartView> chartView;
        std::vector<std::string> names;
        int places;
    };
    // The line and trigonometric data set no places and expect 10; the other two set 5 and must
    // get it back. In the step chart the jump points come first and the data name goes to the
    // extended steps.
    const Case cases[] = {
        {"line",
         chartOf(LineChartManager::makeLineChart(linearFunction(10), frame)),
         {"y", "Points"},
         10},
        {"steps",
         chartOf(LineChartManager::makeStepChart(*steps, frame)),
         {"Jump points", steps->dataName},
         5},
        {"histogram",
         chartOf(AreaChartManager::makeHistogramChart(*histogram, frame)),
         {"k > 12", "k ≤ 12"},
         5},
        {"trigonometric",
         chartOf(SplineChartManager::makeTrigonometricChart(*graph, frame)),
         {"f(x) = 2·sin(0.5x)"},
         10},
    };
    for (const auto& c : cases) {
        const auto& options = drawnOptions(c.chartView);
        // The names are gathered in drawing order and compared as one list, so a missing, extra or
        // swapped series fails without an index out of range.
        std::vector<std::string> names;
        for (const auto& series : options.series) {
            names.push_back(series.name);
        }
        EXPECT_EQ(names, c.names) << c.chart;
        EXPECT_EQ(options.tooltip.valueDecimals, c.places) << c.chart;
    }
}

} // namespace
} // namespace quarvel
