#pragma once

#include "core/KivoStringOutput.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quarvel {

// Two factorisations (A1·x + B)(C1·x + D) and (A2·x + B)(C2·x + D) that share B and D. While the
// divisors of c are searched only B and D are set.
struct resultContainer {
    double A1 = 0;
    double A2 = 0;
    double B = 0;
    double C1 = 0;
    double C2 = 0;
    double D = 0;

    bool operator==(const resultContainer&) const = default;
};

// What one factorising calculation gives: an error (with the tag of the field at fault, when one
// is), or the steps and the three coefficients.
struct FactorizationOutcome {
    std::optional<std::string> errorId;
    std::optional<std::int64_t> errorTag;
    std::optional<SolutionSteps> solutionSteps;
    std::optional<double> a;
    std::optional<double> b;
    std::optional<double> c;
    bool withFraction = false;
};

} // namespace quarvel
