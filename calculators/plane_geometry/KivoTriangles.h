#pragma once

// The three triangle models: one formula network each over the shape's catalogue, told apart by
// their topic, their rule table, the width of the searched-variables list and whether formula
// conditions choose among the candidates.

#include "calculators/formula_network/FormulaNetworkSolver.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// Legs a and b, hypotenuse c, alpha and beta opposite a and b, the altitude h on c, the pieces c_a
// and c_b of c next to a and b, area and perimeter of the whole (A, U) and of the two triangles h
// cuts off (A_a, U_a, A_b, U_b), and the parts gamma_a, gamma_b of the right angle.
class KivoRightTriangle : public formula_network::FormulaNetworkSolver {
public:
    static constexpr std::string_view topic = "Right Triangle";
    explicit KivoRightTriangle(CalculationContext& context);
    static const std::vector<std::string>& fieldKeys();
    static SymbolRules symbolRules();
    CalculationResult calculate(const FieldTexts& fieldTexts, int decimalPlaces, bool noRounding);
};

// Legs a, base c, base angle alpha, apex angle gamma, altitudes h_c and h_a, circumradius r_a,
// inradius r_i; for an acute triangle also the apex part (_S) and base part (_B) that h_a cuts
// off. An obtuse triangle (apex angle of 90 or more) has the nine keys without the parts.
class KivoIsoscelesTriangle : public formula_network::FormulaNetworkSolver {
public:
    static constexpr std::string_view topic = "Isosceles triangle";
    // The setup entry that records the triangle type.
    static constexpr std::string_view kTriangleTypeKey = "inputCalculationSelection";
    static constexpr const char* kAcuteHelpImage = "isoscelesTriangleCalculation";
    static constexpr const char* kObtuseHelpImage = "isoscelesTriangleCalculation_stumpf";

    explicit KivoIsoscelesTriangle(CalculationContext& context, bool isObtuse = false);
    static const std::vector<std::string>& fieldKeys(bool isObtuse);
    static SymbolRules symbolRules(bool isObtuse);
    static std::string_view helpImage(bool isObtuse);
    // The solution records the triangle type ("inputCalculationSelection") and its help image:
    // the other type where the typed values make a triangle of that type.
    CalculationResult calculate(const FieldTexts& fieldTexts, int decimalPlaces, bool noRounding);

private:
    CalculationContext& context_;
    bool isObtuse_;
};

// Sides a, b, c with the opposite angles alpha, beta, gamma, the altitudes h_a, h_b, h_c, area A
// and perimeter U.
class KivoArbitraryTriangle : public formula_network::FormulaNetworkSolver {
public:
    static constexpr std::string_view topic = "Arbitrary Triangle";
    explicit KivoArbitraryTriangle(CalculationContext& context);
    static const std::vector<std::string>& fieldKeys();
    static SymbolRules symbolRules();
    CalculationResult calculate(const FieldTexts& fieldTexts, int decimalPlaces, bool noRounding);
};

} // namespace quarvel
