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
    // Reading a typed number.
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

    // A value outside what its field allows. The bounded ones carry their bounds.
    mustNotBeNegative,
    mustNotBeZero,
    mustBeWholeNumber,
    mustBeLessThanX,               // upperBound
    mustBeAtMostX,                 // upperBound
    mustBeAtLeastX,                // lowerBound
    mustBeGreatherThanX,           // lowerBound
    mustBeBiggerThanXAndLessThanY, // lowerBound, upperBound
    mustBeBetweenXAndYInclusive,   // lowerBound, upperBound, both allowed
    emptyListEntry,
    notInDomainOfDefinition,
    nothingToCalculate,

    // What one kind of calculation cannot do with otherwise readable values.
    inputTwoPointsAtSameXPosition,
    logarithmBaseError,
    logarithmArgumentError,
    noZero,
    notDefinedAtZero,
    hypotenuseTooShort,
    sumOfProbabilitiesMustBe1,
    sumOfAllKMustBeEqualToN,
    factorialBiggerThan100,
    binomialCoefficientKBiggerThanN,
    tooLongDivisonDigits, // a decimal with more fraction digits than can be expanded exactly
    noSolution,           // the values admit no real result (an even root of a negative number)
    catalogueUnavailable, // a shape's formulas or symbols are missing

    // The syntax of an equation in x.
    wrongFirstSymbol,
    toManyBrackets,
    toManyDots,
    toManyOperators,
    operatorFailure,
    powerOfError,
    unclearDigitBracketCombination,
    toManyX,
    digitBehindX,
    wrongLastSymbol,
    missingBrackets,
    unexpectedOperation,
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

// The error, the fields at fault in field order, and the bounds its message names.
struct InputFailure {
    InputError error = InputError::inputParameterError;
    std::vector<InputField> fields;
    std::optional<double> lowerBound = std::nullopt;
    std::optional<double> upperBound = std::nullopt;

    // The case name alone, the key of its message.
    std::string_view identifier() const { return rawValue(error); }
    // The case name followed by "§" and each bound, as analytics and the string tables' callers
    // have always carried it ("mustBeLessThanX§200").
    std::string rawIdentifier() const;
    // The tags of the fields that have one, and every field's identifier.
    std::vector<std::int64_t> tags() const;
    std::vector<std::string> ids() const;

    // A failure of the fields with these tags (the formula checks name fields by tag).
    static InputFailure withTags(InputError error, const std::vector<std::int64_t>& tags);
    // A failure of the fields with these identifiers.
    static InputFailure withIds(InputError error, const std::vector<std::string>& ids);
    // The bounded cases.
    static InputFailure lessThan(double bound, std::vector<InputField> fields);
    static InputFailure atMost(double bound, std::vector<InputField> fields);
    static InputFailure atLeast(double bound, std::vector<InputField> fields);
    static InputFailure greaterThan(double bound, std::vector<InputField> fields);
    static InputFailure between(double lower, double upper, std::vector<InputField> fields);
    static InputFailure betweenInclusive(double lower, double upper,
                                         std::vector<InputField> fields);
    // The failure a raw identifier names ("mustBeLessThanX§200"); absent for an unknown case or
    // bounds that are missing, extra or not numbers.
    static std::optional<InputFailure> fromRawIdentifier(std::string_view raw,
                                                         std::vector<InputField> fields = {});

    bool operator==(const InputFailure&) const = default;
};

// How many bounds a case's message names: 0, 1 or 2.
int boundCount(InputError error);
// The shortest text that reads back as the same bound: "200", "0.5".
std::string boundText(double bound);

// Success, or the failure.
using InputCheck = platform::Expected<void, InputFailure>;

} // namespace quarvel
