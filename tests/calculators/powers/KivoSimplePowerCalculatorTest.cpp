/*
 * Runs the power and root model on typed text, without a screen, and compares what comes back with
 * expected LaTeX and error cases. Each case sends two texts and a mode through calculate, which
 * wraps the run in a ModelRun; transcript flattens the steps of the accepted inputs into one
 * string for a table of rows. A second table pairs refused inputs with their error case and field
 * ids. The last two tests feed large exponents and malformed text, mostly to see that a run ends
 * with steps or an error.
 */
#include "calculators/powers/KivoSimplePowerCalculator.h"

#include "../CalculatorModelFixture.h"
#include "ModelRun.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// The refusals by their case names.
using enum InputError;

class SimplePowerCalculatorTest : public testsupport::CalculatorModelTest {
protected:
    // Mode 0 raises second to the power first; mode 1 takes the root of second with index first.
    // The exponent or index therefore comes before the base: (0, "3", "2") is 2^3 = 8, and (1,
    // "3", "-8") is the cube root of -8, which is -2.
    static testsupport::ModelRun calculate(std::int64_t mode, const std::string& first,
                                           const std::string& second) {
        // Capturing by reference works because ModelRun calls the lambda inside its constructor,
        // while the arguments are still alive.
        return testsupport::ModelRun([&](CalculationContext& context) {
            return KivoSimplePowerCalculator(context).calculate(first, "aTextField", second,
                                                                "xTextField", mode);
        });
    }

    // "title: latex" per step after the input step (and the decimal-elimination steps), one a
    // line.
    static std::string transcript(const testsupport::ModelRun& result) {
        std::string text;
        // A refused run has no steps; the empty list skips the loop and the transcript is "".
        const auto steps = result.solutionSteps().value_or(SolutionSteps{});
        // Turns on at the first "Step ", "Result" or "No solution" title and then stays on,
        // because the follow-up lines of a step have an empty title and would not match by
        // themselves.
        bool modelSteps = false;
        for (std::size_t index = 1; index < steps.size(); ++index) {
            const std::string& title = steps[index].at("title");
            modelSteps = modelSteps || title.rfind("Step ", 0) == 0 || title == "Result" ||
                         title == "No solution";
            if (modelSteps) {
                text += title + ": " + steps[index].at("latexString") + "\n";
            }
        }
        return text;
    }
};

