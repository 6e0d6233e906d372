#pragma once

#include "platform/charts/ChartOptions.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::charts {

// What a chart view shows: the options last drawn, with counters the display and tests read.
// A user-interface view holds one of these; it is not a view itself.
class ChartViewModel {
public:
    // First drawing of a chart (replaces whatever was drawn before).
    void drawChart(ChartOptions options);
    // Redraws with new options; on a chart never drawn it is a first drawing.
    void refreshChart(ChartOptions options);
    // Replaces only the series of the drawn chart; nothing happens before a first drawing.
    void updateSeries(std::vector<Series> series);

    const std::optional<ChartOptions>& options() const { return options_; }
    int drawCount() const { return drawCount_; }
    int refreshCount() const { return refreshCount_; }
    // Grows with every change, so a display can tell whether it must send the chart again.
    std::uint64_t revision() const { return revision_; }

    // Whether the user may scroll or zoom the plot, and whether the chart's own background is
    // left transparent so the hosting view's colour shows.
    bool scrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool clearBackground() const { return clearBackground_; }
    void setClearBackground(bool clear);

    // The ECharts option of the drawn chart (with the view's switches applied), null before a
    // first drawing.
    nlohmann::json echartsOption() const;
    std::string echartsOptionText() const;

private:
    std::optional<ChartOptions> options_;
    int drawCount_ = 0;
    int refreshCount_ = 0;
    std::uint64_t revision_ = 0;
    bool scrollEnabled_ = true;
    bool clearBackground_ = false;
};

} // namespace quarvel::charts
