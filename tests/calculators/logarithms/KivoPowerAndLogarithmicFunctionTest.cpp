/*
 * Checks the calculator for f(x) = z·log_a(b·x + c) + d, mode 0, and f(x) = z·a^(b·x + c) + d,
 * mode 1, from the input line through the written steps to the graph. The fixture runs the model
 * on six texts, flattens the steps into one string and hands out the two graph curves, the
 * function first and its inverse second. Whole transcripts are fixed for the defaults, and a table
 * of fragments covers the branches that other values open. Further tests pin down refusals, graph
 * windows, the limit on points and the state left in the context.
 */
#include "calculators/logarithms/KivoPowerAndLogarithmicFunction.h"

#include "../CalculatorModelFixture.h"
#include "../powers/ModelRun.h"
#include "core/KivoMathOperation.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

// The refusals by their case names.
using enum InputError;

// Texts in the order a, b, c, d, x, z.
using Texts = std::array<std::string, 6>;
// Id i belongs to text i, and the placeholders %0 to %5 of the input template count in the same
// order, so a change of order has to be made in all three places.
const std::vector<std::string> kIds{"aTextField", "bTextField", "cTextField",
                                    "dTextField", "xTextField", "zTextField"};

class PowerAndLogarithmicFunctionTest : public testsupport::CalculatorModelTest {
protected:
    // The lambda borrows texts, so the caller's array must live until the run is done.
    static testsupport::ModelRun calculate(const Texts& texts, std::int64_t mode) {
        return testsupport::ModelRun([&](CalculationContext& context) {
            return KivoPowerAndLogarithmicFunction(context).calculate(
                texts[0], kIds[0], texts[1], kIds[1], texts[2], kIds[2], texts[3], kIds[3],
                texts[4], kIds[4], texts[5], kIds[5], mode);
        });
    }
    static std::string transcript(const testsupport::ModelRun& result) {
        return stepTranscript(result.solutionSteps(), 1);
    }
    // The two curves of the graph's one row.
    static std::pair<const CommonSplineChartData*, const CommonSplineChartData*>
    curves(const testsupport::ModelRun& result) {
        // ASSERT macros of gtest work only in functions that return void, so a wrong shape is
        // recorded with ADD_FAILURE and answered with null pointers. The sizes are checked first
        // because the lines below index into both lists.
        if (result.chartSteps().size() != 1 || result.chartSteps()[0].size() != 2) {
            ADD_FAILURE() << "not one row of two curves";
            return {nullptr, nullptr};
        }
        // The pointers are borrowed, so the caller has to keep the ModelRun in a variable for as
        // long as it reads the curves. A curve of another chart type comes back as null from
        // dynamic_cast, which is why callers assert both pointers first.
        return {dynamic_cast<const CommonSplineChartData*>(result.chartSteps()[0][0].get()),
                dynamic_cast<const CommonSplineChartData*>(result.chartSteps()[0][1].get())};
    }
};

