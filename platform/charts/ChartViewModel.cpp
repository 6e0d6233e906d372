/*
 * Holds one chart's options with its scroll and background settings, and builds the ECharts JSON
 * afresh from them on each request. Until drawChart or refreshChart has stored options,
 * updateSeries does nothing and the JSON is null. Each change that is applied raises revision_.
 */
#include "platform/charts/ChartViewModel.h"

#include "platform/charts/ChartJson.h"

#include <nlohmann/json.hpp>

namespace quarvel::charts {

void ChartViewModel::drawChart(ChartOptions options) {
    options_ = std::move(options);
    ++drawCount_;
    ++revision_;
}

void ChartViewModel::refreshChart(ChartOptions options) {
    // A first refresh counts as a draw: drawCount_ goes up and refreshCount_ does not.
    if (!options_) {
        drawChart(std::move(options));
        return;
    }
    options_ = std::move(options);
    ++refreshCount_;
    ++revision_;
}

void ChartViewModel::updateSeries(std::vector<Series> series) {
    if (!options_) {
        return;
    }
    options_->series = std::move(series);
    ++revision_;
}

void ChartViewModel::setScrollEnabled(bool enabled) {
    // Setting the same value again leaves revision_ alone.
    if (scrollEnabled_ != enabled) {
        scrollEnabled_ = enabled;
        ++revision_;
    }
}

void ChartViewModel::setClearBackground(bool clear) {
    if (clearBackground_ != clear) {
        clearBackground_ = clear;
        ++revision_;
    }
}

nlohmann::json ChartViewModel::echartsOption() const {
    if (!options_) {
        return nullptr;
    }
    auto option = charts::echartsOption(*options_);
    if (scrollEnabled_) {
        // Pinch or drag to zoom and pan; the mouse wheel keeps scrolling the page unless Ctrl is
        // held, and lines stay drawn up to the plot's edges while zoomed.
        option["dataZoom"] = nlohmann::json::array({{{"type", "inside"},
                                                     {"filterMode", "none"},
                                                     {"zoomOnMouseWheel", "ctrl"},
                                                     {"moveOnMouseWheel", false}}});
    }
    // Applied after the conversion, so it replaces a background colour taken from the options.
    if (clearBackground_) {
        option["backgroundColor"] = "transparent";
    }
    return option;
}

std::string ChartViewModel::echartsOptionText() const {
    // Invalid UTF-8 in a title or name is replaced instead of making dump throw; without options
    // the text is "null".
    return echartsOption().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quarvel::charts
