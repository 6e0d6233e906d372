#pragma once

#include "core/BracketMode.h"
#include "core/Digit.h"
#include "core/Fraction.h"
#include "core/NaturalConstant.h"
#include "core/ShownNumber.h"
#include "platform/foundation/Decimal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// Writers of numbers inside LaTeX. Each number is written by the one rule (core/NumberRule.h):
// "." as decimal point, no grouping, at most maxFractionDigits fraction digits (clamped to
// 0...10), a value that is not 0 never "0", no digits beyond those the double holds, from 1e12 on
// "1.099511628 \cdot 10^{12}" unless it is a whole number held exactly; a rounded number is
// marked, so that the step collector writes "\approx" beside it. Only true infinities are
// "\infty".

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

// The value of a Digit as the rule writes it (core/NumberRule.h): a fraction of whole numbers
// with its true digits, a value with π or e rounded. Absent without numerator, with a variable,
// with a denominator of 0 or a value that is not finite.
std::optional<ShownNumber> digitValueNumber(const Digit& digit, int maxFractionDigits = 10);

// A Fraction; a denominator of exactly 1 gives the numerator alone, never in brackets. A
// Fraction without numerator is written missingNumberLatex.
std::string fractionLatex(const Fraction& fraction, bool inBrackets = false);

// A large whole number (a factorial, a binomial coefficient): its plain text when that is
// shorter than 10 characters, else scientific with at most 10 fraction digits, "." as the point
// in every number locale (13! gives 6.2270208 \cdot 10^{9}), marked when that rounds it.
std::string numberText(const platform::Decimal& number);

// A value that is not 0 yet would be written "0" with maxFractionDigits fraction digits, in the
// form a \cdot 10^{n} with at most six significant digits ("1 \cdot 10^{-15}",
// "-3.33333 \cdot 10^{-16}", marked when rounded). Absent for 0, for values that are not finite
// and for values that keep a digit.
std::optional<std::string> tinyNumberLatex(double value, int maxFractionDigits = 10);

// A number written in exponent notation ("4.999999999999999e+19", "6.2270208E9", "1e-07") as
// LaTeX, "4.999999999999999 \cdot 10^{19}"; any other text is returned as it stands.
std::string eNotationLatex(std::string_view text);

// A number in the description style: as the rule writes it, a whole number with ".0" ("2.0",
// "0.1", "0.0" for -0).
std::string shortestNumberLatex(double value);

// A number's LaTeX where a superscript or a degree sign follows it: braced when it ends in a
// superscript of its own ("{1 \cdot 10^{20}}"), since a second superscript does not typeset.
std::string superscriptBase(std::string latex);

// The LaTeX of a power's base: in brackets when it is negative, a fraction, a power or in
// scientific form, so that the exponent reads as the whole base's ("\left(-8\right)",
// "\left(\frac{1}{3}\right)"); otherwise as it stands. A text already in brackets stays.
std::string powerBase(std::string latex);

} // namespace quarvel
