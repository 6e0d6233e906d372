/*
 * Evaluates LaTeX formulas with values put in and compares the numbers, the normalised texts and
 * the traced passes with what is expected. Most tests hand a table to check, which wraps each text
 * in an Equation record and calls evaluate; an absent result is an ordinary expected outcome
 * there. The last two tests set a trace on a calculation of their own before evaluating and so see
 * the text after each rewriting step.
 */
#include "core/KivoFormulaCalculation.h"

#include "FormulaTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using quarvel::FormulaValues;
using quarvel::KivoFormulaCalculation;

namespace {

using Formula = quarvel::testing::FormulaRecord;

// Each call works on a new calculation, so a trace set in one test cannot reach another case.
std::optional<long double> evaluate(const Formula& formula, const FormulaValues& values = {}) {
    return KivoFormulaCalculation().evaluate(formula, values);
}

std::string describe(const std::optional<long double>& value) {
    if (!value) {
        return "absent";
    }
    std::ostringstream text;
    // 21 significant digits tell neighbouring 80-bit long doubles apart; the default of six would
    // print the same number on both sides of a failure.
    text << std::setprecision(21) << *value;
    return text.str();
}

struct Case {
    std::string latex;
    FormulaValues values;
    std::optional<long double> expected; // to a long double's precision
};

void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        const auto actual = evaluate({"Equation", {}, c.latex}, c.values);
        // The tolerance is relative, so an expected 0 must be hit exactly: \sin(180) and \cos(90)
        // may not leave a tiny remainder. If one side is absent, the other must be absent too.
        const bool same = actual && c.expected
                              ? std::fabs(*actual - *c.expected) <= 1e-17L * std::fabs(*c.expected)
                              : actual.has_value() == c.expected.has_value();
        EXPECT_TRUE(same) << "'" << c.latex << "': expected " << describe(c.expected) << ", got "
                          << describe(actual);
    }
}

constexpr std::nullopt_t absent = std::nullopt;

TEST(KivoFormulaCalculation, operatorPrecedenceAndSigns) {
    // 10-2-3 separates left-to-right grouping, 5, from right-to-left, 11. A power binds tighter
    // than a leading minus, so -2^{2} is -4. In 5---3 two of the signs cancel, which leaves 5-3.
    check({
        {"2-3+4", {}, 3},
        {"10-2-3", {}, 5},
        {"1-2-3", {}, -4},
        {"2-3\\cdot4", {}, -10},
        {"(2+3)\\cdot4", {}, 20},
        {"2+3\\cdot4", {}, 14},
        {"2\\cdot3\\cdot4", {}, 24},
        {"\\frac{1}{2}\\cdot3+4", {}, 5.5},
        {"5\\cdot-3", {}, -15},
        {"5---3", {}, 2},
        {"\\left(2\\right)\\left(3\\right)", {}, 6},
        {"(3+4)^{2}", {}, 49},
        {"-2^{2}", {}, -4},
        {"3-2^{2}", {}, -1},
        // Juxtaposition adds: a result written after a digit is a summand (write \cdot).
        {"3\\cdot\\sqrt{4}", {}, 6},
        {"2\\sqrt{4}", {}, 4},
    });
}

TEST(KivoFormulaCalculation, functionsRootsAndFractions) {
    // Angles go in and come out in degrees. A nested result is read as degrees again: \sin{30} is
    // 0.5, and the sine of 0.5 degrees is 0.0087.
    check({
        {"\\sin(30)", {}, 0.5},
        {"\\sin{30}", {}, 0.5},
        {"\\sin(180)", {}, 0},
        {"\\cos(90)", {}, 0},
        {"\\tan(45)", {}, 1},
        {"\\sin(-90)", {}, -1},
        {"\\cos(-180)", {}, -1},
        {"\\arcsin(1)", {}, 90},
        {"\\arctan(1)", {}, 45},
        {"\\arccos(0.5)", {}, 60},
        {"\\sin(30+15)", {}, 0.70710678118654752440L},
        {"\\sin(\\sin{30})", {}, 0.0087265354983739349649L},
        {"2^{-1}", {}, 0.5},
        {"2^{\\frac{1}{2}}", {}, 1.4142135623730950488L},
        {"\\sqrt[3]{27}", {}, 3},
        {"\\sqrt{\\frac{1}{4}}", {}, 0.5},
        {"\\frac{1}{3}", {}, 1.0L / 3},
        {"\\frac{\\sqrt{4}}{2}", {}, 1},
    });
}

