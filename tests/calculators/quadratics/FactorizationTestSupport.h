/*
 * Provides field tags and flattens solution steps into strings, so that a test can compare a whole
 * solution as one list.
 */
#pragma once

#include "calculators/quadratics/FactorizationOutcome.h"

#include <string>
#include <vector>

namespace quarvel::test {

inline constexpr std::int64_t aTag = 1;
inline constexpr std::int64_t bTag = 2;
inline constexpr std::int64_t cTag = 3;

// "title: latex" of every step.
inline std::vector<std::string> stepLines(const FactorizationOutcome& outcome) {
    std::vector<std::string> lines;
    // An outcome without steps gives an empty list.
    for (const auto& step : outcome.solutionSteps.value_or(SolutionSteps{})) {
        lines.push_back(step.at("title") + ": " + step.at("latexString"));
    }
    return lines;
}

} // namespace quarvel::test
