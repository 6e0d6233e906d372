#pragma once

#include "platform/charts/ChartOptions.h"

namespace quarvel::charts {

// The short form of a chart: type, title, colours and series. options() expands it into full
// chart options with default axes, tooltip and legend, which the caller then adjusts.
struct ChartModel {
    SeriesType chartType = SeriesType::line;
    std::string title;
    std::optional<Color> titleColor;
    std::optional<Color> backgroundColor;
    std::vector<Color> colors;
    std::vector<Series> series;
    std::optional<double> markerRadius;
    bool animation = true;
    bool legendEnabled = true;
    bool tooltipEnabled = true;

    ChartOptions options() const;
};

} // namespace quarvel::charts
