#pragma once

#include "calculators/frame/CalculatorScreen.h"

#include <string>

namespace quarvel::trigonometry {

// The settings both trigonometry screens share: the keypad (digits, ".", "-", "/", "π", delete,
// Calculate), the help button with its image, the model naming the fields at fault by tag and
// the steps carried by "kivo_calculate".
frame::CalculatorSettings trigonometryScreenSettings(std::string manualImageName);

} // namespace quarvel::trigonometry
