#pragma once

#include "core/KivoStringOutput.h"
#include "presentation/charts/ChartData.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// What a Bernoulli or binomial model gives back: an error identifier (arguments after "§") with
// the identifiers of the fields at fault, or the whole step list, the input step's LaTeX as
// history summary and the chart rows. Exactly one of error and latexString is set.
struct ProbabilityResult {
    std::optional<std::string> error;
    std::optional<std::vector<std::string>> errorIds;
    std::optional<SolutionSteps> solutionSteps;
    std::optional<std::string> latexString;
    std::optional<ChartRows> chartSteps;

    static ProbabilityResult failure(std::string error, std::vector<std::string> errorIds) {
        ProbabilityResult result;
        result.error = std::move(error);
        result.errorIds = std::move(errorIds);
        return result;
    }
};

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
