/*
 * Turns ChartOptions, one set of them built by a ChartModel, into ECharts option text and parses
 * it back to check single members. The cases centre on values that JSON or ECharts cannot take as
 * they are: non-finite numbers, label functions, reversed ranges and broken UTF-8. The last test
 * drives ChartViewModel, which keeps the current options, counts drawings and refreshes, and gives
 * the text "null" until something is drawn.
 */
#include "platform/charts/ChartJson.h"

#include "platform/charts/ChartModel.h"
#include "platform/charts/ChartViewModel.h"

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace quarvel::charts {
namespace {

using Json = nlohmann::json;

// JSON can write neither NaN nor infinity, so wherever these go in, the text must hold null or
// leave the member out.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

Json optionOf(const ChartOptions& options) {
    // Through the text, so the test also proves the text parses.
    return Json::parse(echartsOptionText(options));
}

Series seriesOf(std::string name, std::vector<DataPoint> data) {
    Series series;
    series.name = std::move(name);
    series.data = std::move(data);
    return series;
}

TEST(ChartJson, SeriesKindsAndSteps) {
    struct Row {
        SeriesType type;
        StepMode step;
        const char* expected; // the kind-specific members of the series
    };
    const Row rows[] = {
        {SeriesType::line, StepMode::none, R"({"type":"line"})"},
        {SeriesType::spline, StepMode::none, R"({"type":"line","smooth":true})"},
        {SeriesType::area, StepMode::center,
         R"({"type":"line","step":"middle","areaStyle":{"opacity":0.75}})"},
        // Each value holds from its own x to the next: a distribution function rises at k.
        {SeriesType::line, StepMode::left, R"({"type":"line","step":"end"})"},
        {SeriesType::scatter, StepMode::none, R"({"type":"scatter"})"},
    };
    for (const auto& row : rows) {
        ChartOptions options;
        options.chartType = row.type;
        auto series = seriesOf("s", {DataPoint::xy(1, 2)});
        series.step = row.step;
        options.series = {series};
        const Json actual = optionOf(options)["series"][0];
        // Copies just the kind-specific members that are present. An unexpected one, such as
        // "smooth" on a plain line, then fails the comparison, while the name and the data play no
        // part.
        Json kind = Json::object();
        for (const char* member : {"type", "smooth", "step", "areaStyle"}) {
            if (actual.contains(member)) {
                kind[member] = actual[member];
            }
        }
        EXPECT_EQ(kind, Json::parse(row.expected))
            << "type " << static_cast<int>(row.type) << " step " << static_cast<int>(row.step);
    }
}

TEST(ChartJson, NonFiniteAndEmptyPointsBecomeNullGaps) {
    ChartOptions options;
    options.series = {seriesOf("s", {DataPoint::xy(0, 1), DataPoint::xy(1, nan), DataPoint{},
                                     DataPoint::xy(inf, 2), DataPoint::value(5),
                                     DataPoint::value(-inf), DataPoint::xy(4, 0.5)})};
    options.xAxis.min = nan;
    options.yAxis.max = inf;
    // The crosshair's width is NaN too; the option text must still parse with it.
    options.xAxis.crosshair = Crosshair{Color::black(), nan, DashStyle::solid};
    const Json series = optionOf(options)["series"][0];
    // A point without an x takes its index: DataPoint::value(5) is the fifth point and becomes
    // [4,5]. Unusable points stay in the list as null, so the points after them keep their index.
    EXPECT_EQ(series["data"], Json::parse("[[0,1],null,null,null,[4,5],null,[4,0.5]]"));
    // With connectNulls off, the line breaks at a null instead of bridging it.
    EXPECT_EQ(series["connectNulls"], false);
    const Json option = optionOf(options);
    // A bound that is not finite is left out, and ECharts then picks its own.
    EXPECT_FALSE(option["xAxis"].contains("min"));
    EXPECT_FALSE(option["yAxis"].contains("max"));
}

TEST(ChartJson, MarkersFromSeriesOrChart) {
    ChartModel model;
    // Radius 0 on the chart hides the symbols of each series that has no marker of its own; the
    // second series overrides it.
    model.markerRadius = 0;
    auto segment = seriesOf("f", {DataPoint::xy(-10, -10), DataPoint::xy(10, 10)});
    auto marked = seriesOf("f", {DataPoint::xy(0, 0)});
    marked.marker = Marker{std::nullopt, 5, MarkerSymbol::circle};
    model.series = {segment, marked};
    model.colors = {Color::rgba(1, 0, 0)};
    const Json option = optionOf(model.options());
    EXPECT_EQ(option["color"], Json::parse(R"(["#FF0000"])"));
    EXPECT_EQ(option["series"][0]["showSymbol"], false);
    EXPECT_EQ(option["series"][1]["showSymbol"], true);
    EXPECT_EQ(option["series"][1]["symbol"], "circle");
    // The marker gives a radius, ECharts wants the full size: 5 becomes 10.
    EXPECT_EQ(option["series"][1]["symbolSize"], 10.0);
}

TEST(ChartJson, AxesTicksMinorTicksAndCrosshair) {
    ChartOptions options;
    options.series = {seriesOf("s", {DataPoint::xy(0.2, 0), DataPoint::xy(6.1, 1)})};
    Axis& y = options.yAxis;
    y.title = "y";
    y.min = -10;
    y.max = 10;
    for (int i = 0; i <= 8; ++i) {
        // Nine ticks from -10 to 10. No tickInterval is set on this axis, so the interval of 2.5
        // expected below comes from their spacing.
        y.tickPositions.push_back(-10 + i * 2.5);
    }
    y.minorTickInterval = MinorTickInterval::every(0.5);
    y.gridLines = {Color::fromHex("#8E8E93"), 0.5};
    y.crosshair = Crosshair{Color::black(), 1.5, DashStyle::longDashDotDot};
    y.titleColor = Color::fromHex("#6C6C70");
    y.lineColor = Color::fromHex("#6C6C70");
    Axis& x = options.xAxis;
    x.tickInterval = 1.5707964;
    x.minorTickInterval = MinorTickInterval::automatic();
    // A C++ function cannot travel in JSON, so its texts are worked out beforehand and stored
    // under "quarvelLabels" as pairs of tick position and text.
    x.labels.formatter = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };

    const Json option = optionOf(options);
    const Json& yAxis = option["yAxis"];
    EXPECT_EQ(yAxis["name"], "y");
    EXPECT_EQ(yAxis["min"], -10.0);
    EXPECT_EQ(yAxis["max"], 10.0);
    EXPECT_EQ(yAxis["interval"], 2.5);
    EXPECT_EQ(yAxis["axisLabel"]["customValues"].size(), 9u);
    // A major step of 2.5 with a minor tick every 0.5 gives 2.5 / 0.5 = 5 parts.
    EXPECT_EQ(yAxis["minorTick"]["splitNumber"], 5);
    EXPECT_EQ(yAxis["splitLine"]["lineStyle"], Json::parse(R"({"color":"#8E8E93","width":0.5})"));
    // The dash pattern scales with the line width: 8, 3, 1, 3, 1, 3 times 1.5.
    EXPECT_EQ(yAxis["axisPointer"]["lineStyle"]["type"], Json::parse("[12,4.5,1.5,4.5,1.5,4.5]"));
    EXPECT_FALSE(yAxis.contains("quarvelLabels"));
    EXPECT_EQ(yAxis["nameTextStyle"]["color"], "#6C6C70");
    EXPECT_EQ(yAxis["axisLine"]["lineStyle"]["color"], "#6C6C70");
    // Without colours of its own an axis keeps the chart's.
    EXPECT_FALSE(option["xAxis"].contains("nameTextStyle"));
    EXPECT_FALSE(option["xAxis"].contains("axisLine"));

    // Interval without range: widened to whole intervals around the data, labels evaluated.
    const Json& xAxis = option["xAxis"];
    EXPECT_EQ(xAxis["min"], 0.0);
    // The data run from 0.2 to 6.1. Rounded outwards to multiples of 1.5707964 that is 0 to 4
    // intervals, as 6.1 / 1.5707964 is about 3.9.
    EXPECT_NEAR(xAxis["max"].get<double>(), 4 * 1.5707964, 1e-9);
    EXPECT_EQ(xAxis["minorTick"]["splitNumber"], 5);
    // The ticks 0, 1.57, 3.14, 4.71 and 6.28, each rounded to a whole number by the formatter.
    const std::vector<std::string> texts = {"0", "2", "3", "5", "6"};
    ASSERT_EQ(xAxis["quarvelLabels"].size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_NEAR(xAxis["quarvelLabels"][i][0].get<double>(), static_cast<double>(i) * 1.5707964,
                    1e-12);
        EXPECT_EQ(xAxis["quarvelLabels"][i][1], texts[i]) << "tick " << i;
    }
}

TEST(ChartJson, TinyIntervalAndUpsideDownRangeStaySafe) {
    ChartOptions options;
    options.series = {seriesOf("s", {DataPoint::xy(0, 2), DataPoint::xy(1e9, -2)})};
    // A range of 1e9 at this interval would need about 1e18 labels, so none may be evaluated.
    options.xAxis.tickInterval = 1e-9;
    options.xAxis.labels.formatter = [](double) { return std::string("x"); };
    options.yAxis.min = 2;
    options.yAxis.max = -2;
    const Json option = optionOf(options);
    EXPECT_FALSE(option["xAxis"].contains("quarvelLabels"));
    // The bounds were given as 2 and -2; they come out swapped into ascending order.
    EXPECT_EQ(option["yAxis"]["min"], -2.0);
    EXPECT_EQ(option["yAxis"]["max"], 2.0);
}

TEST(ChartJson, TooltipLegendLanguageAndEscaping) {
    ChartOptions options;
    options.title = {"Quote \" and <b>", Color::fromHex("#8E8E93")};
    options.backgroundColor = Color::white();
    options.tooltip.headerFormat = "x: {point.key}<br/>";
    options.tooltip.pointFormat = "F(X): {point.y}<br/>";
    options.tooltip.shared = true;
    options.tooltip.valueDecimals = 2;
    options.legend.togglesSeriesOnClick = false;
    options.legend.textColor = Color::fromHex("#6C6C70");
    options.language.decimalPoint = ",";
    options.language.resetZoom = "\xE9\x87\x8D\xE7\xBD\xAE";
    // The byte 0xFF never occurs in UTF-8. It has to be replaced by U+FFFD, the bytes EF BF BD,
    // since nlohmann's dump throws on invalid UTF-8 by default.
    options.series = {seriesOf("bad \xFF name", {})};
    const Json option = optionOf(options);
    EXPECT_EQ(option["title"]["text"], "Quote \" and <b>");
    EXPECT_EQ(option["tooltip"]["trigger"], "axis");
    // The format strings pass through unchanged, placeholders and markup included, under a member
    // of their own.
    EXPECT_EQ(option["tooltip"]["quarvel"]["headerFormat"], "x: {point.key}<br/>");
    EXPECT_EQ(option["tooltip"]["quarvel"]["valueDecimals"], 2);
    EXPECT_EQ(option["legend"]["selectedMode"], false);
    EXPECT_EQ(option["legend"]["textStyle"]["color"], "#6C6C70");
    EXPECT_EQ(option["quarvel"]["language"]["decimalPoint"], ",");
    EXPECT_EQ(option["series"][0]["name"], "bad \xEF\xBF\xBD name");
}

TEST(ChartViewModel, DrawRefreshAndSeriesUpdateCounts) {
    ChartViewModel view;
    EXPECT_EQ(view.echartsOptionText(), "null");
    // With nothing drawn there are no options to hold the series, so the update is dropped.
    view.updateSeries({seriesOf("ignored", {})});
    EXPECT_FALSE(view.options());

    view.refreshChart(ChartModel{}.options()); // a refresh before any drawing draws
    EXPECT_EQ(view.drawCount(), 1);
    EXPECT_EQ(view.refreshCount(), 0);
    ChartModel model;
    model.title = "Sin";
    view.refreshChart(model.options());
    view.updateSeries({seriesOf("sin(x)", {DataPoint::xy(0, 0)})});
    EXPECT_EQ(view.drawCount(), 1);
    EXPECT_EQ(view.refreshCount(), 1);
    // The drawing, the refresh and the series update make three; the update dropped at the start
    // is not counted.
    EXPECT_EQ(view.revision(), 3u);
    // updateSeries replaced the series and left the rest of the refreshed options, such as the
    // title, in place.
    EXPECT_EQ(view.options()->title.text, "Sin");
    EXPECT_EQ(view.options()->series.size(), 1u);
    view.setScrollEnabled(false);
    const Json option = Json::parse(view.echartsOptionText());
    EXPECT_FALSE(option.contains("dataZoom"));
    EXPECT_EQ(option["title"]["text"], "Sin");
}

} // namespace
} // namespace quarvel::charts
