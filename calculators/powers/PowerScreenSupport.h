#pragma once

#include "calculators/frame/CalculatorScreen.h"

#include <string>
#include <utility>
#include <vector>

namespace quarvel {

// What the two power screens share: the keypad (digits, ".", "-", "/", delete, Calculate), every
// input recorded, the model naming the missing fields, and the help button below the keypad,
// clear of the mode control.
inline frame::CalculatorSettings powerScreenSettings(std::string manualImageName) {
    using frame::calculateKey;
    using frame::deleteKey;
    using frame::key;
    frame::CalculatorSettings settings;
    settings.keypad = {
        {key("7"), key("8"), key("9"), deleteKey()},
        {key("4"), key("5"), key("6"), key("/", 101)},
        {key("1"), key("2"), key("3"), key("-", 101)},
        {key("0"), key("."), calculateKey()},
    };
    settings.historyKeepsEmptyTexts = true;
    settings.marksEmptyFieldsWhenNotEnough = false;
    settings.requiredAmountOfTextFields = 0;
    settings.hasManualButton = true;
    settings.manualButtonAtBottom = true;
    settings.manualImageName = std::move(manualImageName);
    return settings;
}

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
