#pragma once

#include "platform/charts/ChartOptions.h"
#include "platform/ui/ChartView.h"
#include "presentation/charts/ChartData.h"

#include <memory>
#include <string>
#include <vector>

namespace quarvel {

// The histogram's view: the chart view itself carries the background and the card shadow.
class AreaChartView : public ui::View {
public:
    static std::shared_ptr<AreaChartView> make(const ui::Rect& frame);
    explicit AreaChartView(const ui::Rect& frame);

    const std::shared_ptr<ui::ChartView>& chartView() const { return chartView_; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ChartView> chartView_;
};

class AreaChartManager {
public:
    AreaChartManager() = delete;

    // Bars of width 1 centred on each x: every series is closed by a zero point one unit before
    // its smallest and after its largest x. A series without points is left out.
    static std::shared_ptr<AreaChartView> makeHistogramChart(const HistogramChartData& data,
                                                             const ui::Rect& frame);
    // Named `name`, or the chart's dataName when that is empty.
    static void appendHistogramSeries(const std::string& color, const ChartPoints& points,
                                      const HistogramChartData& data,
                                      std::vector<charts::Series>& series,
                                      const std::string& name = {});
};

} // namespace quarvel
