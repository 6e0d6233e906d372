#pragma once

#include "core/Fraction.h"
#include "core/KivoStringOutput.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quarvel {

// What one p-q formula calculation gives: an error (with the tag of the field at fault, when one
// is), or the steps with p and q as the preparation left them (not cancelled).
struct PQFormulaResult {
    std::optional<std::string> error;
    std::optional<std::int64_t> errorTag;
    std::optional<SolutionSteps> steps;
    std::optional<Fraction> p;
    std::optional<Fraction> q;
    bool withFraction = false;
};

} // namespace quarvel
