/*
 * Checks the chart that the linear equation model returns with a solution: the marked points, the
 * axis limit and the two ends of the visible line. Both tests pass texts through chartOf, which
 * runs a whole calculation, and compare the chart with values worked out by hand.
 */
#include "calculators/equations/KivoLinearEquation.h"
#include "platform/foundation/LocalizedStrings.h"
#include "tests/calculators/equations/LinearFunctionTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::LinearTexts;
using Points = std::vector<std::vector<double>>;

// Gives null if the calculation fails, if there is not exactly one group with one chart, or if the
// chart has another type; callers assert the pointer before using it.
std::shared_ptr<LineChartData> chartOf(const LinearTexts& texts) {
    KivoStringOutput output;
    KivoLinearEquation model(output);
    const auto result = model.calculate(test::linearInputs(texts), "#abcdef");
    if (!result || result->charts.size() != 1 || result->charts.front().size() != 1) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<LineChartData>(result->charts.front().front());
}

TEST(LinearFunctionChartTest, DescribesTheLineInsideTheSquareWindow) {
    platform::Strings::shared().setLanguage("en");
    struct Row {
        const char* name;
        LinearTexts texts;
        Points marked;
        double axisLimit;
        std::vector<double> start;
        std::vector<double> end;
    };
    // For y = 2x + 1 the root is -0.5, and the line leaves the window at y = -10 and y = 10, so x
    // = -5.5 and 4.5. Marked points are listed as the intercept, then the root if the slope is not
    // 0, then the given points. A largest coordinate of 25 gives the limit 30, while exactly 10
    // stays 10.
    const std::vector<Row> rows{
        {"m and n", {"2", "1", "", "", "", ""}, {{0, 1}, {-0.5, 0}}, 10, {-5.5, -10}, {4.5, 10}},
        {"two points",
         {"", "", "2", "1", "4", "2"},
         {{0, 0}, {-0.0, 0}, {2, 1}, {4, 2}},
         10,
         {-10, -5},
         {10, 5}},
        {"horizontal", {"0", "3", "", "", "", ""}, {{0, 3}}, 10, {-10, 3}, {10, 3}},
        // y = 0 spans the whole window, however wide.
        {"y = 0",
         {"", "", "100", "0", "200", "0"},
         {{0, 0}, {100, 0}, {200, 0}},
         200,
         {-200, 0},
         {200, 0}},
        {"a far point",
         {"", "-3", "25", "-3", "", ""},
         {{0, -3}, {25, -3}},
         30,
         {-30, -3},
         {30, -3}},
        {"steep, falling",
         {"-20", "5", "", "", "", ""},
         {{0, 5}, {0.25, 0}},
         10,
         {-0.25, 10},
         {0.75, -10}},
        {"limit at a multiple of ten",
         {"1", "10", "", "", "", ""},
         {{0, 10}, {-10, 0}},
         10,
         {-10, 0},
         {0, 10}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto chart = chartOf(row.texts);
        ASSERT_TRUE(chart);
        // The comparison is exact, including the order of the points, but -0.0 equals 0.0 here;
        // the sign of a zero root needs the separate test below.
        EXPECT_EQ(chart->markedPoints, row.marked);
        EXPECT_EQ(chart->axisLimit, row.axisLimit);
        EXPECT_EQ(chart->startPoint, row.start);
        EXPECT_EQ(chart->endPoint, row.end);
        EXPECT_EQ(chart->frameRatio, 1.0);
        EXPECT_EQ(chart->chartTitle, "Linear function");
        EXPECT_EQ(chart->dataName, "y");
        EXPECT_EQ(chart->chartColorHexCode, "#abcdef");
    }
}

TEST(LinearFunctionChartTest, TheRootOfALineThroughTheOriginIsANegativeZero) {
    const auto chart = chartOf({"", "", "2", "1", "4", "2"});
    ASSERT_TRUE(chart);
    // Index 1 is the root, after the intercept at index 0. Only signbit tells -0.0 from 0.0.
    EXPECT_TRUE(std::signbit(chart->markedPoints.at(1).at(0)));
}

} // namespace
} // namespace quarvel
