#pragma once

#include "calculators/frame/CalculatorScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarvel::trigonometry {

// The settings both trigonometry screens share: the keypad (digits, ".", "-", "/", "π", delete,
// Calculate), the help button with its image, the model naming the fields at fault by tag and
// the steps carried by "kivo_calculate".
frame::CalculatorSettings trigonometryScreenSettings(std::string manualImageName);

// One summary part per field: its template with "?" replaced by the LaTeX of the text, read as
// the history reads it; "?" stays for an empty text.
std::string summaryOf(const std::vector<std::string>& templates,
                      const std::vector<std::string>& texts);

// The usual outcome of a trigonometry model's error.
frame::CalculationOutcome failureOf(const std::optional<std::string>& errorId,
                                    const std::optional<std::vector<std::int64_t>>& errorTags);

// Empties the shared step collector and leaves decimal mode, as after every calculation.
void clearSharedState();

} // namespace quarvel::trigonometry
