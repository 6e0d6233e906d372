/*
 * Compares the LaTeX that a formula produces for display: with symbols in place of keys, with
 * values put in, with a value for x, and as a finished result. The catalogues supply symbols and
 * units, the SymbolValues supply the numbers, and places and noRounding decide how the numbers are
 * written. The fixture is built anew for each test, so one test can switch the length unit without
 * touching the others.
 */
#include "FormulaTestSupport.h"
#include "core/NumberRule.h"

namespace quarvel {
namespace {

using testing::sphereFormula;
using testing::valuesOf;

// A value put in rounded: marked, so that the step says "\\approx".
std::string rounded(const std::string& text) {
    return std::string(1, roundedMark) + text;
}

class FormulaRendering : public testing::SphereCatalogue {};

TEST_F(FormulaRendering, LatexWithSymbols) {
    struct Case {
        Formula formula;
        const char* expected;
    };
    // Only whole words are replaced: O becomes A_{O}, but the O in O_a stays.
    const Case cases[] = {
        {sphereFormula("O", {"r"}, "O = 4 \\cdot \\pi \\cdot r^{2}"),
         "A_{O} = 4 \\cdot \\pi \\cdot r^{2}"},
        {sphereFormula("r", {"O"}, "r = \\sqrt{\\frac{O}{4 \\cdot \\pi}}"),
         "r = \\sqrt{\\frac{A_{O}}{4 \\cdot \\pi}}"},
        {sphereFormula("r", {"O"}, "r = O_a + O + \\frac{O}{O}"),
         "r = O_a + A_{O} + \\frac{A_{O}}{A_{O}}"},
        // O's LaTeX A_{O} holds O as a whole word; it is not replaced a second time.
        {sphereFormula("O", {"O"}, "O = O"), "A_{O} = A_{O}"},
        // A key without symbol stays as it is.
        {sphereFormula("h", {"r"}, "h = 2 \\cdot r"), "h = 2 \\cdot r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.formula.latexWithSymbols(catalogues), c.expected) << c.formula.latex;
    }
}

TEST_F(FormulaRendering, LatexWithValues) {
    struct Case {
        Formula formula;
        SymbolValues values;
        int places;
        // When true, places is ignored and up to ten decimals are shown: 1.23456 appears in full
        // and unmarked, while 1/3 is cut to 0.3333333333 and marked, even with places at 0.
        bool noRounding;
        std::string expected;
    };
    // Everything up to the last "=" is dropped, so "d = d = 2 \\cdot r" keeps " 2 \\cdot r" with
    // its leading space, and a text without "=" stays whole. A value with a unit gets parentheses
    // under a power, so that the exponent covers both. A key without a value becomes "?".
    const Case cases[] = {
        {sphereFormula("V", {"r"}, "V = \\frac{4}{3} \\cdot \\pi \\cdot r^{3}"),
         valuesOf({{"r", 2}}), 2, false, " \\frac{4}{3} \\cdot \\pi \\cdot (2\\,\\mathrm{m})^{3}"},
        {sphereFormula("d", {"r"}, "d = 2 \\cdot r"), valuesOf({{"r", 1.23456}}), 2, false,
         " 2 \\cdot " + rounded("1.23") + "\\,\\mathrm{m}"},
        {sphereFormula("d", {"r"}, "d = 2 \\cdot r"), valuesOf({{"r", 1.23456}}), 2, true,
         " 2 \\cdot 1.23456\\,\\mathrm{m}"},
        {sphereFormula("d", {"r"}, "d = 2 \\cdot r"), valuesOf({{"r", 1.0 / 3.0}}), 0, true,
         " 2 \\cdot " + rounded("0.3333333333") + "\\,\\mathrm{m}"},
        {sphereFormula("d", {"r"}, "d = r + r_a + r"), valuesOf({{"r", 5}}), 2, false,
         " 5\\,\\mathrm{m} + r_a + 5\\,\\mathrm{m}"},
        {sphereFormula("O", {"r"}, "4 \\cdot \\pi \\cdot r^{2}"), valuesOf({{"r", 3}}), 2, false,
         "4 \\cdot \\pi \\cdot (3\\,\\mathrm{m})^{2}"},
        {sphereFormula("d", {}, "d = 7"), {}, 2, false, " 7"},
        {sphereFormula("d", {"r"}, "d = d = 2 \\cdot r"), valuesOf({{"r", 1}}), 2, false,
         " 2 \\cdot 1\\,\\mathrm{m}"},
        // Put in all at once: the unit m of r's value is not taken for the key m.
        {sphereFormula("d", {"r", "m"}, "d = r \\cdot m"), valuesOf({{"r", 2}, {"m", 3}}), 2, false,
         " 2\\,\\mathrm{m} \\cdot 3"},
        {sphereFormula("d", {"r"}, "d = 2 \\cdot r"), {}, 2, false, " 2 \\cdot ?"},
        {sphereFormula("d", {"r"}, "="), valuesOf({{"r", 1}}), 2, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.formula.latexWithValues(catalogues, c.values, c.places, c.noRounding),
                  c.expected)
            << c.formula.latex;
    }
}

TEST_F(FormulaRendering, ValuesAndResultFollowThePickedUnit) {
    // Set before any text is made, since the unit is read from the catalogues passed to each call.
    catalogues.lengthUnit = Unit{"cm", "\\mathrm{cm}", "Centimeter", 0.01};
    const Formula& volume = sphere("sphere_volume");
    const auto values = valuesOf({{"r", 2}});
    EXPECT_EQ(volume.latexWithValues(catalogues, values, 2, false),
              " \\frac{4}{3} \\cdot \\pi \\cdot (2\\,\\mathrm{cm})^{3}");
    const auto result = volume.resultText(catalogues, values, 2, false);
    ASSERT_TRUE(result);
    // The 2 counts as 2 cm and is not scaled by 0.01: 4/3 · π · 8 is 33.51, and the unit takes the
    // third power.
    EXPECT_EQ(result->text, "33.51\\,\\mathrm{cm}^{3}");
    EXPECT_TRUE(result->isRounded);
}

TEST_F(FormulaRendering, LatexWithXValue) {
    // x stands for the first given key, here d; the 9 for r must not appear. In "2x" the x is not
    // a word of its own, so it stays as it is.
    const Formula relation =
        sphereFormula("O", {"d", "r"}, "O = \\pi \\cdot x^{2} + 2x", std::nullopt, "Relation");
    struct Case {
        SymbolValues values;
        int places;
        bool noRounding;
        std::string expected;
    };
    const Case cases[] = {
        {valuesOf({{"d", 2.5}, {"r", 9}}), 2, false, "A_{O} = \\pi \\cdot 2.5^{2} + 2x"},
        {valuesOf({{"d", 1.0 / 7.0}}), 1, true,
         "A_{O} = \\pi \\cdot " + rounded("0.1428571429") + "^{2} + 2x"},
        {{}, 2, false, "A_{O} = \\pi \\cdot ?^{2} + 2x"},
    };
    for (const auto& c : cases) {
        // Unlike latexWithValues, this keeps the left side, with its symbol A_{O}.
        EXPECT_EQ(relation.latexWithXValue(catalogues, c.values, c.places, c.noRounding),
                  c.expected)
            << c.expected;
    }
    // With no given key there is nothing to take a value from, so x stays instead of turning into
    // "?".
    const Formula withoutGiven = sphereFormula("O", {}, "O = x", std::nullopt, "Relation");
    EXPECT_EQ(withoutGiven.latexWithXValue(catalogues, {}, 2, false), "A_{O} = x");
}

} // namespace
} // namespace quarvel
