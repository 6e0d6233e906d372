#include "FormulaTestSupport.h"
#include "core/KivoFormulaCalculation.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

using quarvel::FormulaValues;
using quarvel::KivoFormulaCalculation;

namespace {

using Formula = quarvel::testing::FormulaRecord;

// A sphere catalogue as the geometry calculators ship it: every quantity from r and r back from
// every quantity.
const std::vector<Formula> kSphere = {
    {"Equation", {"r"}, "V = \\frac{4}{3} \\cdot \\pi \\cdot r^{3}"},
    {"Equation", {"V"}, "r = \\sqrt[3]{\\frac{3 \\cdot V}{4 \\cdot \\pi}}"},
    {"Equation", {"r"}, "O = 4 \\cdot \\pi \\cdot r^{2}"},
    {"Equation", {"O"}, "r = \\sqrt{\\frac{O}{4 \\cdot \\pi}}"},
    {"Equation", {"r"}, "d = 2 \\cdot r"},
    {"Equation", {"d"}, "r = \\frac{d}{2}"},
    {"Equation", {"r"}, "u = 2 \\cdot \\pi \\cdot r"},
    {"Equation", {"u"}, "r = \\frac{u}{2 \\cdot \\pi}"},
    {"Equation", {"d"}, "V = \\frac{1}{6} \\cdot \\pi \\cdot d^{3}"},
};

double closedForm(const std::string& searched, double r) {
    constexpr double pi = std::numbers::pi;
    if (searched == "V") {
        return 4.0 / 3.0 * pi * r * r * r;
    }
    if (searched == "O") {
        return 4 * pi * r * r;
    }
    if (searched == "d") {
        return 2 * r;
    }
    if (searched == "u") {
        return 2 * pi * r;
    }
    return r;
}

// No intermediate value is rounded, so results agree with the closed forms (in doubles) to a
// double's precision.
void expectClose(std::optional<long double> actual, double expected, const std::string& what) {
    ASSERT_TRUE(actual.has_value()) << what;
    EXPECT_NEAR(static_cast<double>(*actual), expected, 1e-15 * std::max(1.0, std::fabs(expected)))
        << what;
}

TEST(SphereFormulas, fromTheRadiusAndBack) {
    KivoFormulaCalculation calculation;
    for (const double r : {0.0, 0.5, 2.0, 7.25, 7000.0, 123456.0}) {
        for (const auto& formula : kSphere) {
            const std::string searched = formula.latex.substr(0, 1);
            const std::string& given = formula.given.front();
            const FormulaValues values = {{given, closedForm(given, r)}};
            expectClose(calculation.evaluate(formula, values), closedForm(searched, r),
                        formula.latex + " with r = " + std::to_string(r));
        }
    }
}

// Beyond 1e12 the value is still the real one, not a stand-in for infinity.
TEST(SphereFormulas, largeSphereHasItsRealVolume) {
    expectClose(KivoFormulaCalculation().evaluate(kSphere[0], {{"r", 7000}}), 1436755040241.7324,
                "V with r = 7000");
}

TEST(SphereFormulas, valuesOfOtherSymbolsAreIgnored) {
    const FormulaValues values = {{"r", 2}, {"V", 1}, {"d", 9}, {"u", 3}, {"O", 5}};
    EXPECT_EQ(KivoFormulaCalculation().evaluate(kSphere[4], values), 4);
    EXPECT_EQ(KivoFormulaCalculation().evaluate(kSphere[5], values), 4.5);
}

TEST(SphereFormulas, negativeRadiusStillComputes) {
    // The models reject negative lengths before evaluating; the evaluator itself stays exact.
    EXPECT_EQ(KivoFormulaCalculation().evaluate(kSphere[2], {{"r", -2}}),
              KivoFormulaCalculation().evaluate(kSphere[2], {{"r", 2}}));
    EXPECT_EQ(KivoFormulaCalculation().evaluate(kSphere[3], {{"O", -2}}), std::nullopt);
}

} // namespace