// The input line leaves out a factor 1, a coefficient 1 and a summand 0 as the steps do; any
// other text stands as typed.
TEST(PowerAndLogarithmicFunctionTemplate, NeutralPartsAreLeftOut) {
    struct Row {
        std::int64_t mode;
        bool withX;
        std::vector<std::string> texts; // a, b, c, d, x, z
        std::string expected;
    };
    // The check for a neutral part goes by the text and not by the value: b typed as 1 vanishes,
    // while 1.0 is kept and gives %1 x. The exponent gets brackets once c stands in it, so c = 3
    // gives (x + %2) but b = 2 alone gives a bare %1 x. A negative c keeps the plus sign in front
    // of it. The tail x=%4 depends on withX alone, and mode 2 has no template.
    const std::vector<Row> rows{
        {0, false, {"2", "1", "0", "0", "", "1"}, "f(x) = \\log_{%0}(x)"},
        {0, true, {"2", "1", "0", "0", "1", "1"}, "f(x) = \\log_{%0}(x)\\quad \\quad x=%4"},
        {0,
         true,
         {"2", "3", "-1", "4", "5", "2"},
         "f(x) = %5 \\cdot \\log_{%0}(%1 x + %2) + %3\\quad \\quad x=%4"},
        {0, false, {"2", "1.0", "0", "0", "", "1"}, "f(x) = \\log_{%0}(%1 x)"},
        {1, false, {"2", "1", "0", "0", "", "1"}, "f(x) = %0^{x}"},
        {1, false, {"2", "1", "3", "0", "", "1"}, "f(x) = %0^{(x + %2)}"},
        {1, false, {"2", "2", "0", "1", "", "-1"}, "f(x) = %5 \\cdot %0^{%1 x} + %3"},
        {2, true, {"2", "1", "0", "0", "1", "1"}, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(KivoPowerAndLogarithmicFunction::inputTemplate(row.mode, row.withX, row.texts),
                  row.expected)
            << row.expected;
    }
}

// Empty fields stand for a = 2, b = 1, c = 0, d = 0 and z = 1, while an empty x means that no
// value at x is asked for. As these transcripts are compared whole, they also fix the order and
// the numbering of the sections.
TEST_F(PowerAndLogarithmicFunctionTest, DefaultsInBothForms) {
    const auto exponential = calculate({"", "", "", "", "", ""}, 1);
    ASSERT_FALSE(exponential.error());
    EXPECT_EQ(exponential.inputLatex(), "f(x) = 2^{x}");
    // This form has an asymptote section that the logarithmic one lacks, so its zero is Step 4 and
    // not Step 3. Since 2^x stays above 0, the zero section ends in a sentence instead of a
    // number. f(0) = 2^0 = 1 is worked out although x is empty.
    EXPECT_EQ(transcript(exponential), "Step 1    Domain of definition: D = \\mathbb{R}\n"
                                       "Step 2    Range of values: W = \\left]0, \\infty\\right[\n"
                                       "Step 3    Asymptote: f_a(x) = d\n"
                                       ": f_a(x) = 0\n"
                                       "Step 4    Zero: f(x) = 0\n"
                                       ":  2^{( x )}  = 0\n"
                                       ": » The function has no zero.\n"
                                       "Step 5    Calculate: f(0) = ?\n"
                                       ": f(0) =  2^{( 0 )} \n"
                                       ": f(0) =  1 \n"
                                       "Step 6    Inverse function: f(x) = y\n"
                                       ":  2^{( x )}  = y\n"
                                       ": 2^{( x )} = y  \\quad |\\log_{2}\n"
                                       ": \\log_{2}(2^{( x )}) = \\log_{2}(y )\n"
                                       ": x =  \\log_{2}(y ) \n");

    const auto logarithmic = calculate({"", "", "", "", "", ""}, 0);
    ASSERT_FALSE(logarithmic.error());
    EXPECT_EQ(logarithmic.inputLatex(), "f(x) = \\log_{2}(x)");
    // The zero comes from x = 2^0 = 1. At x = 0 the argument is 0 and has no logarithm; in the
    // f(0) section this is a sentence in the solution, whereas a typed x outside the domain is
    // refused as an error.
    EXPECT_EQ(transcript(logarithmic),
              "Step 1    Domain of definition: D = \\left]0, \\infty\\right[\n"
              "Step 2    Range of values: W = \\mathbb{R}\n"
              "Step 3    Zero: f(x) = 0\n"
              ": \\log_{2}( x )  = 0\n"
              ": \\log_{2}( x ) = 0 \\quad |2^{\\square}\n"
              ": 2^{\\log_{2}( x )} = 2^{0}\n"
              ":  x  = 2^{0}\n"
              ":  x  = 1\n"
              "Step 4    Calculate: f(0) = ?\n"
              ": f(0) = \\log_{2}( 0 ) \n"
              ": » The function is not defined at x = 0.\n"
              "Step 5    Inverse function: f(x) = y\n"
              ":  \\log_{2}( x )  = y\n"
              ": \\log_{2}( x ) = y  \\quad |2^{\\square}\n"
              ": 2^{\\log_{2}( x )} = 2^{(y )}\n"
              ": x =  2^{(y )} \n");
}

// Pieces of the solution: the lines must stand in the transcript one after the other.
TEST_F(PowerAndLogarithmicFunctionTest, Sections) {
    // The field lines is searched for inside the transcript. Its closing line break makes the last
    // line match to its end, but the first line may also match the tail of a titled line, because
    // a title is followed by the same colon and blank.
    struct Row {
        const char* name;
        Texts texts;
        std::int64_t mode;
        std::string lines;
    };
    // For a = 3, b = 2, c = 3, d = -1, x = 2, z = -2 the exponent is 2·2 + 3 = 7, and -2·2187 - 1
    // = -4375. The exponential zero runs from 2·2^(2x + 1) = 8 over 2x + 1 = 2 to x = 0.5. With b
    // = 0 the value is constant, 1/2·3^3 - 1 = 25/2. Dividing -2x > -3 by -2 turns the relation
    // into x < 3/2. Values go on unrounded: doubling the printed 1.7712437492 would end in 984,
    // but the next line ends in 983.
    const std::vector<Row> rows{
        {"exp, value at 3 skips the product, sum and factor steps",
         {"", "", "", "", "3", ""},
         1,
         "Step 4    Calculate: f(x) =  2^{( x )} \n"
         ": f(3) =  2^{( 3 )} \n"
         ": f(3) =  8 \n"
         "Step 5    Zero: f(x) = 0\n"},
        {"exp, every value step",
         {"3", "2", "3", "-1", "2", "-2"},
         1,
         ": f(2) = -2\\cdot 3^{(2\\cdot 2 + 3)} + -1\n"
         ": f(2) = -2\\cdot 3^{(4 + 3)} + -1\n"
         ": f(2) = -2\\cdot 3^{7} + -1\n"
         ": f(2) = -2\\cdot 2187 + -1\n"
         ": f(2) = -4374 + -1\n"
         ": f(2) = -4375\n"},
        {"exp, z < 0: the range below d",
         {"3", "2", "3", "-1", "", "-2"},
         1,
         "Step 2    Range of values: W = \\left]-\\infty, -1\\right[\n"},
        {"exp, a zero with every step",
         {"2", "2", "1", "-8", "", "2"},
         1,
         "Step 4    Zero: f(x) = 0\n"
         ": 2\\cdot 2^{(2\\cdot x + 1)} + -8 = 0\n"
         ": 2\\cdot 2^{(2\\cdot x + 1)} + -8 = 0 \\quad |--8\n"
         ": 2\\cdot 2^{(2\\cdot x + 1)} = 8 \\quad |:2\n"
         ": 2^{(2\\cdot x + 1)} = 4 \\quad |\\log_{2}\n"
         ": \\log_{2}(2^{(2\\cdot x + 1)}) = \\log_{2}(4)\n"
         ": 2\\cdot x + 1 = \\log_{2}(4)\n"
         ": 2\\cdot x + 1 = 2\n"
         ": 2\\cdot x + 1 = 2 \\quad |-1\n"
         ": 2\\cdot x = 2 -1\n"
         ": 2\\cdot x = 1\n"
         ": 2\\cdot x = 1 \\quad| :2\n"
         ": x = 0.5\n"},
        {"exp, b = 0: the constant value as range, no zero, no inverse",
         {"3", "0", "3", "-1", "", "1/2"},
         1,
         "Step 2    Range of values: W = \\frac{25}{2}\n"},
        {"exp, b = 0: the zero",
         {"3", "0", "3", "-1", "", "1/2"},
         1,
         ": \\frac{1}{2}\\cdot 3^{(0\\cdot x + 3)} + -1 = 0\n: » The function is constant.\n"},
        {"exp, z = 0: the range is d",
         {"3", "2", "3", "-1", "", "0"},
         1,
         "Step 2    Range of values: W = -1\n"},
        {"exp, the inverse with every step",
         {"3", "2", "3", "-1", "", "-2"},
         1,
         ": -2\\cdot 3^{(2\\cdot x + 3)} + -1 = y \\quad |--1\n"
         ": -2\\cdot 3^{(2\\cdot x + 3)} = y - -1 \\quad |:-2\n"
         ": 3^{(2\\cdot x + 3)} = \\frac{y - -1}{-2}\n"
         ": 3^{(2\\cdot x + 3)} = \\frac{y}{-2} - \\frac{-1}{-2}\n"
         ": 3^{(2\\cdot x + 3)} = \\frac{1}{-2}y - \\frac{-1}{-2}\n"
         ": 3^{(2\\cdot x + 3)} = -\\frac{1}{2}y - \\frac{1}{2} \\quad |\\log_{3}\n"
         ": \\log_{3}(3^{(2\\cdot x + 3)}) = \\log_{3}(-\\frac{1}{2}y - \\frac{1}{2})\n"
         ": 2\\cdot x + 3 = \\log_{3}(-\\frac{1}{2}y - \\frac{1}{2}) \\quad |-3\n"
         ": 2\\cdot x = \\log_{3}(-\\frac{1}{2}y - \\frac{1}{2}) - 3 \\quad |:2\n"
         ": x = \\frac{1}{2} \\cdot \\log_{3}(-\\frac{1}{2}y - \\frac{1}{2}) - \\frac{3}{2}\n"},
        {"log, b = 1, c = 3",
         {"", "", "3", "", "", ""},
         0,
         "Step 1    Domain of definition: f(x) = 1\\cdot \\log_{2}\\color{#ff3333}{(1\\cdot x + "
         "3)} + 0\n"
         ": \\color{#009900}{1\\cdot x + 3} > 0\n"
         ": x + 3 > 0 \\quad |-3\n"
         ": x > -3\n"
         "Step 2    Domain of definition: D = \\left]-3, \\infty\\right[\n"},
        {"log, b = 2, c = 3: the exact bound",
         {"", "2", "3", "", "", ""},
         0,
         ": 2\\cdot x + 3 > 0 \\quad |-3\n"
         ": 2\\cdot x > -3 \\quad |:2\n"
         ": x > -\\frac{3}{2}\n"
         "Step 2    Domain of definition: D = \\left]-\\frac{3}{2}, \\infty\\right[\n"},
        {"log, a tiny c is no 0",
         {"", "3", "0.00000000001", "", "", ""},
         0,
         ": 3\\cdot x + 1 \\cdot 10^{-11} > 0 \\quad |-1 \\cdot 10^{-11}\n"
         ": 3\\cdot x > -1 \\cdot 10^{-11} \\quad |:3\n"},
        {"log, b < 0: x lies below the bound",
         {"3", "-2", "3", "", "", ""},
         0,
         ": -2\\cdot x > -3 \\quad |:-2\n"
         ": x < \\frac{3}{2}\n"
         "Step 2    Domain of definition: D = \\left]-\\infty, \\frac{3}{2}\\right[\n"},
        {"log, b = 0",
         {"3", "0", "3", "-1", "", "1/2"},
         0,
         "Step 1    Domain of definition: D = \\mathbb{R}\n"
         "Step 2    Range of values: W = (-0.5)\n"},
        {"log, z = 0", {"3", "2", "3", "-1", "", "0"}, 0, "Step 3    Range of values: W = -1\n"},
        {"log, value at 4 skips the product, sum, factor and summand steps",
         {"", "", "", "", "4", ""},
         0,
         "Step 3    Calculate: f(x) = \\log_{2}( x ) \n"
         ": f(4) =  \\log_{2}( 4 ) \n"
         ": f(4) =  2 \n"
         "Step 4    Zero: f(x) = 0\n"},
        {"log, every value step",
         {"3", "2", "3", "-1", "2", "-2"},
         0,
         "Step 4    Calculate: f(x) = -2\\cdot\\log_{3}(2\\cdot x + 3) + -1\n"
         ": f(2) = -2\\cdot \\log_{3}(2\\cdot 2 + 3) + -1\n"
         ": f(2) = -2\\cdot\\log_{3}(4 + 3) + -1\n"
         ": f(2) = -2\\cdot\\log_{3}(7) + -1\n"
         ": f(2) \\approx -2\\cdot 1.7712437492 + -1\n"
         ": f(2) \\approx (-3.5424874983) + -1\n"
         ": f(2) \\approx (-4.5424874983)\n"},
        {"log, a zero with every step",
         {"3", "-2", "3", "-1", "", "1/2"},
         0,
         ": \\frac{1}{2}\\cdot  \\log_{3}(-2\\cdot x + 3) = 1 \\quad |:\\frac{1}{2}\n"
         ": \\log_{3}(-2\\cdot x + 3) = 2 \\quad |3^{\\square}\n"
         ": 3^{\\log_{3}(-2\\cdot x + 3)} = 3^{2}\n"
         ": -2\\cdot x + 3 = 3^{2}\n"
         ": -2\\cdot x + 3 = 9\n"
         ": -2\\cdot x + 3 = 9 \\quad |-3\n"
         ": -2\\cdot x = 9 -3\n"
         ": -2\\cdot x = 6\n"
         ": -2\\cdot x = 6 \\quad| :-2\n"
         ": x = -3\n"},
        {"log, an irrational zero",
         {"3", "2", "3", "-1", "", "-2"},
         0,
         ": 2\\cdot x + 3 \\approx 0.5773502692\n"
         ": 2\\cdot x + 3 \\approx 0.5773502692 \\quad |-3\n"
         ": 2\\cdot x \\approx 0.5773502692 -3\n"
         ": 2\\cdot x \\approx (-2.4226497308)\n"
         ": 2\\cdot x \\approx (-2.4226497308) \\quad| :2\n"
         ": x \\approx (-1.2113248654)\n"},
        {"log, the y-intercept with every step",
         {"3", "2", "3", "-1", "", "-2"},
         0,
         "Step 5    Calculate: f(0) = ?\n"
         ": f(0) = -2\\cdot \\log_{3}(2\\cdot 0 + 3) + -1\n"
         ": f(0) = -2\\cdot  \\log_{3}(0 + 3) + -1\n"
         ": f(0) = -2\\cdot  \\log_{3}(3) + -1\n"
         ": f(0) = -2\\cdot  1 + -1\n"
         ": f(0) = (-2) + -1\n"
         ": f(0) = (-3)\n"},
        {"log, not defined at 0 for c < 0",
         {"3", "2", "-3", "", "", ""},
         0,
         ": f(0) = \\log_{3}(2\\cdot 0 + -3) \n: » The function is not defined at x = 0.\n"},
        {"log, the inverse with every step",
         {"3", "-2", "3", "-1", "", "1/2"},
         0,
         ": \\log_{3}(-2\\cdot x + 3) = 2y - -2 \\quad |3^{\\square}\n"
         ": 3^{\\log_{3}(-2\\cdot x + 3)} = 3^{(2y - -2)}\n"
         ": -2\\cdot x + 3 = 3^{(2y - -2)} \\quad |-3\n"
         ": -2\\cdot x = 3^{(2y - -2)} - 3 \\quad |:-2\n"
         ": x = -\\frac{1}{2} \\cdot 3^{(2y - -2)} - -\\frac{3}{2}\n"},
        {"log, z = 0: constant",
         {"3", "2", "3", "-1", "", "0"},
         0,
         ": 0\\cdot  \\log_{3}(2\\cdot x + 3) + -1 = y\n: » The function is constant.\n"},
    };
    // The step numbers in the fragments depend on the input. A typed x puts its value section
    // before the zero and moves the later sections down by one. In the logarithmic form with b not
    // 0, an argument other than plain x adds a step that derives the domain, so the domain itself
    // becomes Step 2.
    for (const auto& row : rows) {
        const auto result = calculate(row.texts, row.mode);
        ASSERT_FALSE(result.error()) << row.name << ": " << result.errorText();
        // The whole transcript is printed on failure, because a failed search does not tell which
        // line differs.
        EXPECT_NE(transcript(result).find(row.lines), std::string::npos) << row.name << "\n"
                                                                         << transcript(result);
    }
}

TEST_F(PowerAndLogarithmicFunctionTest, ValuesOutsideTheDomainAreNamedOnTheirField) {
    struct Row {
        const char* name;
        Texts texts;
        std::int64_t mode;
        InputError error;
        std::vector<std::string> fields;
    };
    // The blamed field follows the cause. With b = 2, c = -4 and x = 2 the argument is exactly 0,
    // which is refused, and x is named. With b = 0 the argument is c for every x, so c = -1 is
    // named instead. For d = -400 the zero of log_10 x - 400 would be 10^400, beyond a double.
    // Both overflow rows name the fields that were filled and none that fell back to a default.
    const std::vector<Row> rows{
        {"base 1", {"1", "", "", "", "", ""}, 1, logarithmBaseError, {"aTextField"}},
        {"base 0", {"0", "", "", "", "", ""}, 0, logarithmBaseError, {"aTextField"}},
        {"negative base", {"-2", "", "", "", "", ""}, 1, logarithmBaseError, {"aTextField"}},
        {"x outside the domain",
         {"", "", "", "", "-1", ""},
         0,
         logarithmArgumentError,
         {"xTextField"}},
        {"x on the asymptote",
         {"", "2", "-4", "", "2", ""},
         0,
         logarithmArgumentError,
         {"xTextField"}},
        {"constant argument not positive",
         {"", "0", "-1", "", "", ""},
         0,
         logarithmArgumentError,
         {"cTextField"}},
        {"a letter", {"", "x", "", "", "", ""}, 1, inputParameterError, {"bTextField"}},
        {"a constant", {"", "", "", "", "", "π"}, 0, inputParameterError, {"zTextField"}},
        {"a parse error", {"", "", "1/0", "", "", ""}, 1, inputZeroInDenominator, {"cTextField"}},
        {"a value overflows in the zero",
         {"10", "", "", "-400", "", ""},
         0,
         valuesToBig,
         {"aTextField", "dTextField"}},
        {"a value overflows at x",
         {"10", "", "", "", "400", ""},
         1,
         valuesToBig,
         {"aTextField", "xTextField"}},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts, row.mode);
        EXPECT_EQ(result.error(), row.error) << row.name;
        // The optional list is compared directly because each row blames at least one field, so an
        // absent list fails.
        EXPECT_EQ(result.errorFieldIds(), row.fields) << row.name;
        EXPECT_FALSE(result.solutionSteps()) << row.name;
        // A refusal has to leave no graph either, even when the overflow turns up only in working
        // out the zero or the value at x.
        EXPECT_TRUE(result.chartSteps().empty()) << row.name;
    }
    // The exponential form has no logarithm of b·x + c.
    EXPECT_FALSE(calculate({"", "", "", "", "-1", ""}, 1).error());
}

