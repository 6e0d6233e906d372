/*
 * Checks the numbers behind the formulas: how compute rounds, when it gives no result, and how a
 * computed value is turned into text. compute returns an optional number with a flag that says
 * whether digits were dropped; resultText adds the LaTeX form and the unit. The tests on the
 * sphere catalogue go further and feed the result of one formula into its inverse. Some expected
 * values are exact and others carry a relative tolerance, depending on whether rounding takes
 * part.
 */
#include "FormulaTestSupport.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace quarvel {
namespace {

using testing::sphereFormula;
using testing::twoPi;
using testing::valuesOf;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(FormulaCompute, RoundsHalfAwayFromZero) {
    struct Case {
        const char* latex;
        double v;
        int places;
        bool noRounding;
        // The flag comes first, then the number. It is true only when rounding changed the value:
        // 2.5 at two places stays unmarked.
        FormulaValue expected;
    };
    // 2.125, 2.5 and 0.25 are exact in binary and so are real ties: 2.125 goes to 2.13, 0.25 to
    // 0.3 and -2.5 to -3, away from zero. A tie such as 0.15 would already be off in its double
    // and test something else.
    const Case cases[] = {
        {"y = v", 2.125, 2, false, {true, 2.13}},
        {"y = v", 2.5, 2, false, {false, 2.5}},
        {"y = v", 2.125, 2, true, {false, 2.125}},
        {"y = v", -2.5, 0, false, {true, -3.0}},
        {"y = v", 2.5, 0, false, {true, 3.0}},
        {"y = v", 1.0 / 3.0, 4, false, {true, 0.3333}},
        {"y = v", 1e300, 4, false, {false, 1e300}},
        {"y = \\frac{v}{4}", 1.0, 1, false, {true, 0.3}},
        {"y = 2 \\cdot v", 1.0, 0, false, {false, 2.0}},
    };
    for (const auto& c : cases) {
        const Formula formula = sphereFormula("y", {"v"}, c.latex);
        const auto actual = formula.compute(valuesOf({{"v", c.v}}), c.places, c.noRounding);
        ASSERT_TRUE(actual) << c.latex << " with v = " << c.v;
        EXPECT_EQ(*actual, c.expected) << c.latex << " with v = " << c.v;
    }
}

// No finite number means no result; nothing stands in for it.
TEST(FormulaCompute, NoResultWithoutAFiniteNumber) {
    struct Case {
        const char* latex;
        SymbolValues values;
    };
    // Each row fails in its own way: division by zero, 0/0, the root of a negative number, a
    // missing value, a NaN passed in, and an unknown command.
    const Case cases[] = {
        {"y = \\frac{v}{0}", valuesOf({{"v", 1}})}, {"y = \\frac{v}{v}", valuesOf({{"v", 0}})},
        {"y = \\sqrt{v}", valuesOf({{"v", -4}})},   {"y = 2 \\cdot v", {}},
        {"y = 2 \\cdot v", valuesOf({{"v", nan}})}, {"y = \\unknown{v}", valuesOf({{"v", 1}})},
    };
    for (const auto& c : cases) {
        const Formula formula = sphereFormula("y", {"v"}, c.latex);
        EXPECT_EQ(formula.compute(c.values, 2, false), std::nullopt) << c.latex;
        // Asked with and without rounding, since neither path may let an infinity or a NaN
        // through.
        EXPECT_EQ(formula.compute(c.values, 2, true), std::nullopt) << c.latex;
        EXPECT_EQ(formula.resultText(FormulaCatalogues{}, c.values, 2, false), std::nullopt)
            << c.latex;
    }
}

TEST(FormulaCompute, UsesTheDigitsFullValue) {
    const Formula formula = sphereFormula("y", {"v"}, "y = v");
    SymbolValues values;
    // The Digit holds 2 as its numerator and π as a constant. Reading the numerator alone would
    // give 2 and not 6.283.
    values.emplace("v", twoPi());
    const auto actual = formula.compute(values, 3, false);
    ASSERT_TRUE(actual);
    EXPECT_EQ(actual->value, 6.283);
}

class FormulaResult : public testing::SphereCatalogue {};

TEST_F(FormulaResult, SphereOfRadius7000HasItsRealVolume) {
    const Formula& volume = sphere("sphere_volume");
    const auto values = valuesOf({{"r", 7000}});
    const double exact = 4.0 / 3.0 * std::numbers::pi * 7000.0 * 7000.0 * 7000.0;

    const auto computed = volume.compute(values, 2, true);
    ASSERT_TRUE(computed);
    // The tolerance is relative because the result is cut to ten significant digits: here that may
    // shift it by up to 500, and 1e-9 of the volume allows about 1437.
    EXPECT_NEAR(computed->value, exact, exact * 1e-9);
    EXPECT_TRUE(computed->isRounded); // to ten significant digits

    const auto text = volume.resultText(catalogues, values, 2, true);
    ASSERT_TRUE(text);
    // The final 0 of 1.436755040 is the tenth significant digit and must not be trimmed.
    EXPECT_EQ(text->text, "1.436755040 \\cdot 10^{12}\\,\\mathrm{m}^{3}");
}

// Every quantity from r, and r back from every quantity.
TEST_F(FormulaResult, SphereRoundTrip) {
    const std::pair<const char*, const char*> pairs[] = {
        {"sphere_volume", "sphere_radius_volume"},
        {"sphere_surface", "sphere_radius_surface"},
        {"sphere_diameter", "sphere_radius_diameter"},
        {"sphere_circumference", "sphere_radius_circumference"},
    };
    for (const double r : {0.5, 2.5, 7000.0}) {
        for (const auto& [there, back] : pairs) {
            const Formula& forward = sphere(there);
            const auto quantity = forward.compute(valuesOf({{"r", r}}), 2, true);
            ASSERT_TRUE(quantity) << there << " r = " << r;
            SymbolValues values;
            // Stored under the key the first formula solved for, which is the key its inverse
            // takes as given. The value has already been rounded once, so the radius can only come
            // back approximately.
            values.emplace(forward.searched, Digit(quantity->value, 1.0));
            const auto radius = sphere(back).compute(values, 2, true);
            ASSERT_TRUE(radius) << back << " r = " << r;
            EXPECT_NEAR(radius->value, r, r * 1e-9) << back;
        }
    }
}

// A computed value shows the digits its uncertainty leaves it, and "=" only where it holds a
// double's digits: arcsin(1) from an edge that lost its last digits is no exact 90.
TEST(FormulaCompute, ShownComputedNumberIsExactOnlyWithItsDigits) {
    struct Case {
        long double value;
        long double uncertainty;
        int places;
        ShownNumber expected;
    };
    // An uncertainty of a few times the value's own still counts as exact. A larger one takes the
    // "=" away and limits the digits: 90 with 1e-7 shows as "90.00", and 3.3396e-15 with 1e-17
    // keeps only 3.3. A zero with any uncertainty shows "0" but is not exact.
    const Case cases[] = {
        {90, ownUncertainty(90), 2, {"90", 90, true}},
        {12.5L, 8 * ownUncertainty(12.5L), 2, {"12.5", 12.5, true}},
        {90, 1e-7L, 2, {"90.00", 90, false}},
        {90, 1e-7L, 0, {"90", 90, false}},
        {2.9999L, 0.01L, 2, {"3.00", 3, false}},
        {3.3396e-15L, 1e-17L, 2, {"3.3 \\cdot 10^{-15}", 3.3e-15, false}},
        {0, 0, 2, {"0", 0, true}},
        {0, 1e-9L, 2, {"0", 0, false}},
    };
    for (const auto& c : cases) {
        const auto shown = shownComputedNumber(c.value, c.uncertainty, c.places);
        EXPECT_EQ(shown.latex, c.expected.latex) << static_cast<double>(c.value);
        EXPECT_EQ(shown.isExact, c.expected.isExact) << static_cast<double>(c.value);
    }
}

TEST_F(FormulaResult, ResultText) {
    struct Case {
        const char* identifier;
        SymbolValues values;
        int places;
        bool noRounding;
        FormulaResultText expected;
    };
    // The flag follows the shown number: 2 · 2.5 is 5 and unmarked, while 5/2 at no places becomes
    // 3 and is marked. A negative result stands in parentheses in front of its unit.
    const Case cases[] = {
        {"sphere_volume", valuesOf({{"r", 2}}), 2, false, {"33.51\\,\\mathrm{m}^{3}", true}},
        // No rounding shows ten places: still a rounding of 32π/3.
        {"sphere_volume", valuesOf({{"r", 2}}), 2, true, {"33.5103216383\\,\\mathrm{m}^{3}", true}},
        {"sphere_diameter", valuesOf({{"r", 2.5}}), 2, false, {"5\\,\\mathrm{m}", false}},
        {"sphere_diameter", valuesOf({{"r", -1.5}}), 2, false, {"(-3)\\,\\mathrm{m}", false}},
        {"sphere_radius_diameter", valuesOf({{"d", 5}}), 0, false, {"3\\,\\mathrm{m}", true}},
        {"sphere_surface", valuesOf({{"r", 1}}), 4, false, {"12.5664\\,\\mathrm{m}^{2}", true}},
    };
    for (const auto& c : cases) {
        // Compares the optional directly with the expected text, so a missing result fails the row
        // without being dereferenced.
        EXPECT_EQ(sphere(c.identifier).resultText(catalogues, c.values, c.places, c.noRounding),
                  c.expected)
            << c.identifier;
    }
}

} // namespace
} // namespace quarvel
