#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarvel {

// The comparison of a symbol rule or formula condition; the raw value is the case name.
enum class RuleKey : std::uint8_t { greaterThanOrEqual, greaterThan, lessThanOrEqual, lessThan };

// Absent for any text that is not exactly a case name.
std::optional<RuleKey> ruleKeyFromRawValue(std::string_view rawValue);
std::string_view rawValue(RuleKey key);

} // namespace quarvel