TEST_F(PowerAndLogarithmicFunctionTest, GraphOfTheDefaults) {
    const auto logarithmic = calculate({"", "", "", "", "", ""}, 0);
    const auto [logCurve, logInverse] = curves(logarithmic);
    ASSERT_TRUE(logCurve && logInverse);
    EXPECT_EQ(logCurve->chartTitle, "Log");
    EXPECT_EQ(logCurve->dataName, "Log");
    EXPECT_EQ(logCurve->chartColorHexCode, "#123456");
    // The titles differ between the forms: here the inverse shares the title Log and is told apart
    // by dataName, while the inverse of the exponential form carries its own name in both.
    EXPECT_EQ(logInverse->chartTitle, "Log");
    EXPECT_EQ(logInverse->dataName, "Inverse function");
    EXPECT_EQ(logInverse->chartColorHexCode, "#FF4442");
    EXPECT_EQ(logCurve->lengthOfGraph, 20.0);
    EXPECT_EQ(logInverse->frameRatio, 1.0);
    // 2^x from -2 up to 2.3; 2^2.4 lies beyond the bound 5.
    ASSERT_EQ(logInverse->dataSet.size(), 44U);
    EXPECT_DOUBLE_EQ(logInverse->dataSet.front()[0], -2.0);
    EXPECT_DOUBLE_EQ(logInverse->dataSet.front()[1], 0.25);
    EXPECT_NEAR(logInverse->dataSet.back()[0], 2.3, 1e-12);
    EXPECT_NEAR(logInverse->dataSet.back()[1], 4.9245776534, 1e-10);
    // log_2 x from 0.04 to 2.99, its first point pulled down along the asymptote.
    ASSERT_EQ(logCurve->dataSet.size(), 296U);
    // The first point moves from 0.04 to 0.01, just right of the asymptote x = 0, and its y is
    // minus the last y of the exponential curve, 2^2.3. The second point at 0.05 shows that the
    // first one was replaced and no extra point put in front.
    EXPECT_DOUBLE_EQ(logCurve->dataSet.front()[0], 0.01);
    EXPECT_NEAR(logCurve->dataSet.front()[1], -4.9245776534, 1e-10);
    EXPECT_NEAR(logCurve->dataSet[1][0], 0.05, 1e-12);
    EXPECT_NEAR(logCurve->dataSet.back()[0], 2.99, 1e-12);

    const auto exponential = calculate({"", "", "", "", "", ""}, 1);
    const auto [expCurve, expInverse] = curves(exponential);
    ASSERT_TRUE(expCurve && expInverse);
    EXPECT_EQ(expCurve->chartTitle, "Exp");
    EXPECT_EQ(expInverse->chartTitle, "Inverse function");
    EXPECT_EQ(expInverse->dataName, "Inverse function");
    // 2^x and log_2 x undo each other, so both forms have to deliver the same two point lists with
    // the roles swapped. The comparison is exact: points that are only nearly equal would fail.
    EXPECT_EQ(expCurve->dataSet, logInverse->dataSet);
    EXPECT_EQ(expInverse->dataSet, logCurve->dataSet);
}

