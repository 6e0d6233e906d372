/*
 * Samples trigonometric functions into points and draws them, or ready-made spline data, as series
 * on a chart card. For a function, makeTrigonometricChart looks up its appearance, has
 * samplePoints compute the curve and passes both to drawFunctionGraph. For a row of items,
 * makeSplineChart collects names, points and colours and passes them to drawSplineSeries. Both
 * reject incomplete input with null before they create a view, and both get the view from
 * SplineChartView::make, which runs setUp ahead of any drawing.
 */
#include "presentation/charts/SplineChartView.h"

#include "core/NumericRoutines.h"
#include "presentation/charts/ChartColors.h"
#include "presentation/charts/ChartOptionBuilders.h"

#include <cmath>
#include <numbers>

namespace quarvel {
namespace {

struct FunctionAppearance {
    TrigonometricType type;
    const char* seriesName;
    const char* title;
    const char* color;
    charts::SeriesType chartType;
    double markerRadius;
};

// The tangent is drawn as unconnected points, so no line joins its branches across a pole.
constexpr FunctionAppearance functionAppearances[] = {
    {TrigonometricType::sin, "sin(x)", "Sin", "#FF0000", charts::SeriesType::spline, 0},
    {TrigonometricType::cos, "cos(x)", "Cos", "#000CFF", charts::SeriesType::spline, 0},
    {TrigonometricType::tan, "tan(x)", "Tan", "#00E13A", charts::SeriesType::scatter, 1},
};

const FunctionAppearance& appearance(TrigonometricType type) {
    for (const auto& entry : functionAppearances) {
        if (entry.type == type) {
            return entry;
        }
    }
    // A type missing from the table looks like the sine, in keeping with evaluate, which also ends
    // in the sine.
    return functionAppearances[0];
}

double evaluate(TrigonometricType type, double angle) {
    switch (type) {
    case TrigonometricType::cos:
        return std::cos(angle);
    case TrigonometricType::tan:
        return std::tan(angle);
    case TrigonometricType::sin:
        break;
    }
    return std::sin(angle);
}

std::vector<charts::DataPoint> dataPoints(const ChartPoints& points) {
    std::vector<charts::DataPoint> out;
    out.reserve(points.size());
    for (const auto& numbers : points) {
        out.push_back(charts::DataPoint{numbers});
    }
    return out;
}

// The smallest even n >= 4 with |length| / n <= largestStep, counted as the steps grow by two
// but started near the answer and capped, so no length makes the count run away.
int sampleStepCount(double length, double largestStep) {
    const int cap = SplineChartManager::maximumSampleSteps;
    const double span = std::abs(length);
    // Lengths or steps that allow no count are settled here: a NaN length gives 4 steps, an
    // infinite length or a step that is not positive gives the cap.
    if (!std::isfinite(span) || !(largestStep > 0)) {
        return std::isnan(span) ? 4 : cap;
    }
    int steps = 4;
    // The estimate is even and starts a little low, so the loop below only has to climb a few
    // steps. A length of 10 with a largest step of π/32 gives 98, and the loop goes on to 102,
    // where 10 / 102 is at last small enough.
    const double estimate = 2 * std::floor(span / largestStep / 2) - 2;
    if (estimate > steps) {
        // Comparing with the cap before the cast keeps an estimate too large for an int from being
        // converted.
        steps = estimate < cap ? static_cast<int>(estimate) : cap;
    }
    while (steps < cap && largestStep < span / steps) {
        steps += 2;
    }
    return steps;
}

} // namespace

std::shared_ptr<SplineChartView> SplineChartView::make(const ui::Rect& frame) {
    auto view = std::make_shared<SplineChartView>(frame);
    view->setUp();
    return view;
}

void SplineChartView::drawFunctionGraph(const ChartPoints& points, const std::string& seriesName,
                                        const std::string& chartTitle, const std::string& color,
                                        charts::SeriesType chartType, double markerRadius,
                                        std::optional<double> yMaximum,
                                        std::optional<double> yMinimum, int places) {
    charts::ChartModel model = makeBaseChartModel();
    model.chartType = chartType;
    model.title = chartTitle;
    model.colors = {chartMarkColor(color)};
    charts::Series series;
    series.name = seriesName;
    series.data = dataPoints(points);
    model.series = {std::move(series)};
    model.markerRadius = markerRadius;
    // This method takes the maximum before the minimum, while makeChartOptions wants the minimum
    // first, so the order changes here. The π labels apply to the x axis alone.
    chartView()->drawChart(makeChartOptions(model, "x", std::nullopt, std::nullopt, "y", yMinimum,
                                            yMaximum, true, places));
}

void SplineChartView::drawSplineSeries(
    const std::vector<std::pair<std::string, ChartPoints>>& series, const std::string& yTitle,
    const std::string& chartTitle, const std::vector<std::string>& colors,
    charts::SeriesType chartType, double markerRadius, int places) {
    charts::ChartModel model = makeBaseChartModel();
    model.chartType = chartType;
    model.title = chartTitle;
    model.colors = chartMarkColors(colors);
    for (const auto& [name, points] : series) {
        charts::Series element;
        element.name = name;
        element.data = dataPoints(points);
        model.series.push_back(std::move(element));
    }
    model.markerRadius = markerRadius;
    chartView()->drawChart(makeChartOptions(model, "x", std::nullopt, std::nullopt, yTitle,
                                            std::nullopt, std::nullopt, false, places));
}

ChartPoints SplineChartManager::samplePoints(const TrigonometricChartData& data) {
    // Sampling starts at the offset, so its size is added to the length: a length of 10 with an
    // offset of -2 covers about -2 to 10, and with an offset of 3 about 3 to 16.
    const double length = data.lengthOfGraph.value_or(0) + std::abs(data.offset);
    const TrigonometricType type = data.type.value_or(TrigonometricType::sin);
    const double pi = std::numbers::pi;
    // The tangent needs finer steps the longer its range; a range that is not positive has
    // no such step and is sampled like the other functions.
    const double largestStep =
        type == TrigonometricType::tan && length > 0 ? pi / (200 * length / pi) : pi / 32;
    // At a length of 10 the tangent's largest step is π²/2000, about 0.0049, which asks for 2028
    // steps before the cap; the sine and cosine need 102.
    const int steps = sampleStepCount(length, largestStep);
    // Rounding to three places keeps the x values short, so the range's end is met only
    // approximately: 10 / 102 becomes 0.098 and the last x is 9.996.
    const double step = roundToDecimalPlaces(3, length / steps).rounded;
    const double frequency = 2 * pi / data.periodLength;

    ChartPoints points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    // Both ends are included, which makes one point more than there are steps.
    for (int j = 0; j <= steps; ++j) {
        // The offset enters x itself, so it moves the stretch that is drawn and not the curve: y
        // is still the function's value at that x.
        const double x = step * j + data.offset;
        const double y =
            roundToDecimalPlaces(3, data.amplitude * evaluate(type, frequency * x)).rounded;
        points.push_back({x, y});
    }
    return points;
}

std::shared_ptr<SplineChartView>
SplineChartManager::makeTrigonometricChart(const TrigonometricChartData& data,
                                           const ui::Rect& frame) {
    // samplePoints would fall back to a sine of length 0 for missing values, but a chart is made
    // only when both are given.
    if (!data.type || !data.lengthOfGraph) {
        return nullptr;
    }
    const FunctionAppearance& look = appearance(*data.type);
    const ChartPoints points = samplePoints(data);
    const std::string name = data.functionName.empty() ? look.seriesName : data.functionName;
    auto view = SplineChartView::make(frame);
    // Values near a pole would stretch the y axis until the branches looked flat, so the tangent's
    // axis is fixed at twice the amplitude: 1.5 gives -3 to 3. The bounded sine and cosine leave
    // the range to the chart.
    if (*data.type == TrigonometricType::tan) {
        view->drawFunctionGraph(points, name, look.title, look.color, look.chartType,
                                look.markerRadius, 2 * data.amplitude, -2 * data.amplitude,
                                data.places);
    } else {
        view->drawFunctionGraph(points, name, look.title, look.color, look.chartType,
                                look.markerRadius, std::nullopt, std::nullopt, data.places);
    }
    return view;
}

std::shared_ptr<SplineChartView>
SplineChartManager::makeSplineChart(const std::vector<std::shared_ptr<CommonSplineChartData>>& row,
                                    const ui::Rect& frame) {
    if (row.empty() || !row.front()) {
        return nullptr;
    }
    std::vector<std::string> colors;
    std::vector<std::pair<std::string, ChartPoints>> series;
    for (const auto& item : row) {
        // One null item rejects the whole row, so no chart appears with a series silently left
        // out.
        if (!item) {
            return nullptr;
        }
        // Colours and series grow together, so the same index in both lists belongs to the same
        // item.
        colors.push_back(item->chartColorHexCode);
        series.emplace_back(item->dataName, item->dataSet);
    }
    auto view = SplineChartView::make(frame);
    // The title and the decimal places come from the first item and hold for the whole chart;
    // those of later items are not used.
    view->drawSplineSeries(series, "y", row.front()->chartTitle, colors, charts::SeriesType::spline,
                           0, row.front()->places);
    return view;
}

} // namespace quarvel
