#pragma once

#include "calculators/combinatorics/StochasticsResult.h"

#include <functional>
#include <string>
#include <string_view>

namespace quarvel {

// The models answer with the record of the stochastics models: an error with the fields at
// fault, or the steps, the input step's LaTeX as history summary and the chart rows.
using ProbabilityResult = StochasticsResult;
using BernoulliExperimentResult = ProbabilityResult;
using BernoulliFormulaResult = ProbabilityResult;
using BinomialDistributionResult = ProbabilityResult;

// Where a model's chart builders get their colours ("#rrggbb", read from the palette by the
// caller when the calculation starts) and where they report a chart they could not build.
struct ProbabilityChartStyle {
    std::string accentHex; // c4: every chart, and the asked event of a histogram
    std::string otherHex;  // c3: the histogram bars outside the asked event
    // Receives the name of a chart-failure event; the app's analytics log when empty.
    std::function<void(std::string_view eventName)> logEvent;

    void report(std::string_view eventName) const;
};

} // namespace quarvel
