#include "core/RuleKey.h"

#include <array>
#include <cstddef>

namespace quarvel {
namespace {
constexpr std::array<std::string_view, 4> ruleKeyRawValues = {"greaterThanOrEqual", "greaterThan",
                                                              "lessThanOrEqual", "lessThan"};
}

std::optional<RuleKey> ruleKeyFromRawValue(std::string_view rawValue) {
    for (std::size_t i = 0; i < ruleKeyRawValues.size(); ++i) {
        if (ruleKeyRawValues[i] == rawValue) {
            return static_cast<RuleKey>(i);
        }
    }
    return std::nullopt;
}

std::string_view rawValue(RuleKey key) {
    return ruleKeyRawValues.at(static_cast<std::size_t>(key));
}

} // namespace quarvel
