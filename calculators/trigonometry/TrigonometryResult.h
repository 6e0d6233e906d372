#pragma once

#include "core/Digit.h"
#include "core/KivoStringOutput.h"
#include "presentation/charts/ChartData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// What the sine-cosine-tangent model gives back: the parser's error with the tags of the fields
// at fault, or the whole step list, the four parsed inputs and the graph.
struct SineCosineTangentResult {
    std::optional<std::string> errorId;
    std::optional<std::vector<std::int64_t>> errorTags;
    std::optional<SolutionSteps> solutionSteps;
    DigitPtr a;
    DigitPtr b;
    DigitPtr k;
    DigitPtr x;
    ChartRows chartSteps; // one row on success, empty on an error
};

// What the unit-circle model gives back: an error with the tags, or the steps, both angle
// measures and the chart rows (circle, sine, cosine).
struct UnitCircleResult {
    std::optional<std::string> errorId;
    std::optional<std::vector<std::int64_t>> errorTags;
    std::optional<SolutionSteps> solutionSteps;
    DigitPtr alpha;
    DigitPtr b;
    std::optional<ChartRows> chartSteps;
};

} // namespace quarvel