TEST(KivoFormulaCalculation, normalisedNotation) {
    // A comma is dropped and not read as a decimal sign, so 1,5 becomes 15. Of a chain of equal
    // signs the last part that is not empty counts, which gives 5 for "y = 2 + 3 =".
    check({
        {"1,5", {}, 15},
        {"30^{\\circ}", {}, 30},
        {"30Grad", {}, 30},
        {"2 \\cdot \\pi", {}, 6.2831853071795864769L},
        {"a = b = 3", {}, 3},
        {"y = 2 + 3 =", {}, 5},
        {"", {}, absent},
        {"===", {}, absent},
    });
}

TEST(KivoFormulaCalculation, undefinedResultsAreAbsent) {
    // An unknown letter or command makes the whole result absent instead of leaving a partial
    // number. 10^{400} would fit an 80-bit long double but exceeds the largest double, about
    // 1.8e308, and is absent as well.
    check({
        {"\\tan(90)", {}, absent},
        {"\\tan(-90)", {}, absent},
        {"\\frac{1}{0}", {}, absent},
        {"\\frac{0}{0}", {}, absent},
        {"\\sqrt{-4}", {}, absent},
        {"\\arcsin(2)", {}, absent},
        {"10^{400}", {}, absent},
        {"x^{2}", {}, absent},
        {"2\\cdot x", {}, absent},
        {"\\log(2)", {}, absent},
        {"\\infty", {}, absent},
        {"2/4", {}, absent},
        {"r", {{"r", std::numeric_limits<double>::quiet_NaN()}}, absent},
        {"r", {{"r", std::numeric_limits<double>::infinity()}}, absent},
        {"\\frac{1}{r}", {{"r", 0}}, absent},
    });
}

// Each of these went wrong when results were written over the first equal text, negative values
// lost their brackets under a power, or large results became the largest double.
TEST(KivoFormulaCalculation, soundResults) {
    // The zeroth root in the last row needs care: its exponent 1/0 is infinite, and 0.5 to an
    // infinite power is 0 in floating point, a finite number that could pass for a result.
    check({
        {"(-2)^{2}", {}, 4},
        {"a^{2}", {{"a", -3}}, 9},
        {"a^{3}", {{"a", -2}}, -8},
        {"(1-3)^{2}", {}, 4},
        {"-a^{2}", {{"a", 3}}, -9},
        {"2\\cdot a", {{"a", -3}}, -6},
        {"5-a", {{"a", -3}}, 8},
        {"-a", {{"a", -3}}, 3},
        {"\\frac{a}{2}", {{"a", -3}}, -1.5},
        {"\\sin(a)", {{"a", -90}}, -1},
        {"3+2^{\\frac{1}{2}}", {}, 4.4142135623730950488L},
        {"3\\cdot2^{\\frac{1}{2}}", {}, 4.2426406871192851464L},
        {"\\frac{1}{2}\\cdot2+3-(2+3)", {}, -1},
        {"2000000\\cdot1000000", {}, 2e12},
        {"0.000001\\cdot0.000001", {}, 1e-12L},
        {"\\sqrt[0]{0.5}", {}, absent},
    });
}

