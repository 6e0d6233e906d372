#pragma once

#include "platform/foundation/Expected.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// Why the inputs of a calculation were refused. The raw value of a case is its name, the key of
// its message in the string tables and the identifier that stored data and analytics carry.
enum class InputError : std::uint8_t {
    inputParameterError,                       // not a number, or two or more "/"
    fractionIncomplete,                        // a side of the "/" is empty
    inputZeroInDenominator,                    // the denominator reads as 0
    toManyNaturalConstantsInSubstring,         // two constants in one term
    naturalConstantInWrongPositionOfSubstring, // a constant or letter not at the end
    toManyVariablesInSubstring,                // two letters in one term
    notEnoughInputValues,                      // a required text is empty
    symbolRuleError,                           // a given value breaks its symbol's rule
    oppositionError,                           // a given value contradicts the others
    valuesToBig, // a number too large to keep exactly, or to compute with or show
};

// Absent for any text that is not exactly a case name.
std::optional<InputError> inputErrorFromRawValue(std::string_view rawValue);
std::string_view rawValue(InputError error);
// Every case in declaration order.
const std::vector<InputError>& allInputErrors();

// A field of a calculation at fault: its identifier, and its tag when tags name the fields (the
// identifier is then the tag written as text).
struct InputField {
    std::string id;
    std::optional<std::int64_t> tag;

    static InputField tagged(std::int64_t tag) { return {std::to_string(tag), tag}; }
    bool operator==(const InputField&) const = default;
};

// The error and the fields at fault, in field order.
struct InputFailure {
    InputError error = InputError::inputParameterError;
    std::vector<InputField> fields;

    std::string_view identifier() const { return rawValue(error); }
    // The tags of the fields that have one, and every field's identifier.
    std::vector<std::int64_t> tags() const;
    std::vector<std::string> ids() const;

    // A failure of the fields with these tags (the formula checks name fields by tag).
    static InputFailure withTags(InputError error, const std::vector<int>& tags);

    bool operator==(const InputFailure&) const = default;
};

// Success, or the failure.
using InputCheck = platform::Expected<void, InputFailure>;

} // namespace quarvel
