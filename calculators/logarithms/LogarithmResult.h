#pragma once

#include "core/KivoStringOutput.h"
#include "presentation/charts/ChartData.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarvel {

// What a logarithm model gives back: an error identifier with the fields at fault, or the whole
// step list with the input step's LaTeX as history summary. Exactly one of errorKey and
// inputLatex is set.
struct LogarithmResult {
    std::optional<std::string> errorKey;
    std::optional<std::vector<std::string>> errorFieldIds;
    std::optional<SolutionSteps> solutionSteps;
    std::optional<std::string> inputLatex;
};

using SimpleLogarithmResult = LogarithmResult;
using LogarithmicIdentitiesResult = LogarithmResult;

// The function calculators' result: a logarithm result with the graph rows (empty on an error).
struct ChartedLogarithmResult : LogarithmResult {
    ChartedLogarithmResult() = default;
    ChartedLogarithmResult(LogarithmResult result, ChartRows rows = {})
        : LogarithmResult(std::move(result)), chartSteps(std::move(rows)) {}

    ChartRows chartSteps;
};

using PowerAndLogarithmicFunctionResult = ChartedLogarithmResult;
using ExponentialGrowthAndDecayResult = ChartedLogarithmResult;

} // namespace quarvel
