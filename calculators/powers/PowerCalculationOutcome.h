#pragma once

#include "calculators/frame/CalculatorScreen.h"

#include <string>
#include <utility>
#include <vector>

namespace quarvel {

// A power model's result as the frame takes it: the error with the ids of the fields at fault,
// or the steps with the input step's LaTeX as history summary.
template <class PowerResult>
frame::CalculationOutcome powerCalculationOutcome(PowerResult result) {
    frame::CalculationOutcome outcome;
    if (result.errorKey) {
        outcome.error = std::move(*result.errorKey);
        outcome.errorFieldIds =
            std::move(result.errorFieldIds).value_or(std::vector<std::string>{});
        return outcome;
    }
    outcome.steps = std::move(result.solutionSteps).value_or(SolutionSteps{});
    outcome.summary = std::move(result.inputLatex).value_or("");
    return outcome;
}

} // namespace quarvel
