#pragma once

#include "calculators/fractions/Proportion.h"
#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"

#include <functional>
#include <memory>
#include <string>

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

// The frame's outcome of a proportion model's result; the summary is made of the sought
// position, on success only.
frame::CalculationOutcome proportionOutcome(ProportionResult result,
                                            const std::function<std::string(int)>& summary);

} // namespace quarvel
