#pragma once

#include "presentation/charts/ChartCardView.h"
#include "presentation/charts/ChartData.h"

#include <memory>

namespace quarvel {

// The chart card of straight-segment charts: linear functions and distribution functions.
class LineChartView : public ChartCardView {
public:
    static std::shared_ptr<LineChartView> make(const ui::Rect& frame);
    explicit LineChartView(const ui::Rect& frame) : ChartCardView(frame) {}

    // The segment and its marked points, both axes from -|axisLimit| to |axisLimit|.
    void drawLineChart(const LineChartData& data);
    // The jump points with markers and the steps, carried one unit beyond the first and last
    // jump to the levels 0 and 1 (1 and 0 for a falling function).
    void drawStepChart(const DistributionFunctionChartData& data);
};

class LineChartManager {
public:
    LineChartManager() = delete;
    static std::shared_ptr<LineChartView> makeLineChart(const LineChartData& data,
                                                        const ui::Rect& frame);
    // Null for a data set without points, which has no steps to draw.
    static std::shared_ptr<LineChartView> makeStepChart(const DistributionFunctionChartData& data,
                                                        const ui::Rect& frame);
};

} // namespace quarvel
