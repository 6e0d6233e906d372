#pragma once

#include "core/BracketMode.h"
#include "core/Digit.h"
#include "core/Fraction.h"
#include "core/NaturalConstant.h"
#include "platform/foundation/Decimal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// Writers of numbers inside LaTeX: "." as decimal point, no grouping, at most
// maxFractionDigits fraction digits (clamped to 0...20), magnitudes below 1e-10 written "0".
// A finite magnitude of 1e12 or more is written in scientific form, "1.099511628 \cdot 10^{12}"
// (at most 10 significant digits), where a check for large values applies; only true
// infinities are "\infty".

// Written in place of a number that is missing (a Digit or Fraction without numerator).
inline constexpr std::string_view missingNumberLatex = "?";

// The LaTeX of a Digit's variables with their powers (" x", " x^{2.0}", "\frac{x}{y}"); absent
// when the Digit has none.
std::optional<std::string> variableLatex(const Digit& digit);

// A number with constant factors, a variable and a unit. Negative values stand in parentheses
// unless noParentheses is set.
std::string numberLatex(double value, std::string_view unit = {},
                        const std::vector<NaturalConstant>& constants = {},
                        std::string_view variable = {}, int maxFractionDigits = 10,
                        bool checkInfinity = true, bool noParentheses = false);

// A Digit as a fraction with its constants and variables. With keepSign numerator and
// denominator keep their own signs. A Digit without numerator is written missingNumberLatex;
// one with denominator 0 is written as the fraction it is (\frac{3}{0}).
std::string digitLatex(const Digit& digit, std::string_view unit = {},
                       BracketMode brackets = BracketMode::never, bool forceFraction = false,
                       bool keepSign = false, int maxFractionDigits = 10);

// A Fraction; a denominator of exactly 1 gives the numerator alone, never in brackets. A
// Fraction without numerator is written missingNumberLatex.
std::string fractionLatex(const Fraction& fraction, bool inBrackets = false);

// A large whole number (a factorial, a binomial coefficient): its plain text when that is
// shorter than 10 characters, else scientific with at most 10 fraction digits, "." as the point
// in every number locale (13! gives 6.2270208E9), as LaTeX reads it.
std::string numberText(const platform::Decimal& number);

} // namespace quarvel
