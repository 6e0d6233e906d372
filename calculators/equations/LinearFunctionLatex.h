#pragma once

// What the parts of the linear-function calculator share in writing their steps.

#include "core/Fraction.h"
#include "core/LatexNumberText.h"
#include "platform/foundation/NumberText.h"

#include <string>
#include <string_view>

namespace quarvel::linear_function {

inline constexpr std::string_view kRed = "#ff3333";
inline constexpr std::string_view kGreen = "#009900";
// Whole parts of doubles are exact only while every whole number is: below 2^53.
using platform::kLargestExactWhole;

inline bool isGiven(const Fraction& value) {
    return value.z.has_value();
}

// A number inside a fraction or a point, where a minus sign needs no parentheses.
inline std::string plainNumber(double value) {
    return numberLatex(value, {}, {}, {}, 10, true, true);
}

inline std::string colored(std::string_view color, const std::string& text) {
    return "\\color{" + std::string(color) + "}{" + text + "}";
}

} // namespace quarvel::linear_function
