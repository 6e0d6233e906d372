/*
 * Expands a short chart description into full chart options by copying its fields; axes and
 * language keep their defaults.
 */
#include "platform/charts/ChartModel.h"

namespace quarvel::charts {

ChartOptions ChartModel::options() const {
    ChartOptions options;
    options.chartType = chartType;
    options.title = {title, titleColor};
    options.backgroundColor = backgroundColor;
    options.colors = colors;
    options.series = series;
    options.markerRadius = markerRadius;
    options.animation = animation;
    options.legend.enabled = legendEnabled;
    options.tooltip.enabled = tooltipEnabled;
    // Set here because both format texts are empty by default in Tooltip.
    options.tooltip.headerFormat = "{point.key}<br/>";
    options.tooltip.pointFormat = "{series.name}: {point.y}<br/>";
    return options;
}

} // namespace quarvel::charts
