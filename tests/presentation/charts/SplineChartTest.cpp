/*
 * Checks the sampling of sine, cosine and tangent, the look of the charts drawn from the samples,
 * and the charts that put several ready-made curves in one row. Sampling runs from the offset to
 * the length of the graph, so the length is an end position and not a distance. The chart tests
 * build a view and read back its drawn options, and data that can't be drawn gives no view.
 */
#include "ChartTestSupport.h"
#include "presentation/charts/ChartColors.h"
#include "presentation/charts/SplineChartView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace quarvel {
namespace {

using testsupport::drawnOptions;
using testsupport::pointsOf;

constexpr double pi = std::numbers::pi;
const ui::Rect frame = ui::makeRect(20, 20, 360, 360);

// Starts with the plain function, period 2π and amplitude 1, so a test names just what it changes.
// With an offset of -π/2 and a length of 4π the range is 4.5π.
TrigonometricChartData graph(TrigonometricType type, double length, double offset,
                             double period = 2 * pi, double amplitude = 1) {
    TrigonometricChartData data;
    data.type = type;
    data.lengthOfGraph = length;
    data.offset = offset;
    data.periodLength = period;
    data.amplitude = amplitude;
    return data;
}

// There is one sample more than there are steps, and the step is the range divided by their
// number, rounded to three places. For the sine, 4.5π over 144 steps is 0.09817, so 0.098; for the
// tangent, over 4050 steps, it is 0.00349, so 0.003. A negative range has a negative step, and an
// empty one repeats the same x five times.
TEST(TrigonometricSamplingTest, StepsAndSampleCounts) {
    struct Case {
        const char* name;
        TrigonometricChartData data;
        std::size_t count;
        double step;
    };
    const Case cases[] = {
        {"sine over 4.5π", graph(TrigonometricType::sin, 4 * pi, -pi / 2), 145, 0.098},
        {"cosine over 4.5π", graph(TrigonometricType::cos, 4 * pi, -pi / 2), 145, 0.098},
        {"tangent over 4.5π", graph(TrigonometricType::tan, 4 * pi, -pi / 2), 4051, 0.003},
        {"sine of 90°", graph(TrigonometricType::sin, pi / 2, 0), 17, 0.098},
        {"empty range", graph(TrigonometricType::sin, 0, 0), 5, 0},
        {"negative angle", graph(TrigonometricType::sin, -pi, 0), 33, -0.098},
        {"tangent of a negative range", graph(TrigonometricType::tan, -1, 0), 13, -0.083},
        {"huge angle is capped", graph(TrigonometricType::sin, 1e12, 0),
         SplineChartManager::maximumSampleSteps + 1, 5e7},
        {"infinite angle", graph(TrigonometricType::cos, INFINITY, 0),
         SplineChartManager::maximumSampleSteps + 1, INFINITY},
    };
    for (const auto& c : cases) {
        const ChartPoints points = SplineChartManager::samplePoints(c.data);
        ASSERT_EQ(points.size(), c.count) << c.name;
        // With an infinite length the number of points is all that can be checked, as differences
        // between such x values are not finite numbers.
        if (std::isfinite(c.step)) {
            EXPECT_DOUBLE_EQ(points[0][0], c.data.offset) << c.name;
            EXPECT_NEAR(points[1][0] - points[0][0], c.step, 1e-12) << c.name;
        }
    }
}

TEST(TrigonometricSamplingTest, ValuesAreRoundedAndXIsNot) {
    const ChartPoints points =
        SplineChartManager::samplePoints(graph(TrigonometricType::sin, 4 * pi, -pi / 2));
    EXPECT_DOUBLE_EQ(points.front()[0], -pi / 2);
    // The last x is the offset plus 144 rounded steps, about 12.54. That is a little short of 4π,
    // because the rounding drops a bit of each step.
    EXPECT_DOUBLE_EQ(points.back()[0], -pi / 2 + 144 * 0.098);
    EXPECT_EQ(points.front()[1], -1);
    for (const auto& point : points) {
        // A y value with three places is a whole number once multiplied by 1000, within the error
        // of a double.
        EXPECT_NEAR(point[1] * 1000, std::round(point[1] * 1000), 1e-6);
    }
    const ChartPoints tangent =
        SplineChartManager::samplePoints(graph(TrigonometricType::tan, 4 * pi, -pi / 2));
    // Rounding 0.00349 down to 0.003 costs far more over 4050 steps: the tangent covers 12.15 from
    // -π/2 and ends near 10.58, well before 4π at 12.57.
    EXPECT_NEAR(tangent.back()[0], 10.58, 0.01);
    const ChartPoints scaled =
        SplineChartManager::samplePoints(graph(TrigonometricType::cos, pi, 0, pi, 3));
    EXPECT_EQ(scaled.front()[1], 3);
}

// The number of samples depends on the range and not on the period, so a range of π still gives 32
// steps and 33 points. The y value becomes NaN.
TEST(TrigonometricSamplingTest, AZeroPeriodGivesGapsNotAHang) {
    const ChartPoints points =
        SplineChartManager::samplePoints(graph(TrigonometricType::sin, pi, 0, 0));
    EXPECT_EQ(points.size(), 33U);
    EXPECT_TRUE(std::isnan(points[0][1]));
}

// The tangent grows without bound near its poles, so its y axis is fixed to -3 to 3 and it is
// drawn as small dots. Sine and cosine leave the y range to the chart, even with an amplitude of
// 1.5.
TEST(TrigonometricChartTest, AppearanceByFunction) {
    struct Case {
        TrigonometricType type;
        const char* series;
        const char* title;
        const char* color;
        charts::SeriesType chartType;
        double markerRadius;
        std::optional<double> yMin;
        std::optional<double> yMax;
    };
    const Case cases[] = {
        {TrigonometricType::sin, "sin(x)", "Sin", "#FF0000", charts::SeriesType::spline, 0,
         std::nullopt, std::nullopt},
        {TrigonometricType::cos, "cos(x)", "Cos", "#000CFF", charts::SeriesType::spline, 0,
         std::nullopt, std::nullopt},
        {TrigonometricType::tan, "tan(x)", "Tan", "#00E13A", charts::SeriesType::scatter, 1, -3, 3},
    };
    for (const auto& c : cases) {
        const auto view = SplineChartManager::makeTrigonometricChart(
            graph(c.type, 4 * pi, -pi / 2, 2 * pi, 1.5), frame);
        ASSERT_TRUE(view);
        const auto& options = drawnOptions(view->chartView());
        EXPECT_EQ(options.title.text, c.title);
        EXPECT_EQ(options.chartType, c.chartType);
        EXPECT_EQ(options.colors, std::vector<ui::Color>{chartMarkColor(c.color)});
        EXPECT_EQ(options.markerRadius, c.markerRadius);
        ASSERT_EQ(options.series.size(), 1U);
        EXPECT_EQ(options.series[0].name, c.series);
        EXPECT_EQ(options.yAxis.title, "y"); // the series' name stands in the legend
        EXPECT_EQ(options.yAxis.min, c.yMin) << c.title;
        EXPECT_EQ(options.yAxis.max, c.yMax) << c.title;
        EXPECT_TRUE(options.xAxis.labels.formatter);
        EXPECT_EQ(options.xAxis.title, "x");
    }
}

// Each case starts from data that would give a chart and clears one optional field, so that field
// alone explains the missing view.
TEST(TrigonometricChartTest, NeedsTypeAndLength) {
    TrigonometricChartData noType = graph(TrigonometricType::sin, pi, 0);
    noType.type.reset();
    TrigonometricChartData noLength = graph(TrigonometricType::sin, pi, 0);
    noLength.lengthOfGraph.reset();
    EXPECT_FALSE(SplineChartManager::makeTrigonometricChart(noType, frame));
    EXPECT_FALSE(SplineChartManager::makeTrigonometricChart(noLength, frame));
}

// The points are taken by value and moved into the data, so a caller can pass a braced list
// without a second copy.
std::shared_ptr<CommonSplineChartData> curve(const char* title, const char* name, const char* color,
                                             ChartPoints points) {
    auto data = std::make_shared<CommonSplineChartData>();
    data->chartTitle = title;
    data->dataName = name;
    data->chartColorHexCode = color;
    data->dataSet = std::move(points);
    data->lengthOfGraph = 20;
    return data;
}

// The title comes from the first item, and the later ones are ignored. An item without points
// still gets its series and its colour, which keeps names and colours lined up by position.
TEST(SplineRowChartTest, OneSeriesPerItemInRowOrder) {
    const auto view = SplineChartManager::makeSplineChart(
        {curve("Log", "Log", "#123456", {{1, 0}, {2, 0.3}}),
         curve("ignored", "Inverse function", "#FF4442", {{0, 1}}),
         curve("", "function of functions", "#000000", {})},
        frame);
    ASSERT_TRUE(view);
    const auto& options = drawnOptions(view->chartView());
    EXPECT_EQ(options.title.text, "Log");
    EXPECT_EQ(options.colors, chartMarkColors({"#123456", "#FF4442", "#000000"}));
    ASSERT_EQ(options.series.size(), 3U);
    EXPECT_EQ(options.series[0].name, "Log");
    EXPECT_EQ(options.series[0].data, pointsOf({{1, 0}, {2, 0.3}}));
    // Names stand whole: a legend reads "Inverse function", not a cut word.
    EXPECT_EQ(options.series[1].name, "Inverse function");
    EXPECT_EQ(options.series[2].name, "function of functions");
    EXPECT_EQ(options.chartType, charts::SeriesType::spline);
    EXPECT_EQ(options.xAxis.title, "x");
    EXPECT_EQ(options.yAxis.title, "y");
    // The x axis of these curves shows plain numbers, so it has no pi label formatter, unlike the
    // trigonometric charts.
    EXPECT_FALSE(options.xAxis.labels.formatter);
    // An empty row has no first item to take a title from, and gives no view.
    EXPECT_FALSE(SplineChartManager::makeSplineChart({}, frame));
}

} // namespace
} // namespace quarvel
