/*
 * Converts comparisons to and from their case names through one table in enum order.
 */
#include "core/RuleKey.h"

#include "core/CaseTable.h"

#include <array>
#include <cstddef>

namespace quarvel {
namespace {
constexpr std::array<std::string_view, 4> ruleKeyRawValues = {"greaterThanOrEqual", "greaterThan",
                                                              "lessThanOrEqual", "lessThan"};
}

std::optional<RuleKey> ruleKeyFromRawValue(std::string_view rawValue) {
    return caseWithRawValue<RuleKey>(ruleKeyRawValues, rawValue);
}

std::string_view rawValue(RuleKey key) {
    // A key cast from a number above 3 makes at() throw instead of reading past the table.
    return ruleKeyRawValues.at(static_cast<std::size_t>(key));
}

} // namespace quarvel
