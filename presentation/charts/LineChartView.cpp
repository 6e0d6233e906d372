/*
 * Translates line and step chart data into chart models and draws them on a card. The manager
 * functions obtain a view from LineChartView::make, which runs setUp before anything is drawn, and
 * then call the matching draw method. Both draw methods take the same path: a base model, two
 * series of which one carries markers, and makeChartOptions with the data's decimal places.
 */
#include "presentation/charts/LineChartView.h"

#include "core/LocalizedString.h"
#include "presentation/charts/ChartColors.h"
#include "presentation/charts/ChartOptionBuilders.h"

#include <cmath>

namespace quarvel {
namespace {

charts::DataPoint point(const std::vector<double>& numbers) {
    return charts::DataPoint{numbers};
}

std::vector<charts::DataPoint> points(const ChartPoints& list) {
    std::vector<charts::DataPoint> out;
    out.reserve(list.size());
    for (const auto& numbers : list) {
        out.push_back(point(numbers));
    }
    return out;
}

charts::Marker markerOfRadius(double radius) {
    charts::Marker marker;
    marker.radius = radius;
    marker.symbol = charts::MarkerSymbol::circle;
    return marker;
}

} // namespace

std::shared_ptr<LineChartView> LineChartView::make(const ui::Rect& frame) {
    auto view = std::make_shared<LineChartView>(frame);
    view->setUp();
    return view;
}

void LineChartView::drawLineChart(const LineChartData& data) {
    // The sign of the limit is dropped so that the lower end stays below the upper one: both 8 and
    // -8 give axes from -8 to 8 with a tick every 2.
    const double limit = std::abs(data.axisLimit);
    charts::ChartModel model = makeBaseChartModel();
    model.chartType = charts::SeriesType::line;
    model.title = data.chartTitle;
    model.colors = {chartMarkColor(data.chartColorHexCode)};

    charts::Series segment;
    segment.name = data.dataName;
    segment.data = {point(data.startPoint), point(data.endPoint)};
    charts::Series marked;
    marked.name = LocalizedString::points();
    marked.data = points(data.markedPoints);
    marked.marker = markerOfRadius(5);
    model.series = {std::move(segment), std::move(marked)};
    // The model's radius of 0 is meant for the plain segment; the marked points bring their own
    // radius of 5.
    model.markerRadius = 0;

    chartView()->drawChart(makeChartOptions(model, "x", -limit, limit, data.dataName, -limit, limit,
                                            false, data.places));
}

void LineChartView::drawStepChart(const DistributionFunctionChartData& data) {
    // The first and last points are read below, which an empty data set does not have.
    if (data.dataSet.empty()) {
        return;
    }
    // A point without numbers counts as lying at x = 0.
    const auto xOf = [](const std::vector<double>& numbers) {
        return numbers.empty() ? 0.0 : numbers.front();
    };
    ChartPoints extended;
    extended.reserve(data.dataSet.size() + 2);
    // The first and last entries are taken as the leftmost and rightmost jumps, so the data must
    // be in ascending x. Jumps at (1, 0.3) and (2, 1) are extended by (0, 0) and (3, 1), or by (0,
    // 1) and (3, 0) when isConverse is set.
    extended.push_back({xOf(data.dataSet.front()) - 1, data.isConverse ? 1.0 : 0.0});
    extended.insert(extended.end(), data.dataSet.begin(), data.dataSet.end());
    extended.push_back({xOf(data.dataSet.back()) + 1, data.isConverse ? 0.0 : 1.0});

    charts::ChartModel model = makeBaseChartModel();
    model.chartType = charts::SeriesType::line;
    model.title = data.chartTitle;
    model.colors = {chartMarkColor(data.chartColorHexCode)};

    charts::Series jumps;
    jumps.name = LocalizedString::jumpPoints();
    jumps.data = points(data.dataSet);
    jumps.step = charts::StepMode::left;
    jumps.marker = markerOfRadius(5);
    charts::Series steps;
    steps.name = data.dataName;
    steps.data = points(extended);
    steps.step = charts::StepMode::left;
    // The two added end points are in the second series only, which has no marker of its own, so
    // they are not marked as jumps.
    model.series = {std::move(jumps), std::move(steps)};
    model.markerRadius = 0;

    chartView()->drawChart(makeChartOptions(model, data.xAxisName, std::nullopt, std::nullopt,
                                            data.dataName, std::nullopt, std::nullopt, false,
                                            data.places));
}

std::shared_ptr<LineChartView> LineChartManager::makeLineChart(const LineChartData& data,
                                                               const ui::Rect& frame) {
    auto view = LineChartView::make(frame);
    view->drawLineChart(data);
    return view;
}

std::shared_ptr<LineChartView>
LineChartManager::makeStepChart(const DistributionFunctionChartData& data, const ui::Rect& frame) {
    // Tested before a view is made, so the caller gets null and not a card with nothing drawn on
    // it.
    if (data.dataSet.empty()) {
        return nullptr;
    }
    auto view = LineChartView::make(frame);
    view->drawStepChart(data);
    return view;
}

} // namespace quarvel
