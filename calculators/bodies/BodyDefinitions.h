#pragma once

// What tells the five body calculators apart: key, topic, catalogue files, help image, the
// solution's row height, the fixed field keys (none: the symbol catalogue gives them) and the
// model.

#include "calculators/formula_network/FormulaNetworkSolver.h"
#include "core/AppKey.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::bodies {

struct BodyDefinition {
    AppKey key;
    std::string_view topic;
    std::string_view formulaCatalogue;
    std::string_view symbolCatalogue;
    std::string_view helpImage;
    double solutionRowHeight;
    std::vector<std::string> fixedKeys;
    std::function<std::unique_ptr<formula_network::FormulaNetworkSolver>(CalculationContext&)>
        makeModel;
};

// SC, CC, PM, FOAC, FOAP.
const std::vector<BodyDefinition>& bodyDefinitions();
const BodyDefinition& bodyDefinition(AppKey key);

} // namespace quarvel::bodies
