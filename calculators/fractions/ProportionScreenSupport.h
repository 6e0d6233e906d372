#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>
#include <utility>

namespace quarvel {

// The rule of proportion and the percentage screen lay their four fields out as the proportion
// they stand for: a over b, "=", c over d.
void layOutProportion(ui::StackView& container,
                      const std::shared_ptr<ui::FloatingLabelTextField>& a,
                      const std::shared_ptr<ui::FloatingLabelTextField>& b,
                      const std::shared_ptr<ui::FloatingLabelTextField>& c,
                      const std::shared_ptr<ui::FloatingLabelTextField>& d);

// The keypad of both screens: digits, ".", the sign toggle, "/", π, e, delete and Calculate.
frame::KeypadLayout proportionKeypad();

// The frame's outcome of a proportion model's result (both results have the same fields); the
// summary is made of the result's sought position only on success.
template <class Result, class Summary>
frame::CalculationOutcome proportionOutcome(Result result, const Summary& summary) {
    if (result.error) {
        return frame::CalculationOutcome::failure(std::move(*result.error),
                                                  std::move(result.errorTags));
    }
    frame::CalculationOutcome outcome;
    outcome.steps = std::move(result.solutionSteps);
    outcome.summary = summary(result.missingInput);
    return outcome;
}

} // namespace quarvel
