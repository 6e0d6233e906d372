#pragma once

#include "calculators/frame/CalculatorScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarvel::stochastics {

// What the combinatorics and probability screens share in the frame: the keypad (digits, "-",
// the screen's extra keys, delete, Calculate), the modes on the frame's picker, the history
// record with every field id, the fields at fault as the model names them, the step list in
// "kivo_calculate", no help image, the model run on the main thread.
frame::CalculatorSettings screenSettings(frame::FieldLayout fields,
                                         std::vector<std::string> modeTitles,
                                         std::int64_t requiredAmountOfTextFields,
                                         std::vector<frame::KeySpec> extraKeys = {});

} // namespace quarvel::stochastics
