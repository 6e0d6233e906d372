#pragma once

#include "core/Fraction.h"
#include "core/KivoStringOutput.h"
#include "presentation/charts/ChartData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// The typed text of one field of the linear-function calculator and its view tag.
struct LinearFunctionField {
    std::optional<std::string> text;
    std::optional<std::int64_t> tag;
};

// The six fields of y = m · x + n through P1 (x1, y1) and P2 (x2, y2).
struct LinearFunctionInputs {
    LinearFunctionField m;
    LinearFunctionField n;
    LinearFunctionField x1;
    LinearFunctionField x2;
    LinearFunctionField y1;
    LinearFunctionField y2;
};

// Why an input was refused: the error identifier (a key of the string tables), the tag of the
// field to show it on, and the tags of every field at fault (the first one among them).
struct LinearFunctionError {
    std::string identifier;
    std::optional<std::int64_t> tag;
    std::vector<std::int64_t> tags;

    bool operator==(const LinearFunctionError&) const = default;
};

// What one calculation gives: an error, or the steps, the six values (a value that the case
// does not use has no numerator) and one chart row holding the line chart.
struct LinearFunctionResult {
    std::optional<std::string> error;
    std::optional<std::int64_t> errorTag;
    std::vector<std::int64_t> errorTags; // every field at fault, errorTag among them
    std::optional<SolutionSteps> steps;
    std::optional<Fraction> m;
    std::optional<Fraction> n;
    std::optional<Fraction> x1;
    std::optional<Fraction> x2;
    std::optional<Fraction> y1;
    std::optional<Fraction> y2;
    std::optional<ChartRows> chartSteps;
};

} // namespace quarvel
