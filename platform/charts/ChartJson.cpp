#include "platform/charts/ChartJson.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

// Mapping to ECharts. Series: line -> type "line"; spline -> "line" with smooth; area -> "line"
// with areaStyle.opacity = fillOpacity (default 0.75); scatter -> "scatter". Step left -> step
// "end" (ECharts turns at the end of each interval: a value holds from its x to the next one);
// center -> "middle". Marker -> showSymbol, symbol (circle/rect/diamond/triangle/a downward
// path), symbolSize = 2 x radius; the radius comes from the series marker, else the chart's
// markerRadius, else 4. Data: (x, y) -> [x, y]; a lone y -> [index, y]; an empty or non-finite
// point -> null (a gap; connectNulls stays off). Colour -> lineStyle/itemStyle/areaStyle colour;
// the colour list -> the top-level "color". Axes are "value" axes: title -> name; min/max;
// explicit tick positions -> axisTick/axisLabel customValues (with interval, min and max when
// evenly spaced); tick interval -> interval, with min/max widened to whole intervals around the
// data when not given; minor ticks -> minorTick.splitNumber (5 for "auto") and minorSplitLine;
// grid lines -> splitLine; reversed -> inverse; visible -> show; crosshair -> axisPointer with
// the dash as a number array; title colour -> nameTextStyle; line colour -> axisLine. A label
// formatter is evaluated here, at the known tick values, into "quarvelLabels": [[value, text],
// ...]. Tooltip: shared -> trigger "axis", else "item"; the
// format texts and value decimals travel in tooltip.quarvel for the client's formatter.
// Legend: show, selectedMode, text colour -> textStyle. Language: top-level quarvel.language.

namespace quarvel::charts {
namespace {

using Json = nlohmann::json;

// Enough labels for any sensible axis; a tiny interval must not produce millions.
constexpr int maximumTicks = 1000;

Json number(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

bool finite(const std::optional<double>& value) {
    return value && std::isfinite(*value);
}

Json pointJson(const DataPoint& point, std::size_t index) {
    const auto& n = point.numbers;
    if (n.empty()) {
        return nullptr;
    }
    const double x = n.size() >= 2 ? n[0] : static_cast<double>(index);
    const double y = n.size() >= 2 ? n[1] : n[0];
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return nullptr;
    }
    return Json::array({x, y});
}

std::vector<double> dashPattern(DashStyle style, double width) {
    std::vector<double> unit;
    switch (style) {
    case DashStyle::solid:
        return {};
    case DashStyle::shortDash:
        unit = {3, 1};
        break;
    case DashStyle::shortDot:
        unit = {1, 1};
        break;
    case DashStyle::dash:
        unit = {4, 3};
        break;
    case DashStyle::dot:
        unit = {1, 3};
        break;
    case DashStyle::dashDot:
        unit = {4, 3, 1, 3};
        break;
    case DashStyle::longDash:
        unit = {8, 3};
        break;
    case DashStyle::longDashDot:
        unit = {8, 3, 1, 3};
        break;
    case DashStyle::longDashDotDot:
        unit = {8, 3, 1, 3, 1, 3};
        break;
    }
    const double scale = std::isfinite(width) && width > 0 ? width : 1.0;
    for (double& length : unit) {
        length *= scale;
    }
    return unit;
}

const char* symbolName(MarkerSymbol symbol) {
    switch (symbol) {
    case MarkerSymbol::square:
        return "rect";
    case MarkerSymbol::diamond:
        return "diamond";
    case MarkerSymbol::triangle:
        return "triangle";
    case MarkerSymbol::triangleDown:
        return "path://M0,0L10,0L5,10Z";
    case MarkerSymbol::circle:
        break;
    }
    return "circle";
}

Json lineStyle(const GridLines& lines) {
    Json style = Json::object();
    if (lines.color) {
        style["color"] = lines.color->cssText();
    }
    if (lines.width) {
        style["width"] = number(*lines.width);
    }
    return style;
}

// The smallest and largest finite coordinate (0 = x, 1 = y) over every series.
std::optional<std::pair<double, double>> dataExtent(const std::vector<Series>& series, int axis) {
    std::optional<std::pair<double, double>> extent;
    for (const auto& s : series) {
        for (std::size_t i = 0; i < s.data.size(); ++i) {
            const Json point = pointJson(s.data[i], i);
            if (point.is_null()) {
                continue;
            }
            const double value = point[static_cast<std::size_t>(axis)].get<double>();
            if (!extent) {
                extent = std::pair{value, value};
            } else {
                extent->first = std::min(extent->first, value);
                extent->second = std::max(extent->second, value);
            }
        }
    }
    return extent;
}

bool evenlySpaced(const std::vector<double>& positions) {
    if (positions.size() < 2) {
        return false;
    }
    const double step = positions[1] - positions[0];
    if (!(step > 0)) {
        return false;
    }
    for (std::size_t i = 2; i < positions.size(); ++i) {
        if (std::abs(positions[i] - positions[i - 1] - step) >
            1e-9 * std::max(1.0, std::abs(step))) {
            return false;
        }
    }
    return true;
}

Json axisJson(const Axis& axis, const std::vector<Series>& series, int coordinate) {
    Json out = {{"type", "value"},      {"name", axis.title},       {"nameLocation", "middle"},
                {"show", axis.visible}, {"inverse", axis.reversed}, {"scale", true}};
    std::optional<double> min = finite(axis.min) ? axis.min : std::nullopt;
    std::optional<double> max = finite(axis.max) ? axis.max : std::nullopt;
    if (min && max && *min > *max) {
        std::swap(min, max); // an upside-down range would leave the axis empty
    }

    std::vector<double> ticks;
    for (const double p : axis.tickPositions) {
        if (std::isfinite(p)) {
            ticks.push_back(p);
        }
    }
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());

