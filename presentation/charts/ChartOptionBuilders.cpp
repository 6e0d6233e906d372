/*
 * Builds the configuration that charts have in common and joins it to a chart's own model. A
 * caller starts from makeBaseChartModel, adds title, colours and series, and passes the model to
 * makeChartOptions, which takes the model's options and sets axes, crosshairs, legend and tooltip
 * on them. Both axes come from one helper that labels in multiples of π/2, fixes a given range, or
 * leaves the range to the chart. Nothing is kept between calls.
 */
#include "presentation/charts/ChartOptionBuilders.h"

#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/charts/ChartColors.h"

#include <cmath>
#include <numbers>

namespace quarvel {
namespace {

constexpr int maximumTickCount = 1000;
// The π/2 tick interval, as the chart facility receives it (single precision).
constexpr float halfPiInterval = 1.5707964f;

charts::Axis makeAxis(const std::string& title, std::optional<double> minimum,
                      std::optional<double> maximum, bool piLabels) {
    // The grid stays faint; the axis, its numbers and its name read on the chart's background.
    const ui::Color grey = chartColor(inactiveTitleColor());
    const ui::Color text = chartTextColor();
    charts::Axis axis;
    axis.gridLines = {grey, 0.5};
    axis.minorGridLines = {grey, 0.25};
    axis.title = title;
    axis.titleColor = text;
    axis.lineColor = text;
    // The π labels take precedence: a minimum or maximum passed along with them is not used.
    if (piLabels) {
        axis.tickInterval = static_cast<double>(halfPiInterval);
        axis.labels.formatter = piAxisLabel;
    } else if (!minimum || !maximum) {
        axis.minorTickInterval = charts::MinorTickInterval::automatic();
    } else {
        axis.min = *minimum;
        axis.max = *maximum;
        axis.tickPositions = axisTickPositions(*minimum, *maximum);
        // A maximum of 10 gives ticks every 2.5 and minor ticks every 0.5.
        const float step = static_cast<float>(*maximum * 0.25);
        axis.minorTickInterval = charts::MinorTickInterval::every(static_cast<double>(step / 5));
    }
    axis.labels.color = text;
    return axis;
}

} // namespace

charts::ChartModel makeBaseChartModel() {
    charts::ChartModel model;
    model.titleColor = chartTextColor();
    model.backgroundColor = chartBackgroundColor();
    return model;
}

std::vector<double> axisTickPositions(double minimum, double maximum) {
    // The step depends on the maximum alone, not on the width of the range: -10 to 10 gives a step
    // of 2.5 and nine ticks, while a maximum of 0 or below gives none.
    const double step = maximum * 0.25;
    if (!std::isfinite(minimum) || !std::isfinite(step) || !(step > 0) || minimum > maximum) {
        return {};
    }
    // The small addition keeps the last tick when the division lands just under a whole number.
    const double count = std::floor((maximum - minimum) / step + 1e-9);
    // The limit is tested while the count is still a double, so the cast to int below cannot
    // overflow.
    if (!(count < maximumTickCount)) {
        return {};
    }
    std::vector<double> ticks;
    for (int i = 0; i <= static_cast<int>(count); ++i) {
        // Each tick is computed from its index, so rounding errors do not add up along the axis.
        ticks.push_back(minimum + i * step);
    }
    return ticks;
}

std::string piAxisLabel(double value) {
    // Rounds to the nearest multiple of π/2, because ticks spaced by a single-precision interval
    // miss the exact multiples slightly: 4.7123892 gives 3 and so "3π/2".
    const double halves = std::floor(2 * value / std::numbers::pi + 0.5);
    // NaN, infinities and huge values get an empty label, which also keeps the conversion to long
    // long in range.
    if (!std::isfinite(halves) || std::abs(halves) > 1e15) {
        return {};
    }
    const auto h = static_cast<long long>(halves);
    switch (h) {
    case 0:
        return "0";
    case 1:
        return "π/2";
    case -1:
        return "-π/2";
    case 2:
        return "π";
    case -2:
        return "-π";
    default:
        break;
    }
    // An even count is a whole multiple of π: 4 gives "2π", while -3 stays odd and gives "-3π/2".
    if (h % 2 == 0) {
        return std::to_string(h / 2) + "π";
    }
    return std::to_string(h) + "π/2";
}

charts::Axis makeXAxis(const std::string& title, std::optional<double> minimum,
                       std::optional<double> maximum, bool piLabels) {
    return makeAxis(title, minimum, maximum, piLabels);
}

charts::Axis makeYAxis(const std::string& title, std::optional<double> minimum,
                       std::optional<double> maximum) {
    return makeAxis(title, minimum, maximum, false);
}

charts::Crosshair makeCrosshair() {
    return {chartColor(primaryTextColor()), 1.5, charts::DashStyle::longDashDotDot};
}

charts::Tooltip makeTooltip(const std::string& xTitle, const std::string& yTitle) {
    charts::Tooltip tooltip;
    // Outside the dark interface the tooltip keeps its default colours and border.
    if (isDarkInterface()) {
        tooltip.backgroundColor = chartColor(primaryBackgroundColor());
        tooltip.borderColor = chartColor(shadowLabelColor());
        tooltip.borderWidth = 0.5;
        tooltip.textColor = chartColor(primaryTextColor());
    }
    tooltip.headerFormat = xTitle + ": {point.key}<br/>";
    tooltip.pointFormat = yTitle + ": {point.y}<br/>";
    return tooltip;
}

charts::ChartOptions makeChartOptions(const charts::ChartModel& model, const std::string& xTitle,
                                      std::optional<double> xMinimum,
                                      std::optional<double> xMaximum, const std::string& yTitle,
                                      std::optional<double> yMinimum,
                                      std::optional<double> yMaximum, bool piLabels, int places) {
    charts::ChartOptions options = model.options();
    options.xAxis = makeXAxis(xTitle, xMinimum, xMaximum, piLabels);
    options.yAxis = makeYAxis(yTitle, yMinimum, yMaximum);
    // The crosshairs have to follow the axis assignments, which replace each axis as a whole.
    options.xAxis.crosshair = makeCrosshair();
    options.yAxis.crosshair = makeCrosshair();
    // Tapping a legend entry must not hide its series.
    options.legend.togglesSeriesOnClick = false;
    options.legend.textColor = chartTextColor();
    options.language.resetZoom = "重置缩放比例";
    options.tooltip = makeTooltip(xTitle, yTitle);
    options.tooltip.valueDecimals = places;
    return options;
}

} // namespace quarvel