TEST(KivoFormulaCalculation, substitutesWholeWordKeysLiterally) {
    // With r = 1 and r_1 = 10 the r inside r_1 must stay untouched. The key ".*" is plain text,
    // not a pattern. In "a + 2" the 2 becomes 5 and a becomes 12, and the 2 of that 12 must not be
    // replaced again: 12 + 5 is 17.
    check({
        {"V = \\frac{4}{3} \\cdot \\pi \\cdot r^{3}", {{"r", 2}}, 33.510321638291127877L},
        {"r_1 + r", {{"r", 1}, {"r_1", 10}}, 11},
        {"h^{2}+\\frac{h}{2}", {{"h", 4}}, 18},
        {"3 \\cdot a+b", {{"a+b", 2}}, 6},
        {"2 \\cdot r", {{".*", 1}, {"r", 3}}, 6},
        {"a + 2", {{"2", 5}, {"a", 12}}, 17},
        {"a \\cdot b", {{"a", 0.0001L}, {"b", 1000000}}, 100},
        // A key that names a command is found after its backslash too.
        {"2 \\cdot \\pi", {{"pi", 5}}, absent},
    });
    // Negative values get brackets so that a following power takes in the sign: (-3)^{2} is 9,
    // while -3^{2} is -9. Large and small values are written without an exponent, and negative
    // zero loses its sign.
    EXPECT_EQ(KivoFormulaCalculation::valueText(2.5), "2.5");
    EXPECT_EQ(KivoFormulaCalculation::valueText(0.0001L), "0.0001");
    EXPECT_EQ(KivoFormulaCalculation::valueText(1e6), "1000000");
    EXPECT_EQ(KivoFormulaCalculation::valueText(-3), "(-3)");
    EXPECT_EQ(KivoFormulaCalculation::valueText(-0.0), "0");
    EXPECT_EQ(KivoFormulaCalculation::valueText(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(KivoFormulaCalculation, relationPutsInOnlyX) {
    const std::vector<std::string> given = {"r", "h"};
    // x takes the value of the first given key, here r = 4, which makes 8. Other letters are not
    // filled in, x is not recognised inside 2x, and if r has no value h does not step in for it.
    EXPECT_EQ(evaluate({"Relation", given, "y = 2 \\cdot x"}, {{"r", 4}, {"h", 1}}), 8);
    EXPECT_EQ(evaluate({"Relation", given, "y = 2 \\cdot x + r"}, {{"r", 4}}), absent);
    EXPECT_EQ(evaluate({"Relation", given, "2x"}, {{"r", 4}}), absent);
    EXPECT_EQ(evaluate({"Relation", given, "2 \\cdot x"}, {{"h", 4}}), absent);
    EXPECT_EQ(evaluate({"Relation", {}, "2 \\cdot x"}, {{"x", 4}}), absent);
    // Any other type evaluates the text as it stands.
    EXPECT_EQ(evaluate({"Other", given, "2 + 3"}, {{"r", 4}}), 5);
    EXPECT_EQ(evaluate({"Other", given, "2 \\cdot r"}, {{"r", 4}}), absent);
}

TEST(KivoFormulaCalculation, normalisationTable) {
    // Blanks go first, so the four samples in one row run together as 2*32-32-32+3. Two plus signs
    // are shortened to one without looking at the outcome again, which is why 2+++3 keeps two.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"V = 2 \\cdot 3", "2*3"},
        {"a = b = \\pi", "3.14159265358979323846"},
        {"2+++3", "2++3"},
        {"2*+3 2+-3 2-+3 2--3", "2*32-32-32+3"},
        {"+5", "5"},
        {"\\left(2\\right)\\left(3\\right)", "(2)*(3)"},
        {"\\frac{1}{2}(3)", "\\frac{1}{2}*(3)"},
        {"(+3){+3}[+3]", "(3){3}[3]"},
        {"30^{\\circ}+1,5Grad+2rad", "30+15+2"},
        {"\\infty", "\\infty"},
        {"==", ""},
    };
    for (const auto& [text, expected] : cases) {
        // normalize rewrites its argument, so it gets a copy and the message can still show the
        // input.
        std::string normalized = text;
        KivoFormulaCalculation::normalize(normalized);
        EXPECT_EQ(normalized, expected) << "'" << text << "'";
    }
}

// Every pass starts from the first rule and rewrites one construct; every value keeps all its
// digits on the way (the last ones are the platform's).
TEST(KivoFormulaCalculation, passSequenceOfTheSphereVolume) {
    std::vector<std::string> passes;
    KivoFormulaCalculation calculation;
    // A string_view does not own its characters, so each pass is copied into a string at once.
    calculation.setTrace([&passes](std::string_view text) { passes.emplace_back(text); });
    const Formula volume{"Equation", {"r"}, "V = \\frac{4}{3} \\cdot \\pi \\cdot r^{3}"};
    check({{volume.latex, {{"r", 2}}, 33.510321638291127877L}});
    // The first pass is the formula with r put in. Then 2^{3} gives 8, π times 8 gives 25.13, the
    // fraction gives 1.33, and the last product gives 33.51.
    calculation.evaluate(volume, {{"r", 2}});
    // "#" stands for further digits.
    const std::vector<std::string> expected = {
        R"(\\frac\{4\}\{3\}\*3\.14159265358979323846\*2\^\{3\})",
        R"(\\frac\{4\}\{3\}\*3\.14159265358979323846\*8)",
        R"(\\frac\{4\}\{3\}\*25\.13274122871834#)",
        R"(1\.333333333333333#\*25\.13274122871834#)",
        R"(33\.51032163829112#)",
    };
    ASSERT_EQ(passes.size(), expected.size());
    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        std::string pattern = expected[pass];
        // The inserted text holds no # itself, so searching on from the same place comes to an
        // end.
        for (auto at = pattern.find('#'); at != std::string::npos; at = pattern.find('#', at)) {
            pattern.replace(at, 1, "[0-9]*");
        }
        EXPECT_TRUE(std::regex_match(passes[pass], std::regex(pattern))) << passes[pass];
    }
}

TEST(KivoFormulaCalculation, negativeResultsPassThroughBrackets) {
    std::vector<std::string> passes;
    KivoFormulaCalculation calculation;
    calculation.setTrace([&passes](std::string_view text) { passes.emplace_back(text); });
    // Each negative result first appears in brackets, (-1), and loses them in a pass of its own
    // before the next subtraction.
    EXPECT_EQ(calculation.evaluate(Formula{"Equation", {}, "1-2-3"}, {}), -4);
    EXPECT_EQ(passes, (std::vector<std::string>{"1-2-3", "(-1)-3", "-1-3", "(-4)", "-4"}));
}

} // namespace