TEST_F(PowerAndLogarithmicFunctionTest, GraphWindows) {
    // d = -1: the inverse starts just right of -1 and ends at d + 3 = 2.
    const auto shifted = calculate({"", "", "", "-1", "", ""}, 1);
    const auto [function, inverse] = curves(shifted);
    ASSERT_TRUE(function && inverse);
    // As with the defaults, the first point lies 0.01 right of the asymptote, here at -1 + 0.01.
    // The end is checked as a range because steps of 0.01 are not exact in binary.
    EXPECT_DOUBLE_EQ(inverse->dataSet.front()[0], -0.99);
    EXPECT_LT(inverse->dataSet.back()[0], 2.0);
    EXPECT_GT(inverse->dataSet.back()[0], 1.98);
    // The shift d moves only the window of the inverse along x; the function still starts at -2.
    EXPECT_DOUBLE_EQ(function->dataSet.front()[0], -2.0);

    // b = 0: no graph of the logarithmic form; the exponential form's inverse has no point.
    EXPECT_TRUE(calculate({"3", "0", "3", "", "", ""}, 0).chartSteps().empty());
    const auto constant = calculate({"", "0", "", "", "", ""}, 1);
    const auto [line, noInverse] = curves(constant);
    ASSERT_TRUE(line && noInverse);
    // 2^(0·x) is the constant 1 and cannot be inverted. The row still has to hold two curves, as
    // the helper demands, with the second one left empty.
    EXPECT_TRUE(noInverse->dataSet.empty());
    EXPECT_FALSE(line->dataSet.empty());

    // z < 0: the exponential curve ends below zero, so nothing is pulled down.
    const auto falling = calculate({"", "", "", "", "", "-1"}, 1);
    const auto [fallingCurve, fallingInverse] = curves(falling);
    ASSERT_TRUE(fallingCurve && fallingInverse);
    EXPECT_LT(fallingCurve->dataSet.back()[1], 0.0);
}

