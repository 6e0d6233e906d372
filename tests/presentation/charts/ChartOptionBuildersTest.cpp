/*
 * Pins down how the chart option builders turn a title, an optional range and a pi flag into axes,
 * and how axes, tooltip and colours come together in the finished options. The helpers for ticks
 * and pi labels are checked first as plain tables, then through the axes that use them. Tests that
 * depend on light or dark mode share one piece of state, the style of the main screen, so they use
 * a fixture that resets it. The contrast test reads its text colours back from built options, in
 * both modes.
 */
#include "presentation/charts/ChartOptionBuilders.h"

#include "platform/ui/Screen.h"
#include "presentation/ColorManager.h"
#include "presentation/charts/ChartColors.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// The step is a quarter of the maximum and the first tick stands on the minimum. For 1 to 4 the
// step is 1, so the ticks start at 1 and not at 0.
TEST(ChartOptionBuildersTest, TicksRunEveryQuarterOfTheMaximum) {
    struct Case {
        double minimum;
        double maximum;
        std::vector<double> ticks;
    };
    // In the last case the step is 0.25 over a range of a thousand million, which would be about
    // four thousand million ticks; the result must be empty instead of a huge vector.
    const Case cases[] = {
        {-10, 10, {-10, -7.5, -5, -2.5, 0, 2.5, 5, 7.5, 10}},
        {0, 4, {0, 1, 2, 3, 4}},
        {-2, 2, {-2, -1.5, -1, -0.5, 0, 0.5, 1, 1.5, 2}},
        {1, 4, {1, 2, 3, 4}},
        // a step of 0 or less has no ticks
        {-1, 0, {}},
        {2, -2, {}},
        {0, 0, {}},
        // more ticks than any axis can show
        {-1e9, 1, {}},
    };
    for (const auto& c : cases) {
        // The comparison is exact, which works because the steps 2.5, 1 and 0.5 are held in full
        // by a double. A case with a step such as 0.1 would need a tolerance.
        EXPECT_EQ(axisTickPositions(c.minimum, c.maximum), c.ticks)
            << c.minimum << " ... " << c.maximum;
    }
}

// The label counts multiples of π/2, rounded to a whole number, and writes an even count as whole
// π: 1.5π is three of them, so "3π/2", and 2π is four, so "2π". A tie goes up: π/4 is half of one
// and reads "π/2", but -π/4 reads "0".
TEST(ChartOptionBuildersTest, PiLabelsNameHalfTurns) {
    const double pi = 3.141592653589793;
    struct Case {
        double value;
        const char* label;
    };
    const Case cases[] = {
        {0, "0"},           {pi / 2, "π/2"},    {-pi / 2, "-π/2"},
        {pi, "π"},          {-pi, "-π"},        {2 * pi, "2π"},
        {-3 * pi, "-3π"},   {1.5 * pi, "3π/2"}, {-2.5 * pi, "-5π/2"},
        {1.5707964, "π/2"}, {pi / 4, "π/2"},    {-pi / 4, "0"},
        {0.7 * pi, "π/2"},  {100 * pi, "100π"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(piAxisLabel(c.value), c.label) << c.value;
    }
}

// A quarter of 10 is 2.5, so the range of 20 holds eight steps and nine ticks. The minor interval
// of 0.5 splits each step into five.
TEST(ChartOptionBuildersTest, AxesWithARangeGetTicksAndMinorTicks) {
    const charts::Axis axis = makeXAxis("x", -10, 10, false);
    EXPECT_EQ(axis.title, "x");
    EXPECT_EQ(axis.min, -10);
    EXPECT_EQ(axis.max, 10);
    EXPECT_EQ(axis.tickPositions.size(), 9U);
    // Both the interval and the value inside it can be empty, so both are checked before the next
    // line dereferences them.
    ASSERT_TRUE(axis.minorTickInterval && axis.minorTickInterval->value);
    EXPECT_EQ(*axis.minorTickInterval->value, 0.5);
    EXPECT_EQ(axis.gridLines.width, 0.5);
    EXPECT_EQ(axis.minorGridLines.width, 0.25);
    EXPECT_TRUE(axis.labels.color);
    EXPECT_FALSE(axis.labels.formatter);
}

// A range counts only when both ends are given: a lone maximum of 3 or a lone minimum of 1 is
// dropped.
TEST(ChartOptionBuildersTest, AxesWithoutARangeLeaveItToTheChart) {
    for (const auto& axis : {makeYAxis("y", std::nullopt, 3.0), makeYAxis("y", 1.0, std::nullopt),
                             makeXAxis("k", std::nullopt, std::nullopt, false)}) {
        EXPECT_FALSE(axis.min);
        EXPECT_FALSE(axis.max);
        EXPECT_TRUE(axis.tickPositions.empty());
        ASSERT_TRUE(axis.minorTickInterval);
        EXPECT_FALSE(axis.minorTickInterval->value); // "auto"
    }
}

// The pi flag wins over the range: -1 and 1 are passed in, yet no limit and no fixed ticks come
// out, just an interval.
TEST(ChartOptionBuildersTest, PiAxisTicksEveryHalfPi) {
    const charts::Axis axis = makeXAxis("x", -1.0, 1.0, true);
    // The expected value is a float widened to double. It differs from the double 1.5707964 in the
    // later digits, and the comparison is exact.
    EXPECT_EQ(axis.tickInterval, static_cast<double>(1.5707964f));
    EXPECT_FALSE(axis.min);
    EXPECT_TRUE(axis.tickPositions.empty());
    ASSERT_TRUE(axis.labels.formatter);
    EXPECT_EQ(axis.labels.formatter(3 * 1.5707964), "3π/2");
}

class ChartTooltipTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so dark mode can't leak into the next test.
    void TearDown() override { ui::Screen::main().reset(); }
};

