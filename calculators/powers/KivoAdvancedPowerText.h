#pragma once

// How the advanced power calculator writes its numbers and Digits inside the steps; shared by
// its source files only.

#include "core/BracketMode.h"
#include "core/Digit.h"
#include "core/LatexNumberText.h"
#include "core/NumberRule.h"

#include <cmath>
#include <optional>
#include <string>

namespace quarvel::powertext {

// [d]: no unit, no brackets, the sign in the numerator, at most 10 fraction digits.
inline std::string latex(const Digit& digit, bool inBrackets = false) {
    return digitLatex(digit, {}, inBrackets ? BracketMode::always : BracketMode::never);
}

// N(v): negative numbers in parentheses, large ones in scientific form.
inline std::string number(double value) {
    return numberLatex(value);
}

// The same for a double that is known not to be the value: marked rounded.
inline std::string number(double value, bool rounded) {
    std::string text = numberLatex(value);
    return rounded ? roundedLatex(std::move(text)) : text;
}

inline double valueOf(const Digit& digit) {
    return digit.value().value_or(0.0);
}

inline bool isNegative(const Digit& digit) {
    return digit.value().value_or(0.0) < 0.0;
}

inline bool hasVariable(const Digit& digit) {
    return !digit.zVariable.empty() || !digit.nVariable.empty();
}

// A base that is the variable itself, not a number.
inline bool isVariableBase(const Digit& digit) {
    return !digit.zVariable.empty();
}

// A number without letters whose value is zero.
inline bool isZeroNumber(const Digit& digit) {
    return !hasVariable(digit) && digit.value() && *digit.value() == 0.0;
}

inline bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// An operation's result; the operations give one for every operand with a numerator, which the
// entry ensures, so a missing one is written "?" rather than undefined.
inline Digit orMissing(const std::optional<Digit>& digit) {
    return digit.value_or(Digit(std::nullopt, 1.0));
}

inline Digit numberDigit(double value) {
    return Digit(value, 1.0);
}

inline const std::string blue = "#5774f7";
inline const std::string violet = "#bf5afa";

inline std::string red(const std::string& text) {
    return "\\color{#ff3333}{" + text + "}";
}
inline std::string green(const std::string& text) {
    return "\\color{#009900}{" + text + "}";
}
inline std::string colored(const std::string& colour, const std::string& text) {
    return "\\color{" + colour + "}{" + text + "}";
}

} // namespace quarvel::powertext
