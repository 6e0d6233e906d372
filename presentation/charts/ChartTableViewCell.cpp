/*
 * Fills a table row with the one chart its data calls for, sizing the content view before the
 * chart is added.
 */
#include "presentation/charts/ChartTableViewCell.h"

#include "presentation/charts/ChartManager.h"

namespace quarvel {

ChartTableViewCell::ChartTableViewCell() {
    setReuseIdentifier(cellIdentifier);
    setBackgroundColor(ui::Color::clear());
}

void ChartTableViewCell::configure(ChartRow row, const ui::View& referenceView) {
    // The argument is moved from here, so everything below reads the member instead.
    chartData_ = std::move(row);
    const auto content = contentView();
    // The content view covers the row, so the chart's frame is taken from the row's corner.
    const auto room = ChartManager::roomOf(referenceView);
    content->setFrame(ui::makeRect(0, 0, room.width, ChartManager::rowHeight(room, chartData_)));
    while (!content->subviews().empty()) {
        content->subviews().back()->removeFromSuperview();
    }
    std::shared_ptr<ui::View> chart;
    if (chartData_.size() == 1) {
        chart = ChartManager::makeChartView(chartData_.front(), referenceView);
    }
    // A lone spline item gets null from makeChartView and is drawn here as a row of one, like rows
    // of several items.
    if (!chart) {
        chart = ChartManager::makeSplineRowView(chartData_, referenceView);
    }
    if (chart) {
        content->addSubview(chart);
    }
}

} // namespace quarvel
