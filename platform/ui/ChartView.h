#pragma once

#include "platform/charts/ChartViewModel.h"
#include "platform/ui/View.h"

#include <vector>

namespace quarvel::ui {

// The chart facility's view: shows what its chart model last drew. The display receives the
// ECharts option object with a revision, so the client redraws only when the revision changes.
// The model is changed only through the view, which keeps the revision growing.
class ChartView : public View {
public:
    ChartView() : View(ViewKind::Chart) {}

    const charts::ChartViewModel& chart() const { return chart_; }

    void drawChart(charts::ChartOptions options) { chart_.drawChart(std::move(options)); }
    void refreshChart(charts::ChartOptions options) { chart_.refreshChart(std::move(options)); }
    void updateSeries(std::vector<charts::Series> series) {
        chart_.updateSeries(std::move(series));
    }
    void setScrollEnabled(bool enabled) { chart_.setScrollEnabled(enabled); }
    void setClearBackground(bool clear) { chart_.setClearBackground(clear); }

    // "options": the ECharts option (null before a first drawing); "revision".
    void serializeProperties(PropertyWriter& writer) const override;

private:
    charts::ChartViewModel chart_;
};

} // namespace quarvel::ui
