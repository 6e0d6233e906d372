#pragma once

#include "core/KivoStringOutput.h"
#include "presentation/charts/ChartData.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// What a probability model not yet on the calculation contract gives back: an error identifier with
// the field ids at fault, or the whole step list with the input line as history summary (and, for
// the models that draw, the chart rows). Exactly one of error and latexString is set.
struct StochasticsResult {
    std::optional<std::string> error;
    std::optional<std::vector<std::string>> errorIds;
    std::optional<SolutionSteps> solutionSteps;
    std::optional<std::string> latexString;
    ChartRows chartSteps;

    static StochasticsResult failure(std::string error, std::vector<std::string> ids) {
        StochasticsResult result;
        result.error = std::move(error);
        result.errorIds = std::move(ids);
        return result;
    }
};

} // namespace quarvel
