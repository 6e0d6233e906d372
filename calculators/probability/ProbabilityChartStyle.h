#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quarvel {

// Where a model's chart builders get their colours ("#rrggbb", read from the palette by the
// caller when the calculation starts) and where they report a chart they could not build.
struct ProbabilityChartStyle {
    std::string accentHex; // c4: every chart, and the asked event of a histogram
    std::string otherHex;  // c3: the histogram bars outside the asked event
    // Receives the name of a chart-failure event; nothing is reported when empty.
    std::function<void(std::string_view eventName)> logEvent;

    void report(std::string_view eventName) const;
};

} // namespace quarvel
