#pragma once

// The grammar of a typed field text. A term is an optional sign and an optional plain decimal
// number followed by at most one letter and at most one constant (π or e), which stand at the
// very end, the constant last: 2.5, -3, x, -x, 3x, π, 2π, xπ, 2xπ. A field text is a term or a
// fraction of two terms split at one "/"; "(" and ")" are ignored.

#include "core/Digit.h"
#include "core/InputFailure.h"
#include "core/NaturalConstant.h"
#include "platform/foundation/Expected.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// One side of a fraction with its constant and letter taken out.
struct Term {
    double value = 0.0;
    std::vector<NaturalConstant> constants; // at most one
    std::string variable;                   // one letter or ""
    double power = 0.0;                     // 1 with a variable, else 0

    bool operator==(const Term&) const = default;
};

platform::Expected<Term, InputError> parseTerm(std::string_view term);

// An optional sign, digits and at most one ".", with digits on at least one side of the point;
// nothing else (no blanks, no exponent, no ","): inputParameterError otherwise. A number that a
// double cannot keep as typed beyond 2^53 (9007199254740993, 99999999999999999999, 1e400 in
// digits) is valuesToBig: from 2^53 on only some whole numbers are exact, and a typed value is
// never silently changed into another whole number.
platform::Expected<double, InputError> readTypedNumber(std::string_view text);
// A plain decimal text that readTypedNumber refuses only for having more digits than a double
// holds (1234567890123456789012), written as the double nearest to it, which readTypedNumber
// reads; absent for any other text.
std::optional<std::string> nearestHeldNumberText(std::string_view text);
// readTypedNumber's value; absent on either error.
std::optional<double> readPlainDecimal(std::string_view text);
// Whether a plain decimal text of magnitude 2^53 or more names exactly the double it reads as
// (always true below 2^53, where the nearest double is what every step shows).
bool isKeptExactly(std::string_view text, double value);

// The text's last character when it is a letter (any script), else absent.
std::optional<std::string> trailingLetter(std::string_view text);

std::size_t countSlashes(std::string_view text);
std::string withoutBrackets(std::string_view text);
// Empty once "(" and ")" are taken out: such a field counts as not filled.
bool isEmptyInput(std::string_view text);

// One field text as a Digit; asFraction reads a text without "/" as a fraction over 1. An empty
// text (or one of brackets only) gives a Digit without numerator.
platform::Expected<DigitPtr, InputError> parseFieldText(std::string_view text, bool asFraction);

struct FieldFailure {
    InputError error = InputError::inputParameterError;
    std::size_t field = 0;
};

// Reads all field texts of one calculation, appending one Digit per field to `digits` until the
// first failure. fractionFound is called for each text holding "/" (before a second "/" stops
// everything). With allFractionIfOccuredOnce one "/" anywhere makes every field a fraction.
std::optional<FieldFailure> readFieldTexts(const std::vector<std::string>& texts,
                                           bool allFractionIfOccuredOnce,
                                           std::vector<DigitPtr>& digits,
                                           const std::function<void()>& fractionFound);

} // namespace quarvel
