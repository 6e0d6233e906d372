#pragma once

#include "../NumberRuleCheck.h"
#include "core/AppKey.h"

#include <string>
#include <vector>

namespace quarvel::testsupport::rule {

// Inputs that once showed a rounded value with "=", a value that is not 0 as 0, machine
// decimals, a typed value not as typed, or π and e as decimals. Each row names the values its
// reference knows and pieces the result shows or must not show.
struct FaultRow {
    AppKey key;
    RuleCase inputs;
    std::vector<std::string> shown{};
    std::vector<std::string> notShown{};
};

std::vector<FaultRow> faultRows();

} // namespace quarvel::testsupport::rule
