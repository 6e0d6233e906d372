#pragma once

#include "calculators/fractions/Proportion.h"
#include "calculators/frame/Solution.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::testsupport {

// What one proportion calculation gave, as the cases read it: the failure's identifier and the
// tags of its fields, or the steps and the four terms, the sought one holding its value.
struct ProportionResult {
    std::optional<std::string> error;
    std::vector<std::int64_t> errorTags;
    std::optional<SolutionSteps> solutionSteps;
    std::optional<Digit> a;
    std::optional<Digit> b;
    std::optional<Digit> c;
    std::optional<Digit> d;
    bool withFraction = false;
    int missingInput = 0;
};

template <class Model>
ProportionResult proportionResultOf(const Model& model, const CalculationResult& result) {
    ProportionResult read;
    read.withFraction = model.withFraction();
    read.missingInput = model.missingInput();
    if (!result) {
        read.error = std::string(result.error().identifier());
        read.errorTags = result.error().tags();
        return read;
    }
    read.solutionSteps = result->steps;
    const auto& terms = model.terms();
    read.a = terms[0];
    read.b = terms[1];
    read.c = terms[2];
    read.d = terms[3];
    return read;
}

} // namespace quarvel::testsupport