// The first case puts the edge of the domain at x = -1000000000, the other two move the asymptote
// of the exponential form just as far. At the spacing of 0.01 seen with the defaults, a window
// that wide would take 100000000000 points, so the number has to be capped.
TEST_F(PowerAndLogarithmicFunctionTest, WideWindowsKeepAtMostFiveThousandPointsACurve) {
    for (const auto& [texts, mode] : std::vector<std::pair<Texts, std::int64_t>>{
             {{"", "", "1000000000", "", "", ""}, 0},
             {{"", "", "", "1000000000", "", ""}, 1},
             {{"", "", "", "-1000000000", "", ""}, 1},
         }) {
        const auto result = calculate(texts, mode);
        ASSERT_FALSE(result.error()) << result.errorText();
        const auto [function, inverse] = curves(result);
        ASSERT_TRUE(function && inverse);
        EXPECT_LE(function->dataSet.size(), 5000U);
        EXPECT_LE(inverse->dataSet.size(), 5000U);
        for (const auto* curve : {function, inverse}) {
            for (const auto& point : curve->dataSet) {
                // At the edge of its domain a logarithm runs to minus infinity, and such a point
                // must not get into a curve. ASSERT stops at the first bad point instead of
                // reporting thousands.
                ASSERT_TRUE(std::isfinite(point[0]) && std::isfinite(point[1]));
            }
        }
    }
}

TEST_F(PowerAndLogarithmicFunctionTest, SharedStateAfterwards) {
    // A base between 0 and 1 is allowed, and typing it as 1/2 sends a fraction through the run.
    const auto result = calculate({"1/2", "", "", "", "", ""}, 1);
    ASSERT_FALSE(result.error());
    // The operation object belongs to the context, and its flag has to read true once the run is
    // over, whatever the steps did with it in between.
    EXPECT_TRUE(result.context().operation.withFraction());
    // The steps handed back and those collected in the context must agree in number, so a step
    // added to only one of the lists is noticed.
    EXPECT_EQ(result.solutionSteps()->size(), result.context().output.solutionSteps.size());
    // A mode the screen does not have.
    EXPECT_EQ(calculate({"", "", "", "", "", ""}, 2).error(), nothingToCalculate);
}

} // namespace
} // namespace quarvel
