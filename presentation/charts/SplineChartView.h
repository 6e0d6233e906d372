#pragma once

#include "presentation/charts/ChartCardView.h"
#include "presentation/charts/ChartData.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarvel {

// The chart card of function graphs: a sampled trigonometric function, or a row of curves given
// by points.
class SplineChartView : public ChartCardView {
public:
    static std::shared_ptr<SplineChartView> make(const ui::Rect& frame);
    explicit SplineChartView(const ui::Rect& frame) : ChartCardView(frame) {}

    // One series on an x axis labelled in multiples of π/2, over a y axis named "y".
    void drawFunctionGraph(const ChartPoints& points, const std::string& seriesName,
                           const std::string& chartTitle, const std::string& color,
                           charts::SeriesType chartType, double markerRadius,
                           std::optional<double> yMaximum, std::optional<double> yMinimum,
                           int places = 10);
    // One series per (name, points), coloured by the colour list in order.
    void drawSplineSeries(const std::vector<std::pair<std::string, ChartPoints>>& series,
                          const std::string& yTitle, const std::string& chartTitle,
                          const std::vector<std::string>& colors, charts::SeriesType chartType,
                          double markerRadius, int places = 10);
};

class SplineChartManager {
public:
    SplineChartManager() = delete;

    // Most samples a graph gets; a longer range is sampled more coarsely rather than without end.
    static constexpr int maximumSampleSteps = 20000;

    // n + 1 points from the offset over lengthOfGraph + |offset|, n the smallest even number of
    // at least 4 whose step does not exceed π/32 (sine, cosine) or π² / (200 · length)
    // (tangent); x steps and y values rounded to 3 decimal places.
    static ChartPoints samplePoints(const TrigonometricChartData& data);
    // Null for a description without type or length.
    static std::shared_ptr<SplineChartView>
    makeTrigonometricChart(const TrigonometricChartData& data, const ui::Rect& frame);
    // Null for an empty row.
    static std::shared_ptr<SplineChartView>
    makeSplineChart(const std::vector<std::shared_ptr<CommonSplineChartData>>& row,
                    const ui::Rect& frame);
};

} // namespace quarvel
