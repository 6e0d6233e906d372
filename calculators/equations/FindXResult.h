#pragma once

#include "core/KivoStringOutput.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarvel {

// Why the find-x calculator refused an equation. The raw value of a case is its name, which is
// also the key of its message in the string tables.
enum class FindXError : std::uint8_t {
    notEnoughInputValues,           // both sides are empty
    wrongFirstSymbol,               // a side starts with "+", "*" or "/"
    toManyBrackets,                 // a ")" without its "("
    inputParameterError,            // an operator before ")" or after "(", or an unreadable number
    toManyDots,                     // two points in a row
    toManyOperators,                // three operators in a row
    operatorFailure,                // a second operator in a row that is not "-"
    powerOfError,                   // "^" not between x and a digit
    unclearDigitBracketCombination, // a factor next to a bracket without "*"
    toManyX,                        // "xx"
    digitBehindX,                   // a digit or point right after x
    wrongLastSymbol,                // a side ends in an operator, point or "^"
    missingBrackets,                // a "(" without its ")"
    unexpectedOperation,            // a division by a bracket, or a step beyond what is computed
    inputZeroInDenominator,         // a division by 0
    valuesToBig,                    // a number or a power too large to compute exactly or show
};

inline constexpr std::array<std::string_view, 16> findXErrorRawValues{
    "notEnoughInputValues",
    "wrongFirstSymbol",
    "toManyBrackets",
    "inputParameterError",
    "toManyDots",
    "toManyOperators",
    "operatorFailure",
    "powerOfError",
    "unclearDigitBracketCombination",
    "toManyX",
    "digitBehindX",
    "wrongLastSymbol",
    "missingBrackets",
    "unexpectedOperation",
    "inputZeroInDenominator",
    "valuesToBig"};

constexpr std::string_view rawValue(FindXError error) {
    return findXErrorRawValues[static_cast<std::size_t>(error)];
}

// An error and the tag of the side's field it belongs to (none when it concerns no single field).
struct FindXFailure {
    FindXError error = FindXError::inputParameterError;
    std::optional<std::int64_t> tag;

    bool operator==(const FindXFailure&) const = default;
};

// What one calculation gives: an error with its field tag, or every step of the solution.
struct FindXResult {
    std::optional<FindXError> error;
    std::optional<std::int64_t> errorTag;
    SolutionSteps steps;
    bool withFraction = false;
};

} // namespace quarvel
