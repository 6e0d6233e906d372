#pragma once

#include "platform/graphics/Color.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::charts {

// Charts and views share one colour type.
using graphics::Color;

enum class SeriesType { line, area, spline, scatter };

// How consecutive points are joined: straight (none), by a horizontal step starting at each
// point (left), or by a step centred on each point (center).
enum class StepMode { none, left, center };

enum class MarkerSymbol { circle, square, diamond, triangle, triangleDown };

enum class DashStyle {
    solid,
    shortDash,
    shortDot,
    dash,
    dot,
    dashDot,
    longDash,
    longDashDot,
    longDashDotDot
};

// One point as a list of numbers: (x, y), a lone y (whose x is its index in the series), or
// empty (a gap). Non-finite numbers make the point a gap too.
struct DataPoint {
    std::vector<double> numbers;

    static DataPoint xy(double x, double y) { return {{x, y}}; }
    static DataPoint value(double y) { return {{y}}; }
    friend bool operator==(const DataPoint&, const DataPoint&) = default;
};

struct Marker {
    std::optional<bool> enabled; // absent: shown when the radius is above 0
    std::optional<double> radius;
    MarkerSymbol symbol = MarkerSymbol::circle;
};

struct Series {
    std::string name;
    std::optional<SeriesType> type; // absent: the chart's type
    std::vector<DataPoint> data;
    StepMode step = StepMode::none;
    std::optional<Marker> marker;
    std::optional<Color> color;
    std::optional<double> lineWidth;
    std::optional<double> fillOpacity; // area series only
};

struct GridLines {
    std::optional<Color> color;
    std::optional<double> width;
};

// Minor ticks either every `value` or, when it is absent, at a spacing the chart chooses.
struct MinorTickInterval {
    std::optional<double> value;

    static MinorTickInterval automatic() { return {}; }
    static MinorTickInterval every(double interval) { return {interval}; }
};

struct AxisLabels {
    bool enabled = true;
    std::optional<Color> color;
    // Turns a tick value into its label; absent: the chart's own number format. Applied where
    // the tick values are known up front (explicit positions, or a tick interval).
    std::function<std::string(double)> formatter;
};

struct Crosshair {
    Color color = Color::black();
    double width = 1;
    DashStyle dashStyle = DashStyle::solid;
};

struct Axis {
    std::string title;
    std::optional<Color> titleColor; // absent: the chart's own
    std::optional<Color> lineColor;  // the axis line and its ticks; absent: the chart's own
    std::optional<double> min;
    std::optional<double> max;
    std::vector<double> tickPositions; // empty: chosen by the chart (or by tickInterval)
    std::optional<double> tickInterval;
    std::optional<MinorTickInterval> minorTickInterval; // absent: no minor ticks
    GridLines gridLines;
    GridLines minorGridLines;
    AxisLabels labels;
    std::optional<Crosshair> crosshair;
    bool reversed = false;
    bool visible = true;
};

// Format texts: "{point.key}" stands for the x value, "{point.y}" for the y value,
// "{series.name}" for the series name and "<br/>" for a line break.
struct Tooltip {
    bool enabled = true;
    bool shared = false; // one tooltip for every series at an x, instead of one per point
    std::optional<int> valueDecimals;
    std::string headerFormat;
    std::string pointFormat;
    std::optional<Color> backgroundColor;
    std::optional<Color> borderColor;
    std::optional<double> borderWidth;
    std::optional<Color> textColor;
};

struct Legend {
    bool enabled = true;
    bool togglesSeriesOnClick = true;
    std::optional<Color> textColor; // absent: the chart's own
};

struct Language {
    std::string decimalPoint = ".";
    std::string resetZoom = "Reset zoom";
};

struct ChartTitle {
    std::string text;
    std::optional<Color> color;
};

// The complete description of a chart, as a chart view draws it.
struct ChartOptions {
    SeriesType chartType = SeriesType::line;
    ChartTitle title;
    std::optional<Color> backgroundColor;
    std::vector<Color> colors; // per series in order, unless a series has its own
    std::vector<Series> series;
    std::optional<double> markerRadius; // default for every series; 0 hides the markers
    Axis xAxis;
    Axis yAxis;
    Tooltip tooltip;
    Legend legend;
    Language language;
    bool animation = true;
};

} // namespace quarvel::charts
