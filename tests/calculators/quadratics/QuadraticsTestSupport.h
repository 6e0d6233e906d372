#pragma once

#include "calculators/quadratics/KivoQuadraticFactorization.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::test {

inline constexpr std::int64_t aTag = 1;
inline constexpr std::int64_t bTag = 2;
inline constexpr std::int64_t cTag = 3;

// The tag of the first field a failure names by tag (the one field the quadratic screens mark).
inline std::optional<std::int64_t> firstTag(const InputFailure& failure) {
    const auto tags = failure.tags();
    return tags.empty() ? std::nullopt : std::optional<std::int64_t>(tags.front());
}

// What one factorising calculation gave, as the cases read it: the failure's identifier and the
// tag of its field, or the steps and the coefficients as read.
struct FactorizationOutcome {
    std::optional<std::string> errorId;
    std::optional<std::int64_t> errorTag;
    std::optional<SolutionSteps> solutionSteps;
    std::optional<double> a;
    std::optional<double> b;
    std::optional<double> c;
    bool withFraction = false;
};

inline FactorizationOutcome outcomeOf(const KivoQuadraticFactorization& model,
                                      const CalculationResult& result) {
    FactorizationOutcome outcome;
    if (!result) {
        outcome.errorId = std::string(result.error().identifier());
        outcome.errorTag = firstTag(result.error());
        return outcome;
    }
    outcome.solutionSteps = result->steps;
    outcome.a = model.a();
    outcome.b = model.b();
    outcome.c = model.c();
    outcome.withFraction = model.withFraction();
    return outcome;
}

// "title: latex" of every step.
inline std::vector<std::string> stepLines(const SolutionSteps& steps) {
    std::vector<std::string> lines;
    for (const auto& step : steps) {
        lines.push_back(step.at("title") + ": " + step.at("latexString"));
    }
    return lines;
}

inline std::vector<std::string> stepLines(const FactorizationOutcome& outcome) {
    return stepLines(outcome.solutionSteps.value_or(SolutionSteps{}));
}

} // namespace quarvel::test