TEST_F(ChartTooltipTest, ReadsTitleColonValuePerLine) {
    const charts::Tooltip tooltip = makeTooltip("x", "F(X)");
    EXPECT_EQ(tooltip.headerFormat, "x: {point.key}<br/>");
    EXPECT_EQ(tooltip.pointFormat, "F(X): {point.y}<br/>");
    // light mode keeps the chart's own colours
    EXPECT_FALSE(tooltip.backgroundColor);
    EXPECT_FALSE(tooltip.borderColor);
    EXPECT_FALSE(tooltip.textColor);
}

TEST_F(ChartTooltipTest, DarkModeColoursTheTooltip) {
    ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Dark);
    const charts::Tooltip tooltip = makeTooltip("x", "y");
    EXPECT_TRUE(tooltip.backgroundColor);
    EXPECT_TRUE(tooltip.textColor);
    EXPECT_EQ(tooltip.borderWidth, 0.5);
}

// Every text of a chart reads on its background (4.5:1) and every curve or bar stands out from
// it (3:1), in both appearances; a colour that does so already is kept.
TEST_F(ChartTooltipTest, TextsAndMarksReadOnTheChartInBothAppearances) {
    struct Mark {
        const char* hex;
        bool keptInLight;
        bool keptInDark;
    };
    const Mark marks[] = {
        {"#FF0000", true, true},  {"#000CFF", true, false}, {"#00E13A", false, true},
        {"#00e575", false, true}, {"#bfceff", false, true}, {"#123456", true, false},
        {"#ffffff", false, true}, {"#000000", true, false}, {"not a colour", true, false},
    };
    for (const bool dark : {false, true}) {
        // The style is set first, so that the model, the options and the mark colours below are
        // all made under it.
        ui::Screen::main().setUserInterfaceStyle(dark ? ui::UserInterfaceStyle::Dark
                                                      : ui::UserInterfaceStyle::Light);
        charts::ChartModel model = makeBaseChartModel();
        const charts::ChartOptions options =
            makeChartOptions(model, "k", std::nullopt, std::nullopt, "P", -1.0, 1.0, false);
        ASSERT_TRUE(options.backgroundColor);
        const ui::Color background = *options.backgroundColor;
        EXPECT_EQ(background, chartBackgroundColor());
        // An unset colour counts as unreadable, so a builder that leaves one out fails here too.
        const auto reads = [&](const std::optional<ui::Color>& color, double ratio) {
            return color && ColorManager::contrastRatio(*color, background) >= ratio;
        };
        EXPECT_TRUE(reads(options.title.color, 4.5)) << dark;
        EXPECT_TRUE(reads(options.legend.textColor, 4.5)) << dark;
        for (const auto* axis : {&options.xAxis, &options.yAxis}) {
            EXPECT_TRUE(reads(axis->labels.color, 4.5)) << dark;
            EXPECT_TRUE(reads(axis->titleColor, 4.5)) << dark;
            EXPECT_TRUE(reads(axis->lineColor, 3)) << dark;
        }
        for (const auto& mark : marks) {
            const ui::Color color = chartMarkColor(mark.hex);
            EXPECT_TRUE(reads(color, 3)) << mark.hex << (dark ? " dark" : " light");
            // A text that is no hex colour stands for black, so "not a colour" has the same flags
            // as "#000000": kept in light mode, replaced in dark mode.
            EXPECT_EQ(color == ui::Color::fromHex(mark.hex).value_or(ui::Color::black()),
                      dark ? mark.keptInDark : mark.keptInLight)
                << mark.hex << (dark ? " dark" : " light");
        }
    }
}

TEST(ChartOptionBuildersTest, OptionsCarryAxesCrosshairsAndLanguage) {
    charts::ChartModel model = makeBaseChartModel();
    model.title = "T";
    const charts::ChartOptions options =
        makeChartOptions(model, "k", std::nullopt, std::nullopt, "P", -1.0, 1.0, false, 5);
    EXPECT_EQ(options.title.text, "T");
    EXPECT_TRUE(options.title.color);
    EXPECT_TRUE(options.backgroundColor);
    EXPECT_EQ(options.xAxis.title, "k");
    EXPECT_EQ(options.yAxis.title, "P");
    // The maximum of 1 gives a step of 0.25, so -1 to 1 has nine ticks; the x axis was given no
    // range.
    EXPECT_EQ(options.yAxis.tickPositions.size(), 9U);
    for (const auto* axis : {&options.xAxis, &options.yAxis}) {
        ASSERT_TRUE(axis->crosshair);
        EXPECT_EQ(axis->crosshair->dashStyle, charts::DashStyle::longDashDotDot);
        EXPECT_EQ(axis->crosshair->width, 1.5);
    }
    EXPECT_FALSE(options.legend.togglesSeriesOnClick);
    // The steps' numbers: "." in every language, the calculator's places.
    EXPECT_EQ(options.language.decimalPoint, ".");
    EXPECT_EQ(options.tooltip.valueDecimals, 5);
    EXPECT_EQ(options.tooltip.pointFormat, "P: {point.y}<br/>");
}

} // namespace
} // namespace quarvel
