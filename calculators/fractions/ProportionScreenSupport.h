#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quarvel {

// The rule of proportion and the percentage screen lay their four fields out as the proportion
// they stand for: a over b, "=", c over d.
void layOutProportion(ui::StackView& container,
                      const std::shared_ptr<ui::FloatingLabelTextField>& a,
                      const std::shared_ptr<ui::FloatingLabelTextField>& b,
                      const std::shared_ptr<ui::FloatingLabelTextField>& c,
                      const std::shared_ptr<ui::FloatingLabelTextField>& d);

// The settings of both screens: their fields in one row (buildInputs lays them out), the keypad
// of digits, ".", the sign toggle, "/", π, e, delete and Calculate, and the number of fields to
// fill. The sought term's empty text is part of the record.
frame::CalculatorSettings proportionSettings(std::vector<frame::FieldSpec> fields,
                                             std::int64_t requiredFields);

} // namespace quarvel
