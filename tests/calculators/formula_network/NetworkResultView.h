#pragma once

#include "calculators/formula_network/FormulaNetworkSolver.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::testsupport {

// A network solve as the tests read it: the refusal's identifier and field tags, or the steps
// with the typed values the solver kept.
struct NetworkResult {
    std::optional<std::string> errorId;
    std::optional<std::vector<int>> errorTags;
    std::optional<SolutionSteps> solutionSteps;
    std::optional<std::map<std::string, Digit>> inputParameters;
};

inline NetworkResult readNetworkResult(const CalculationResult& result,
                                       const formula_network::FormulaNetworkSolver& solver) {
    if (!result) {
        const auto tags = result.error().tags();
        return {result.error().rawIdentifier(), std::vector<int>(tags.begin(), tags.end()),
                std::nullopt, std::nullopt};
    }
    return {std::nullopt, std::nullopt, result.value().steps, solver.inputParameters()};
}

// A solve of the complete field table on a fresh context with these catalogues.
template <class Solver, class... Arguments>
NetworkResult solveNetwork(const FormulaCatalogues& catalogues, const FieldTexts& table, int places,
                           bool noRounding, Arguments&&... arguments) {
    CalculationContext context;
    context.catalogues = catalogues;
    Solver solver(std::forward<Arguments>(arguments)..., context);
    const auto result = solver.solve(table, places, noRounding);
    return readNetworkResult(result, solver);
}

} // namespace quarvel::testsupport
