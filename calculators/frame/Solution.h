#pragma once

#include "core/InputFailure.h"
#include "core/KivoStringOutput.h"
#include "platform/foundation/Expected.h"
#include "platform/foundation/PropertyValue.h"
#include "presentation/charts/ChartData.h"

#include <map>
#include <optional>
#include <string>

namespace quarvel {

// What every calculator's model returns when its inputs hold: the numbered steps, the charts and
// what the history record keeps of it. The frame shows and records it as it stands.
struct Solution {
    SolutionSteps steps;
    ChartRows charts;
    // The history record's one-line LaTeX summary.
    std::string summary;
    // Entries the history record's setupParameter gets besides "appKey" and the mode.
    platform::PropertyDictionary setupEntries;
    // The history record's inputs, for calculators whose inputs are not the declared fields; the
    // read fields when absent.
    std::optional<std::map<std::string, std::string>> inputs;
    // Solution row heights and help image of this result; the screen's settings when absent.
    std::optional<std::map<int, double>> rowHeights;
    std::optional<std::string> manualImageName;
};

// A calculation's outcome: the solution, or why the inputs were refused and which fields.
using CalculationResult = platform::Expected<Solution, InputFailure>;

} // namespace quarvel