    std::optional<double> interval;
    if (!ticks.empty()) {
        min = min.value_or(ticks.front());
        max = max.value_or(ticks.back());
        if (evenlySpaced(ticks)) {
            interval = ticks[1] - ticks[0];
        }
    } else if (finite(axis.tickInterval) && *axis.tickInterval > 0) {
        interval = axis.tickInterval;
        const auto extent = dataExtent(series, coordinate);
        if (!min && extent) {
            min = std::floor(extent->first / *interval) * *interval;
        }
        if (!max && extent) {
            max = std::ceil(extent->second / *interval) * *interval;
        }
        if (min && max && (*max - *min) / *interval <= maximumTicks) {
            const auto first = static_cast<long long>(std::ceil(*min / *interval - 1e-9));
            const auto last = static_cast<long long>(std::floor(*max / *interval + 1e-9));
            for (long long i = first; i <= last; ++i) {
                ticks.push_back(static_cast<double>(i) * *interval);
            }
        }
    }
    if (min) {
        out["min"] = *min;
    }
    if (max) {
        out["max"] = *max;
    }
    if (interval) {
        out["interval"] = *interval;
    }

    Json label = {{"show", axis.labels.enabled}};
    if (axis.labels.color) {
        label["color"] = axis.labels.color->cssText();
    }
    if (!axis.tickPositions.empty() || (axis.labels.formatter && !ticks.empty())) {
        label["customValues"] = ticks;
        out["axisTick"] = {{"customValues", ticks}};
    }
    out["axisLabel"] = std::move(label);
    if (axis.titleColor) {
        out["nameTextStyle"] = {{"color", axis.titleColor->cssText()}};
    }
    if (axis.lineColor) {
        out["axisLine"] = {{"lineStyle", {{"color", axis.lineColor->cssText()}}}};
    }
    if (axis.labels.formatter && !ticks.empty()) {
        Json labels = Json::array();
        for (const double tick : ticks) {
            labels.push_back(Json::array({tick, axis.labels.formatter(tick)}));
        }
        out["quarvelLabels"] = std::move(labels);
    }

