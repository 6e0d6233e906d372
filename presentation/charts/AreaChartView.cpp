/*
 * Builds a histogram as an area chart with centred steps. makeHistogramChart turns each coloured
 * data set into a series through appendHistogramSeries, puts the series into a base chart model
 * and draws the resulting options into a new AreaChartView, which keeps its chart at its own size.
 */
#include "presentation/charts/AreaChartView.h"

#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/charts/ChartCardView.h"
#include "presentation/charts/ChartColors.h"
#include "presentation/charts/ChartOptionBuilders.h"

#include <algorithm>

namespace quarvel {

std::shared_ptr<AreaChartView> AreaChartView::make(const ui::Rect& frame) {
    auto view = std::make_shared<AreaChartView>(frame);
    // Done here and not in the constructor, because the view has to be owned by a shared pointer
    // before it takes a subview.
    view->addSubview(view->chartView_);
    return view;
}

AreaChartView::AreaChartView(const ui::Rect& frame)
    : chartView_(makeSolutionChartView(ui::makeRect(0, 0, frame.width(), frame.height()))) {
    setFrame(frame);
    chartView_->setBackgroundColor(primaryBackgroundColor());
    ColorManager::applyCardShadow(chartView_->layer());
}

void AreaChartView::layoutSubviews() {
    chartView_->setFrame(bounds());
}

void AreaChartManager::appendHistogramSeries(const std::string& color, const ChartPoints& points,
                                             const HistogramChartData& data,
                                             std::vector<charts::Series>& series,
                                             const std::string& name) {
    if (points.empty()) {
        return; // nothing to close: padding it would draw a bar that is not in the data
    }
    const auto xOf = [](const std::vector<double>& numbers) {
        // A point without numbers counts as x = 0 when the range is determined.
        return numbers.empty() ? 0.0 : numbers.front();
    };
    double minimum = xOf(points.front());
    double maximum = minimum;
    // The extremes are searched for instead of being read from the first and last point, so the
    // closing points lie outside the data even when it is not sorted by x.
    for (const auto& numbers : points) {
        minimum = std::min(minimum, xOf(numbers));
        maximum = std::max(maximum, xOf(numbers));
    }
    charts::Series element;
    element.name = name.empty() ? data.dataName : name;
    element.step = charts::StepMode::center;
    element.color = chartMarkColor(color);
    element.data.reserve(points.size() + 2);
    // For x from 0 to 3 the closing points are (-1, 0) and (4, 0). Centred steps change halfway
    // between neighbours, so the bar at 0 begins at -0.5 and the one at 3 ends at 3.5; without
    // these points the outer bars would lose their outer halves.
    element.data.push_back(charts::DataPoint::xy(minimum - 1, 0));
    for (const auto& numbers : points) {
        element.data.push_back(charts::DataPoint{numbers});
    }
    element.data.push_back(charts::DataPoint::xy(maximum + 1, 0));
    series.push_back(std::move(element));
}

std::shared_ptr<AreaChartView> AreaChartManager::makeHistogramChart(const HistogramChartData& data,
                                                                    const ui::Rect& frame) {
    std::vector<charts::Series> series;
    // Entries without points add no series, so there may be fewer series than entries; with none
    // at all, the chart is still drawn with its title.
    for (const auto& entry : data.dataSetWithColorTheme) {
        appendHistogramSeries(entry.hexColor, entry.dataValues, data, series, entry.name);
    }
    auto view = AreaChartView::make(frame);
    charts::ChartModel model = makeBaseChartModel();
    model.chartType = charts::SeriesType::area;
    model.title = data.chartTitle;
    model.series = std::move(series);
    // Markers would also appear on the closing zero points, which are not data.
    model.markerRadius = 0;
    view->chartView()->drawChart(makeChartOptions(model, data.xAxisName, std::nullopt, std::nullopt,
                                                  data.dataName, std::nullopt, std::nullopt, false,
                                                  data.places));
    return view;
}

} // namespace quarvel
