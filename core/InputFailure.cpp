#include "core/InputFailure.h"

#include "core/CaseTable.h"

#include <array>
#include <cstddef>

namespace quarvel {

namespace {

constexpr std::array<std::string_view, 10> inputErrorRawValues = {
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
};
static_assert(static_cast<std::size_t>(InputError::valuesToBig) + 1 == inputErrorRawValues.size(),
              "one raw value per case");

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

InputFailure InputFailure::withTags(InputError error, const std::vector<int>& tags) {
    InputFailure failure{error, {}};
    for (const int tag : tags) {
        failure.fields.push_back(InputField::tagged(tag));
    }
    return failure;
}

} // namespace quarvel