// The transcripts pin the path as well as the value. A negative exponent or index first takes the
// reciprocal, a fractional or decimal exponent becomes a root of a power, then the power is
// multiplied out and the root is taken. For 8^(2/3) that is 8 * 8 = 64, then the cube root 4; for
// index -2 and radicand 4 it is 1/4, then 1/2.
TEST_F(SimplePowerCalculatorTest, StepsAndResults) {
    struct Row {
        const char* name;
        std::int64_t mode;
        // Exponent in mode 0, index in mode 1. An empty index counts as 2, so "" with "9" gives 3
        // and -3.
        std::string first;
        std::string second;
        // Expected summary LaTeX; a row that leaves it empty skips that check.
        std::string input;
        std::string transcript;
    };
    // An even root of a positive value lists both signs, 0 gives a single line, and an odd root
    // keeps the sign of its radicand. The equals sign is kept for exact values: 1953125 is 5^9, so
    // its ninth root is "= 5", but 1953125.0000000001 only gets an approximation sign, although
    // both round to the same double. 1.0000000000200000000001 is exactly 1.00000000001 squared, so
    // its root stays an exact fraction.
    const std::vector<Row> rows{
        {"whole exponent", 0, "3", "2", "2^{3}",
         "Step 1    Calculate power: 2^{\\color{#ff3333}{3.0}}\n"
         ": =\\left( 2 \\right) \\left( 2 \\right) \\left( 2 \\right) \n"
         ": =\\color{#009900}{8}\n"
         "Result: 2^{3} = 8\n"},
        {"zero exponent", 0, "0", "5", "5^{0}", "Result: 5^{0} = 1\n"},
        {"zero exponent, zero base", 0, "0", "0", "0^{0}", "Result: 0^{0} = 1\n"},
        {"negative exponent", 0, "-2", "3", "3^{-2}",
         "Step 1    Reciprocal: =3^{\\color{#ff3333}{-}2}\n"
         ": =\\left(\\frac{1}{3}\\right)^{2}\n"
         "Step 2    Calculate power: \\left(\\frac{1}{3}\\right)^{\\color{#ff3333}{2.0}}\n"
         ": =\\left( \\frac{1}{3} \\right) \\left( \\frac{1}{3} \\right) \n"
         ": =\\color{#009900}{\\frac{1}{9}}\n"
         "Result: 3^{-2} = \\frac{1}{9} \\approx 0.11111\n"},
        {"exponent minus one", 0, "-1", "4", "4^{-1}",
         "Step 1    Reciprocal: =4^{\\color{#ff3333}{-}1}\n"
         ": =\\left(\\frac{1}{4}\\right)^{1}\n"
         "Result: 4^{-1} = \\frac{1}{4}\n"},
        {"square root with empty index", 1, "", "9", "\\sqrt[2]{9}",
         "Step 1    Extract a root: =\\sqrt[\\color{#ff3333}{2.0}]{9}\n"
         ": =\\sqrt{3^{\\color{#5774f7}{2.0}}}\n"
         ": =3^{\\frac{2.0}{2.0}}\n"
         ": =\\color{#009900}{3}\n"
         "Result: \\sqrt[2]{9} = 3\n"
         ": \\sqrt[2]{9} = -3\n"},
        {"even root of a negative", 1, "2", "-4", "\\sqrt[2]{-4}", "No solution: \n"},
        {"odd root of a negative", 1, "3", "-8", "\\sqrt[3]{-8}",
         "Step 1    Extract a root: =\\sqrt[\\color{#ff3333}{3.0}]{(-8)}\n"
         ": =\\sqrt[3.0]{(-2)^{\\color{#5774f7}{3.0}}}\n"
         ": =(-2)^{\\frac{3.0}{3.0}}\n"
         ": =\\color{#009900}{(-2)}\n"
         "Result: \\sqrt[3]{-8} = -2\n"},
        {"decimal exponent", 0, "0.5", "4", "",
         "Step 1    Convert: =4^{\\frac{\\color{#5774f7}{1.0}}{\\color{#bf5afa}{2.0}}}\n"
         ": =\\sqrt{4}\n"
         "Step 2    Extract a root: =\\sqrt[\\color{#ff3333}{2.0}]{4}\n"
         ": =\\sqrt{2^{\\color{#5774f7}{2.0}}}\n"
         ": =2^{\\frac{2.0}{2.0}}\n"
         ": =\\color{#009900}{2}\n"
         "Result: 4^{0.5} = 2\n"
         ": 4^{0.5} = -2\n"},
        {"fractional exponent", 0, "2/3", "8", "8^{\\frac{2}{3}}",
         "Step 1    Convert: =8^{\\frac{\\color{#5774f7}{2.0}}{\\color{#bf5afa}{3.0}}}\n"
         ": =\\sqrt[\\color{#bf5afa}{3.0}]{8^{\\color{#5774f7}{2.0}}}\n"
         "Step 2    Calculate power: \\sqrt[3.0]{8^{\\color{#ff3333}{2.0}}}\n"
         ": =\\sqrt[3.0]{\\left( 8 \\right) \\left( 8 \\right) }\n"
         ": =\\sqrt[3.0]{\\color{#009900}{64}}\n"
         "Step 3    Extract a root: =\\sqrt[\\color{#ff3333}{3.0}]{64}\n"
         ": =\\sqrt[3.0]{4^{\\color{#5774f7}{3.0}}}\n"
         ": =4^{\\frac{3.0}{3.0}}\n"
         ": =\\color{#009900}{4}\n"
         "Result: 8^{\\frac{2}{3}} = 4\n"},
        {"irrational root", 0, "1/2", "2", "2^{\\frac{1}{2}}",
         "Step 1    Convert: =2^{\\frac{\\color{#5774f7}{1.0}}{\\color{#bf5afa}{2.0}}}\n"
         ": =\\sqrt{2}\n"
         "Step 2    Extract a root: =\\sqrt[\\color{#ff3333}{2.0}]{2}\n"
         ": \\approx \\color{#009900}{1.4142135624}\n"
         "Result: 2^{\\frac{1}{2}} \\approx 1.4142135624\n"
         ": 2^{\\frac{1}{2}} \\approx -1.4142135624\n"},
        {"root of a fraction", 1, "", "1/4", "\\sqrt[2]{\\frac{1}{4}}",
         "Step 1    Convert: =\\frac{\\sqrt{1}}{\\sqrt{4}}\n"
         "Step 2    Extract a root: "
         "=\\frac{\\sqrt[\\color{#ff3333}{2.0}]{1}}{\\sqrt[\\color{#ff3333}{2.0}]{4}}\n"
         ": =\\frac{\\sqrt{1^{\\color{#5774f7}{2.0}}}}{\\sqrt{2^{\\color{#5774f7}{2.0}}}}\n"
         ": =\\frac{1^{\\frac{2.0}{2.0}}}{2^{\\frac{2.0}{2.0}}}\n"
         ": =\\color{#009900}{\\frac{1}{2}}\n"
         "Result: \\sqrt[2]{\\frac{1}{4}} = \\frac{1}{2} = 0.5\n"
         ": \\sqrt[2]{\\frac{1}{4}} = -\\frac{1}{2} = -0.5\n"},
        {"negative index", 1, "-2", "4", "\\sqrt[-2]{4}",
         "Step 1    Reciprocal: =\\sqrt[\\color{#ff3333}{-}2]{4}\n"
         ": =\\sqrt[2]{\\color{#009900}{\\frac{1}{4}}}\n"
         "Step 2    Convert: =\\frac{\\sqrt{1}}{\\sqrt{4}}\n"
         "Step 3    Extract a root: "
         "=\\frac{\\sqrt[\\color{#ff3333}{2.0}]{1}}{\\sqrt[\\color{#ff3333}{2.0}]{4}}\n"
         ": =\\frac{\\sqrt{1^{\\color{#5774f7}{2.0}}}}{\\sqrt{2^{\\color{#5774f7}{2.0}}}}\n"
         ": =\\frac{1^{\\frac{2.0}{2.0}}}{2^{\\frac{2.0}{2.0}}}\n"
         ": =\\color{#009900}{\\frac{1}{2}}\n"
         "Result: \\sqrt[-2]{4} = \\frac{1}{2} = 0.5\n"
         ": \\sqrt[-2]{4} = -\\frac{1}{2} = -0.5\n"},
        {"index one", 1, "1", "7", "\\sqrt[1]{7}", "Result: \\sqrt[1]{7} = 7\n"},
        // No -0, and no value that is not 0 shown as 0.
        {"root of 0", 1, "2", "0", "\\sqrt[2]{0}",
         "Step 1    Extract a root: =\\sqrt[\\color{#ff3333}{2.0}]{0}\n"
         ": =\\sqrt{0^{\\color{#5774f7}{2.0}}}\n"
         ": =0^{\\frac{2.0}{2.0}}\n"
         ": =\\color{#009900}{0}\n"
         "Result: \\sqrt[2]{0} = 0\n"},
        {"power 0.5 of 0", 0, "0.5", "0", "0^{0.5}",
         "Step 1    Convert: =0^{\\frac{\\color{#5774f7}{1.0}}{\\color{#bf5afa}{2.0}}}\n"
         ": =\\sqrt{0}\n"
         "Step 2    Extract a root: =\\sqrt[\\color{#ff3333}{2.0}]{0}\n"
         ": =\\sqrt{0^{\\color{#5774f7}{2.0}}}\n"
         ": =0^{\\frac{2.0}{2.0}}\n"
         ": =\\color{#009900}{0}\n"
         "Result: 0^{0.5} = 0\n"},
        {"tiny power of a negative", 0, "3", "-1/1000000", "",
         "Step 1    Calculate power: \\left(-\\frac{1}{1000000}\\right)^{\\color{#ff3333}{3.0}}\n"
         ": =\\left( -\\frac{1}{1000000} \\right) \\left( -\\frac{1}{1000000} \\right) "
         "\\left( -\\frac{1}{1000000} \\right) \n"
         ": =\\color{#009900}{-\\frac{1}{1 \\cdot 10^{18}}}\n"
         "Result: \\left(\\frac{-1}{1000000}\\right)^{3} = -\\frac{1}{1 \\cdot 10^{18}} "
         "= -1 \\cdot 10^{-18}\n"},
        // A typed radicand whose double is a power is no power itself.
        {"root of a typed value beyond a double", 1, "9", "1953125.0000000001",
         "\\sqrt[9]{1953125.0000000001}",
         "Step 1    Extract a root: =\\sqrt[\\color{#ff3333}{9.0}]{1953125.0000000001}\n"
         ": \\approx \\color{#009900}{5}\n"
         "Result: \\sqrt[9]{1953125.0000000001} \\approx 5\n"},
        {"root of its double", 1, "9", "1953125", "\\sqrt[9]{1953125}",
         "Step 1    Extract a root: =\\sqrt[\\color{#ff3333}{9.0}]{1953125}\n"
         ": =\\sqrt[9.0]{5^{\\color{#5774f7}{9.0}}}\n"
         ": =5^{\\frac{9.0}{9.0}}\n"
         ": =\\color{#009900}{5}\n"
         "Result: \\sqrt[9]{1953125} = 5\n"},
        {"odd root of a negative typed value", 1, "3", "-1953125.0000000001", "",
         "Step 1    Extract a root: =\\sqrt[\\color{#ff3333}{3.0}]{(-1953125.0000000001)}\n"
         ": \\approx \\color{#009900}{(-125)}\n"
         "Result: \\sqrt[3]{-1953125.0000000001} \\approx -125\n"},
        {"typed power beyond a double", 1, "2", "1.0000000000200000000001", "",
         "Step 1    Extract a root: =\\sqrt[\\color{#ff3333}{2.0}]{1.0000000000200000000001}\n"
         ": =\\sqrt{\\left(\\frac{100000000001}{100000000000}\\right)^{\\color{#5774f7}{2.0}}}\n"
         ": =\\left(\\frac{100000000001}{100000000000}\\right)^{\\frac{2.0}{2.0}}\n"
         ": =\\color{#009900}{\\frac{100000000001}{100000000000}}\n"
         "Result: \\sqrt[2]{1.0000000000200000000001} = \\frac{100000000001}{100000000000}\n"
         ": \\sqrt[2]{1.0000000000200000000001} = -\\frac{100000000001}{100000000000}\n"},
        {"reciprocal of a typed value beyond a double", 1, "-2", "4.0000000000000000001", "",
         "Step 1    Reciprocal: =\\sqrt[\\color{#ff3333}{-}2]{4.0000000000000000001}\n"
         ": =\\sqrt[2]{\\color{#009900}{\\frac{1}{4.0000000000000000001}}}\n"
         "Step 2    Extract a root: "
         "=\\sqrt[\\color{#ff3333}{2.0}]{\\frac{1}{4.0000000000000000001}}\n"
         ": \\approx \\color{#009900}{0.5}\n"
         "Result: \\sqrt[-2]{4.0000000000000000001} \\approx 0.5\n"
         ": \\sqrt[-2]{4.0000000000000000001} \\approx -0.5\n"},
        {"power of a typed value beyond a double", 0, "3/2", "4.0000000000000000001", "",
         "Step 1    Convert: "
         "=4.0000000000000000001^{\\frac{\\color{#5774f7}{3.0}}{\\color{#bf5afa}{2.0}}}\n"
         ": =\\sqrt{4.0000000000000000001^{\\color{#5774f7}{3.0}}}\n"
         "Step 2    Calculate power: \\sqrt{4.0000000000000000001^{\\color{#ff3333}{3.0}}}\n"
         ": =\\sqrt{\\left( 4.0000000000000000001 \\right) \\left( 4.0000000000000000001 \\right) "
         "\\left( 4.0000000000000000001 \\right) }\n"
         ": \\approx \\sqrt{\\color{#009900}{64}}\n"
         "Step 3    Extract a root: \\approx \\sqrt[\\color{#ff3333}{2.0}]{64}\n"
         ": \\approx \\color{#009900}{8}\n"
         "Result: 4.0000000000000000001^{\\frac{3}{2}} \\approx 8\n"
         ": 4.0000000000000000001^{\\frac{3}{2}} \\approx -8\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculate(row.mode, row.first, row.second);
        // ASSERT leaves the test function, so a refused row also ends the rows after it.
        ASSERT_FALSE(result.error()) << result.errorText();
        if (!row.input.empty()) {
            EXPECT_EQ(result.inputLatex().value_or(""), row.input);
        }
        EXPECT_EQ(transcript(result), row.transcript);
    }
}

// Text that cannot be read names its own field, while a result beyond the double range names both,
// as the two values cause it together. Zero depends on the case: 0 to the power -2 blames the
// base, whose reciprocal would be 1/0, whereas index 0 blames the index, since the root would be
// the power 1/0.
TEST_F(SimplePowerCalculatorTest, ErrorsNameTheFieldAtFault) {
    struct Row {
        std::int64_t mode;
        std::string first;
        std::string second;
        InputError error;
        std::vector<std::string> fields;
    };
    // Two empty fields in mode 1 name only xTextField, because an empty index already means 2.
    // Index 1/5000 turns 10 into 10^5000, far above the largest double of about 1.8e308. Exponent
    // 2.0000000000000000001 is refused because its double is 2, whereas a base with that many
    // digits is accepted in the table of the previous test.
    const std::vector<Row> rows{
        {0, "", "2", notEnoughInputValues, {"aTextField"}},
        {0, "3", "", notEnoughInputValues, {"xTextField"}},
        {1, "", "", notEnoughInputValues, {"xTextField"}},
        {0, "3/", "2", fractionIncomplete, {"aTextField"}},
        {0, "2", "2/0", inputZeroInDenominator, {"xTextField"}},
        {0, "1/2/3", "2", inputParameterError, {"aTextField"}},
        {0, "-2", "0", inputZeroInDenominator, {"xTextField"}},
        {1, "-3", "0", inputZeroInDenominator, {"xTextField"}},
        {1, "0", "4", inputZeroInDenominator, {"aTextField"}},
        {1, "-0", "4", inputZeroInDenominator, {"aTextField"}},
        {0, "2", "x", inputParameterError, {"xTextField"}},
        {1, "3π", "8", inputParameterError, {"aTextField"}},
        // Powers beyond every double: no infinity or NaN in the steps.
        // (46/5)^658 was ∞/∞.
        {0, "658", "9.2", valuesToBig, {"aTextField", "xTextField"}},
        {0, "658", "4.)8", valuesToBig, {"aTextField", "xTextField"}},
        {0, "100000000000000000000", "2", valuesToBig, {"aTextField", "xTextField"}},
        {0, "-100000000000000000000", "2", valuesToBig, {"aTextField", "xTextField"}},
        {0, "99999999999999999999", "2", valuesToBig, {"aTextField"}}, // not a double
        {1, "1/5000", "10", valuesToBig, {"aTextField", "xTextField"}},
        // An exponent or index whose double is not the typed value would raise to another power.
        {0, "2.0000000000000000001", "3", inputParameterError, {"aTextField"}},
        {1, "9.0000000000000000001", "1953125", inputParameterError, {"aTextField"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + " '" + row.first + "' '" + row.second + "'");
        const auto result = calculate(row.mode, row.first, row.second);
        // A run that succeeded has no error, and an absent optional is unequal to any case, so an
        // input accepted by mistake fails here.
        EXPECT_EQ(result.error(), row.error);
        EXPECT_EQ(result.errorFieldIds().value_or(std::vector<std::string>{}), row.fields);
        EXPECT_FALSE(result.solutionSteps());
    }
}

// With 2^40 the product line is cut but the value is not: 20 factors are written out, then dots,
// and the result is still the full 1099511627776.
TEST_F(SimplePowerCalculatorTest, HugeExponentsEndNormallyWithACappedProductLine) {
    const auto result = calculate(0, "40", "2");
    ASSERT_TRUE(result.solutionSteps());
    const auto steps = *result.solutionSteps();
    const std::string factor = "\\left( 2 \\right) ";
    std::string capped = "=";
    for (int count = 0; count < 20; ++count) {
        capped += factor;
    }
    capped += "\\ldots";
    // Index 0 is the input and index 1 the titled line of the power step, which puts the product
    // line at 2.
    EXPECT_EQ(steps.at(2).at("latexString"), capped);
    EXPECT_EQ(steps.back().at("latexString"), "2^{40} = 1099511627776");

    // No value is compared: steps or an error will both do, as long as the run returns. One
    // written factor per unit of the exponent would be impossible at 1e300.
    for (const std::string exponent : {"1e300", "999999999999999999999999", "-1e300"}) {
        SCOPED_TRACE(exponent);
        const auto huge = calculate(0, exponent, "2");
        EXPECT_TRUE(huge.solutionSteps() || huge.error());
    }
    // The same demand on a root. The index is odd, but its nearest double is 1e20, which is even,
    // and the radicand is negative, so parity matters here.
    const auto hugeRoot = calculate(1, "99999999999999999999", "-8");
    EXPECT_TRUE(hugeRoot.solutionSteps() || hugeRoot.error());
}

// Crosses 14 texts with themselves in three modes, 588 runs in all.
TEST_F(SimplePowerCalculatorTest, AnyTypedTextEndsNormally) {
    // Lone signs, points and slashes, a doubled sign, zero over zero and extreme values. The last
    // text divides to 9.9e607, beyond a double, though both of its parts fit in one.
    const std::vector<std::string> texts{
        "",     "-",        ".",  "/",    "-/",    "0/0",    "--1",
        "1..2", "0.000001", "-0", "1/-2", "-1/-2", "1e-300", "9.9e307/1e-300"};
    for (const auto& first : texts) {
        for (const auto& second : texts) {
            // Mode 2 is neither the power nor the root mode; a selection outside the two has to
            // end normally as well.
            for (const std::int64_t mode : {0, 1, 2}) {
                const auto result = calculate(mode, first, second);
                // Unequal booleans mean exactly one outcome: steps without an error, or an error
                // without steps.
                EXPECT_NE(static_cast<bool>(result.error()),
                          static_cast<bool>(result.solutionSteps()))
                    << mode << " '" << first << "' '" << second << "'";
            }
        }
    }
}

} // namespace
} // namespace quarvel
