#pragma once

// Exact values of catalogue formulas such as s = \sqrt{h^{2} + (r_1 - r_2)^{2}}: rational numbers
// with all their digits, or the proof that a value is no rational number. A WideReal cannot tell
// 1 from \sqrt{1 + 10^{-40}}, so whether a step may say "=" is decided here where the given
// values are known exactly. Angles are in degrees; a trigonometric value of a rational angle is
// rational only at the angles Niven's theorem allows, an arc function's angle likewise.

#include "core/Digit.h"

#include <cstddef>
#include <gmpxx.h>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quarvel {

struct ExactValue {
    // rational: the value is `rational`; irrational: the value is a real number, but no rational
    // one (\sqrt{2}, 3 \cdot \pi, \arctan(2)).
    bool isRational = true;
    mpq_class rational;

    static ExactValue of(mpq_class value) { return {true, std::move(value)}; }
    static ExactValue irrational() { return {false, mpq_class(0)}; }
};

// Symbol key to exact value; keys without one are not known exactly.
using ExactSymbolValues = std::map<std::string, ExactValue>;

// The value of a plain decimal text ("-12.5", "1.00000000000000000001"); absent for any other.
std::optional<mpq_class> exactDecimal(std::string_view text);

// A typed value: its text where that is a plain decimal, else its fraction with π or e as
// irrational factors. Absent where neither tells (another constant, a variable).
std::optional<ExactValue> exactTypedValue(std::string_view text, const Digit& digit);

// Significant digits a double holds of every decimal: a typed text of no more characters never
// says more than its double.
inline constexpr std::size_t kDoubleHeldDigits = 15;

// Whether a typed plain decimal says more than its Digit holds: digits past a double's, or a
// magnitude beyond its range. Cheap for the usual decimal of up to 15 digits.
bool losesTypedDigits(std::string_view text, const Digit& digit);

// The right-hand side of the formula with the given values put in ("Relation" puts the first
// given in for x). Absent where exact arithmetic cannot decide (a sum of two irrational values,
// a value without an exact one, a text it does not read) or where there is no number (a division
// by zero, a root of a negative value).
std::optional<ExactValue> exactFormulaValue(std::string_view type,
                                            std::span<const std::string> given,
                                            std::string_view latex,
                                            const ExactSymbolValues& values);

} // namespace quarvel