    out["splitLine"] = {{"show", true}, {"lineStyle", lineStyle(axis.gridLines)}};
    if (axis.minorTickInterval) {
        int splitNumber = 5;
        const auto& minor = axis.minorTickInterval->value;
        if (minor && std::isfinite(*minor) && *minor > 0 && interval) {
            splitNumber = static_cast<int>(std::clamp(std::round(*interval / *minor), 1.0, 50.0));
        }
        out["minorTick"] = {{"show", true}, {"splitNumber", splitNumber}};
        out["minorSplitLine"] = {{"show", true}, {"lineStyle", lineStyle(axis.minorGridLines)}};
    }
    if (axis.crosshair) {
        const Crosshair& c = *axis.crosshair;
        Json style = {{"color", c.color.cssText()}, {"width", number(c.width)}};
        const auto dash = dashPattern(c.dashStyle, c.width);
        style["type"] = dash.empty() ? Json("solid") : Json(dash);
        out["axisPointer"] = {
            {"show", true}, {"type", "line"}, {"lineStyle", style}, {"label", {{"show", false}}}};
    }
    return out;
}

Json seriesJson(const Series& s, const ChartOptions& options) {
    const SeriesType type = s.type.value_or(options.chartType);
    Json out = {{"name", s.name},
                {"type", type == SeriesType::scatter ? "scatter" : "line"},
                {"connectNulls", false}};
    Json data = Json::array();
    for (std::size_t i = 0; i < s.data.size(); ++i) {
        data.push_back(pointJson(s.data[i], i));
    }
    out["data"] = std::move(data);
    if (type == SeriesType::spline) {
        out["smooth"] = true;
    }
    if (s.step == StepMode::left) {
        out["step"] = "end";
    } else if (s.step == StepMode::center) {
        out["step"] = "middle";
    }

    double radius = 4;
    MarkerSymbol symbol = MarkerSymbol::circle;
    std::optional<bool> enabled;
    if (finite(options.markerRadius)) {
        radius = *options.markerRadius;
    }
    if (s.marker) {
        if (finite(s.marker->radius)) {
            radius = *s.marker->radius;
        }
        symbol = s.marker->symbol;
        enabled = s.marker->enabled;
    }
    radius = std::max(radius, 0.0);
    const bool showSymbol = enabled.value_or(radius > 0);
    out["showSymbol"] = showSymbol;
    out["symbol"] = showSymbol ? symbolName(symbol) : "none";
    out["symbolSize"] = showSymbol ? 2 * radius : 0.0;

    Json line = Json::object();
    Json item = Json::object();
    if (s.lineWidth) {
        line["width"] = number(*s.lineWidth);
    }
    if (s.color) {
        line["color"] = s.color->cssText();
        item["color"] = s.color->cssText();
    }
    out["lineStyle"] = std::move(line);
    out["itemStyle"] = std::move(item);
    if (type == SeriesType::area) {
        Json area = {{"opacity", number(std::clamp(s.fillOpacity.value_or(0.75), 0.0, 1.0))}};
        if (s.color) {
            area["color"] = s.color->cssText();
        }
        out["areaStyle"] = std::move(area);
    }
    return out;
}

Json tooltipJson(const Tooltip& t) {
    Json out = {{"show", t.enabled}, {"trigger", t.shared ? "axis" : "item"}};
    if (t.backgroundColor) {
        out["backgroundColor"] = t.backgroundColor->cssText();
    }
    if (t.borderColor) {
        out["borderColor"] = t.borderColor->cssText();
    }
    if (t.borderWidth) {
        out["borderWidth"] = number(*t.borderWidth);
    }
    if (t.textColor) {
        out["textStyle"] = {{"color", t.textColor->cssText()}};
    }
    Json formats = {{"headerFormat", t.headerFormat}, {"pointFormat", t.pointFormat}};
    if (t.valueDecimals) {
        formats["valueDecimals"] = std::clamp(*t.valueDecimals, 0, 20);
    }
    out["quarvel"] = std::move(formats);
    return out;
}

} // namespace

nlohmann::json echartsOption(const ChartOptions& options) {
    Json out = {{"animation", options.animation}};
    if (options.backgroundColor) {
        out["backgroundColor"] = options.backgroundColor->cssText();
    }
    if (!options.colors.empty()) {
        Json colors = Json::array();
        for (const auto& color : options.colors) {
            colors.push_back(color.cssText());
        }
        out["color"] = std::move(colors);
    }
    Json title = {{"text", options.title.text}};
    if (options.title.color) {
        title["textStyle"] = {{"color", options.title.color->cssText()}};
    }
    out["title"] = std::move(title);
    out["legend"] = {{"show", options.legend.enabled},
                     {"selectedMode", options.legend.togglesSeriesOnClick}};
    if (options.legend.textColor) {
        out["legend"]["textStyle"] = {{"color", options.legend.textColor->cssText()}};
    }
    out["tooltip"] = tooltipJson(options.tooltip);
    out["xAxis"] = axisJson(options.xAxis, options.series, 0);
    out["yAxis"] = axisJson(options.yAxis, options.series, 1);
    Json series = Json::array();
    for (const auto& s : options.series) {
        series.push_back(seriesJson(s, options));
    }
    out["series"] = std::move(series);
    out["quarvel"] = {{"language",
                       {{"decimalPoint", options.language.decimalPoint},
                        {"resetZoom", options.language.resetZoom}}}};
    return out;
}

std::string echartsOptionText(const ChartOptions& options) {
    return echartsOption(options).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quarvel::charts
