/*
 * Builds the failures that report refused inputs and turns them into text and back. One table of
 * names, indexed by the numeric value of the error, gives the name of each case. The bounded
 * factories share a helper that sets the bounds; writing appends these to the name, and reading
 * splits the text, checks the number of bounds and calls the matching factory again.
 */
#include "core/InputFailure.h"

#include "core/CaseTable.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <system_error>

namespace quarvel {

namespace {

// The position of a name is the numeric value of its case: mustBeLessThanX is 13 and stands at
// index 13. A new case needs its name at the same position here and a larger array size.
constexpr std::array<std::string_view, 47> inputErrorRawValues = {
    "inputParameterError",
    "fractionIncomplete",
    "inputZeroInDenominator",
    "toManyNaturalConstantsInSubstring",
    "naturalConstantInWrongPositionOfSubstring",
    "toManyVariablesInSubstring",
    "notEnoughInputValues",
    "symbolRuleError",
    "oppositionError",
    "valuesToBig",
    "mustNotBeNegative",
    "mustNotBeZero",
    "mustBeWholeNumber",
    "mustBeLessThanX",
    "mustBeAtMostX",
    "mustBeAtLeastX",
    "mustBeGreatherThanX",
    "mustBeBiggerThanXAndLessThanY",
    "mustBeBetweenXAndYInclusive",
    "emptyListEntry",
    "notInDomainOfDefinition",
    "nothingToCalculate",
    "inputTwoPointsAtSameXPosition",
    "logarithmBaseError",
    "logarithmArgumentError",
    "noZero",
    "notDefinedAtZero",
    "hypotenuseTooShort",
    "sumOfProbabilitiesMustBe1",
    "sumOfAllKMustBeEqualToN",
    "factorialBiggerThan100",
    "binomialCoefficientKBiggerThanN",
    "tooLongDivisonDigits",
    "noSolution",
    "catalogueUnavailable",
    "wrongFirstSymbol",
    "toManyBrackets",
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
};
// Compares the count alone, 46 + 1 with 47, so unexpectedOperation has to stay the last case and
// the order of the names is kept by hand.
static_assert(static_cast<std::size_t>(InputError::unexpectedOperation) + 1 ==
                  inputErrorRawValues.size(),
              "one raw value per case");

constexpr std::string_view kSeparator = "§";

std::optional<double> parseBound(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use: "200x" reads as 200 with read.ptr at
    // the x, and the comparison with end refuses it. A value beyond the range of a double sets
    // read.ec.
    if (text.empty() || read.ec != std::errc{} || read.ptr != end) {
        return std::nullopt;
    }
    return value;
}

InputFailure bounded(InputError error, std::optional<double> lower, std::optional<double> upper,
                     std::vector<InputField> fields) {
    InputFailure failure{error, std::move(fields)};
    failure.lowerBound = lower;
    failure.upperBound = upper;
    return failure;
}

} // namespace

std::optional<InputError> inputErrorFromRawValue(std::string_view rawValue) {
    return caseWithRawValue<InputError>(inputErrorRawValues, rawValue);
}

std::string_view rawValue(InputError error) {
    return inputErrorRawValues.at(static_cast<std::size_t>(error));
}

const std::vector<InputError>& allInputErrors() {
    static const std::vector<InputError> all = [] {
        std::vector<InputError> cases;
        for (std::size_t i = 0; i < inputErrorRawValues.size(); ++i) {
            cases.push_back(static_cast<InputError>(i));
        }
        return cases;
    }();
    return all;
}

// Fields without a tag are skipped, so the result can be shorter than fields and its positions
// need not match those of ids().
std::vector<std::int64_t> InputFailure::tags() const {
    std::vector<std::int64_t> result;
    for (const auto& field : fields) {
        if (field.tag) {
            result.push_back(*field.tag);
        }
    }
    return result;
}

std::vector<std::string> InputFailure::ids() const {
    std::vector<std::string> result;
    result.reserve(fields.size());
    for (const auto& field : fields) {
        result.push_back(field.id);
    }
    return result;
}

InputFailure InputFailure::withTags(InputError error, const std::vector<std::int64_t>& tags) {
    InputFailure failure{error, {}};
    for (const auto tag : tags) {
        failure.fields.push_back(InputField::tagged(tag));
    }
    return failure;
}

// Leaves every tag absent, so tags() of the result is empty, whereas withTags fills both: tag 7
// also gives the id "7".
InputFailure InputFailure::withIds(InputError error, const std::vector<std::string>& ids) {
    InputFailure failure{error, {}};
    for (const auto& id : ids) {
        failure.fields.push_back(InputField{id, std::nullopt});
    }
    return failure;
}

InputFailure InputFailure::lessThan(double bound, std::vector<InputField> fields) {
    return bounded(InputError::mustBeLessThanX, std::nullopt, bound, std::move(fields));
}

InputFailure InputFailure::atMost(double bound, std::vector<InputField> fields) {
    return bounded(InputError::mustBeAtMostX, std::nullopt, bound, std::move(fields));
}

InputFailure InputFailure::atLeast(double bound, std::vector<InputField> fields) {
    return bounded(InputError::mustBeAtLeastX, bound, std::nullopt, std::move(fields));
}

InputFailure InputFailure::greaterThan(double bound, std::vector<InputField> fields) {
    return bounded(InputError::mustBeGreatherThanX, bound, std::nullopt, std::move(fields));
}

InputFailure InputFailure::between(double lower, double upper, std::vector<InputField> fields) {
    return bounded(InputError::mustBeBiggerThanXAndLessThanY, lower, upper, std::move(fields));
}

InputFailure InputFailure::betweenInclusive(double lower, double upper,
                                            std::vector<InputField> fields) {
    return bounded(InputError::mustBeBetweenXAndYInclusive, lower, upper, std::move(fields));
}

std::string boundText(double bound) {
    std::array<char, 32> buffer{};
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // at most 24 characters, so the buffer suffices. It adds no terminating zero, hence the end
    // pointer below.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), bound);
    return {buffer.data(), written.ptr};
}

// fromRawIdentifier relies on this count before it indexes its bounds. A new bounded case belongs
// here and in the switch there, or its raw identifier is refused for extra bounds.
int boundCount(InputError error) {
    switch (error) {
    case InputError::mustBeLessThanX:
    case InputError::mustBeAtMostX:
    case InputError::mustBeAtLeastX:
    case InputError::mustBeGreatherThanX:
        return 1;
    case InputError::mustBeBiggerThanXAndLessThanY:
    case InputError::mustBeBetweenXAndYInclusive:
        return 2;
    default:
        return 0;
    }
}

std::string InputFailure::rawIdentifier() const {
    std::string raw(identifier());
    // Lower before upper, the order fromRawIdentifier expects: between 0 and 100 gives
    // "mustBeBiggerThanXAndLessThanY§0§100". An absent bound leaves no gap.
    for (const auto& bound : {lowerBound, upperBound}) {
        if (bound) {
            raw.append(kSeparator).append(boundText(*bound));
        }
    }
    return raw;
}

std::optional<InputFailure> InputFailure::fromRawIdentifier(std::string_view raw,
                                                            std::vector<InputField> fields) {
    std::vector<std::string_view> pieces;
    while (true) {
        const auto end = raw.find(kSeparator);
        // With no separator left, end is npos and substr takes the whole rest, so even an empty
        // text yields one piece and front() below is valid.
        pieces.push_back(raw.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        // "§" takes two bytes in UTF-8; skipping only one would leave a stray byte before the
        // number, which parseBound refuses.
        raw.remove_prefix(end + kSeparator.size());
    }
    const auto error = inputErrorFromRawValue(pieces.front());
    // "mustBeLessThanX§200" has 2 pieces, and 2 - 1 matches its count of 1; "mustNotBeZero§5" is
    // refused. This check is what lets the switch use bounds[0] and bounds[1] directly.
    if (!error || static_cast<int>(pieces.size()) - 1 != boundCount(*error)) {
        return std::nullopt;
    }
    std::vector<double> bounds;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        // A text ending in "§" passes the count with an empty last piece and is refused here.
        const auto bound = parseBound(pieces[i]);
        if (!bound) {
            return std::nullopt;
        }
        bounds.push_back(*bound);
    }
    switch (*error) {
    case InputError::mustBeLessThanX:
        return lessThan(bounds[0], std::move(fields));
    case InputError::mustBeAtMostX:
        return atMost(bounds[0], std::move(fields));
    case InputError::mustBeAtLeastX:
        return atLeast(bounds[0], std::move(fields));
    case InputError::mustBeGreatherThanX:
        return greaterThan(bounds[0], std::move(fields));
    case InputError::mustBeBiggerThanXAndLessThanY:
        return between(bounds[0], bounds[1], std::move(fields));
    case InputError::mustBeBetweenXAndYInclusive:
        return betweenInclusive(bounds[0], bounds[1], std::move(fields));
    default:
        return InputFailure{*error, std::move(fields)};
    }
}

} // namespace quarvel
