#pragma once

#include "platform/charts/ChartModel.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The configuration every chart on the solution screen shares: base model, axes, crosshair,
// tooltip and the finished options.

charts::ChartModel makeBaseChartModel();

// Ticks from minimum to maximum (inclusive) every quarter of the maximum. A step that is not
// positive, or a range that would need more than a thousand ticks, gives no ticks.
std::vector<double> axisTickPositions(double minimum, double maximum);
// A tick value as a multiple of π/2: "0", "π/2", "-π", "3π/2", "2π", ...
std::string piAxisLabel(double value);

// With piLabels: ticks every π/2 labelled as such. Otherwise, with both ends: that range, ticks
// every quarter of the maximum and minor ticks every fifth of that; else the chart chooses.
charts::Axis makeXAxis(const std::string& title, std::optional<double> minimum,
                       std::optional<double> maximum, bool piLabels);
charts::Axis makeYAxis(const std::string& title, std::optional<double> minimum,
                       std::optional<double> maximum);
charts::Crosshair makeCrosshair();
charts::Tooltip makeTooltip(const std::string& xTitle, const std::string& yTitle);

// The tooltip writes its numbers with the places the chart's calculator writes them with.
charts::ChartOptions makeChartOptions(const charts::ChartModel& model, const std::string& xTitle,
                                      std::optional<double> xMinimum,
                                      std::optional<double> xMaximum, const std::string& yTitle,
                                      std::optional<double> yMinimum,
                                      std::optional<double> yMaximum, bool piLabels,
                                      int places = 10);

} // namespace quarvel
