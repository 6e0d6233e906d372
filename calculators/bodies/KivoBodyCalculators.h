#pragma once

// The five geometric-body models: one formula network each, told apart by their topic, their
// rule table, the width of the searched-variables list and whether formula conditions choose.

#include "calculators/formula_network/FormulaNetworkSolver.h"

#include <string>
#include <vector>

namespace quarvel {

// Circle, sector, segment and sphere of one radius; 17 fixed fields.
class KivoSphereCalculator : public formula_network::FormulaNetworkSolver {
public:
    static constexpr std::string_view topic = "Sphere";
    explicit KivoSphereCalculator(CalculationContext& context);
    static const std::vector<std::string>& fieldKeys();
    static SymbolRules symbolRules();
};

// A right pyramid on a rectangle; 23 fixed fields and the sum rule of alpha and beta.
class KivoPyramid : public formula_network::FormulaNetworkSolver {
public:
    static constexpr std::string_view topic = "Pyramid";
    explicit KivoPyramid(CalculationContext& context);
    static const std::vector<std::string>& fieldKeys();
    static SymbolRules symbolRules();
};

// The rules of these three come from the symbol table of the calculation's context.
class KivoCircularCone : public formula_network::FormulaNetworkSolver {
public:
    static constexpr std::string_view topic = "Circular Cone";
    explicit KivoCircularCone(CalculationContext& context);
};

class KivoFrustumOfACone : public formula_network::FormulaNetworkSolver {
public:
    static constexpr std::string_view topic = "Frustum of a Cone";
    explicit KivoFrustumOfACone(CalculationContext& context);
};

class KivoFrustumOfAPyramid : public formula_network::FormulaNetworkSolver {
public:
    static constexpr std::string_view topic = "Frustum of a Pyramid";
    explicit KivoFrustumOfAPyramid(CalculationContext& context);
};

} // namespace quarvel
