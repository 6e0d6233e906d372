/*
 * Pins how doubles are rounded, judged exact or approximate, and turned into LaTeX text, together
 * with the binomial, factorial and fraction routines that build on such numbers. Nearly every test
 * walks a table of inputs and expected results in a loop and streams the input into the failure
 * message, so a new rule is usually one more row. Most texts and rounded doubles are compared
 * exactly; tolerances appear only where a large decimal value is converted to double or a
 * probability is compared. The tests share no state and can run in any order.
 */
#include "core/NumericRoutines.h"

#include "core/NumberRule.h"
#include "core/StepNumberText.h"
#include "platform/foundation/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace quarvel {
namespace {

// Numbers in step templates follow the rule: ten places at most, marked when rounded.
TEST(StepNumberText, NumbersByTheRule) {
    // The mark is a single character placed directly before the digits, so a negative value reads
    // minus, mark, number.
    const std::string mark(1, roundedMark);
    struct Case {
        double value;
        std::string expected;
    };
    // Ten places decide the form. 1.2345678e-07 still shows digits there and becomes 0.0000001235,
    // while 1.2345678e-12 would become 0 and so switches to a power of ten with six significant
    // digits. The large value 123456789012345680000 keeps ten significant digits, 1.234567890, and
    // loses its trailing zero. 2^53 itself is still written plainly and without a mark.
    const std::vector<Case> cases = {
        {3.5, "3.5"},
        {0.00001, "0.00001"},
        {1e6, "1000000"},
        {1234567, "1234567"},
        {1.0 / 3.0, mark + "0.3333333333"},
        {-2.0 / 3.0, "-" + mark + "0.6666666667"},
        {1.2345678e-07, mark + "0.0000001235"},
        {1.2345678e-12, mark + "1.23457 \\cdot 10^{-12}"},
        {123456789012345680000.0, mark + "1.23456789 \\cdot 10^{20}"},
        // Beyond 2^53 a whole number of fraction arithmetic may have lost digits.
        {1e20, mark + "1 \\cdot 10^{20}"},
        {9007199254740992.0, "9007199254740992"},
        {-0.0, "0"}, // a sign rounded away is not shown
        {std::numeric_limits<double>::infinity(), "\\infty"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stepNumber(c.value), c.expected) << "input: " << platform::shortestPlain(c.value);
    }
}

TEST(StepNumberText, FillsPlaceholdersInOrderAndNeverAsAFormat) {
    // The braces belong to the template and stay; only the two characters %g are replaced, from
    // left to right.
    EXPECT_EQ(fillStepTemplate("{%g} + {%g} = {%g}", {1, 0.5, 1.5}), "{1} + {0.5} = {1.5}");
    // The text is never handed to a printf-like function: %s and %n are copied, and %% is not
    // folded into one percent sign.
    EXPECT_EQ(fillStepTemplate("%s %n %g%%", {7}), "%s %n 7%%");
    // Too few values leave the remaining placeholders in the text, and too many are ignored, so a
    // mismatch in count is no error.
    EXPECT_EQ(fillStepTemplate("%g : %g", {7}), "7 : %g");
    EXPECT_EQ(fillStepTemplate("no numbers", {1, 2}), "no numbers");
    // A number in scientific form before a superscript is braced.
    const std::string mark(1, roundedMark);
    // Only the first placeholder is followed by ^. Without the added braces LaTeX would meet
    // 10^{20}^{2}, a double superscript, which it rejects; the second number needs none.
    EXPECT_EQ(fillStepTemplate("%g^{2} + %g", {1e20, 1e20}),
              "{" + mark + "1 \\cdot 10^{20}}^{2} + " + mark + "1 \\cdot 10^{20}");
    // Texts written beforehand go in as they stand, a "%g" among them included.
    EXPECT_EQ(fillStepTemplate("\\frac{%g}{%g} %g", {std::string("{2 \\cdot 10^{12}}"), "%g"}),
              "\\frac{{2 \\cdot 10^{12}}}{%g} %g");
}

TEST(MaxDecimalPlaces, CountsTheFractionDigitsThatReadAsAWholeNumber) {
    struct Case {
        const char* first;
        const char* second;
        double expected;
    };
    // The larger count of the two texts wins: 12.345 has three places and 7.5 one, giving 3. What
    // follows the point must parse as a whole number, so 5e-07 counts as 0, and so do 23 digits
    // that overflow 64 bits. A sign is part of the parsed text, which makes +3 two places long,
    // and a bare trailing point counts as one.
    const std::vector<Case> cases = {
        {"12.345", "7.5", 3}, {"3.", "1", 1},
        {"1e-05", "2", 0},    {"2", "0.25", 2},
        {"2", "3", 0},        {"1.5e-07", "1", 0},
        {"-0.125", "1", 3},   {"", "", 0},
        {"1..5", "", 1},      {"0.12345678901234567890123", "1", 0}, // beyond 64 bits
        {"5.+3", "1", 2},     {"5.-", "1", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maxDecimalPlaces(c.first, c.second), c.expected)
            << "input: \"" << c.first << "\", \"" << c.second << "\"";
    }
}

TEST(RoundToDecimalPlaces, RoundsHalfAwayAndTellsApproximate) {
    struct Case {
        int places;
        double value;
        double rounded;
        bool approximate;
    };
    // A result is approximate when the value has digits of its own beyond the places, not when
    // only binary noise is dropped. 0.1 + 0.2 differs from 0.3 by about 5e-17 and stays exact,
    // whereas 0.1234000001 differs from 0.1234 by 1e-10 and does not. With 400 places the scale
    // 10^400 exceeds a double, and the value must come back unchanged.
    const std::vector<Case> cases = {
        {2, 0.125, 0.13, true},
        {2, 0.5, 0.5, false},
        {4, 0.1234000001, 0.1234, true}, // digits of its own, not noise
        {2, 0.129999999, 0.13, true},
        {5, 0.1 + 0.2, 0.3, false},     // binary noise
        {5, 9.9999999999e-12, 0, true}, // never an exact 0
        {0, 0.5, 1, true},
        {0, -0.5, -1, true},
        {3, 0.30000000000000004, 0.3, false},
        {2, 2.0 / 3.0, 0.67, true},
        // Digits of its own at the places a large value still holds.
        {10, 3001.0 / 3.0, 1000.3333333333, true},
        {5, 1e8 + 1.0 / 3.0, 100000000.33333, true},
        {5, 1.1 * 1.1, 1.21, false},
        {-1, 2.4, 2, true}, // negative places count as 0
        {400, 1.5, 1.5, false},
        {2, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
         false},
    };
    for (const auto& c : cases) {
        const auto result = roundToDecimalPlaces(c.places, c.value);
        // Compared without tolerance: the result has to be the very double that the decimal
        // literal denotes, for instance 0.67.
        EXPECT_EQ(result.rounded, c.rounded) << "input: " << c.places << ", " << c.value;
        EXPECT_EQ(result.isApproximate, c.approximate) << "input: " << c.places << ", " << c.value;
    }
    // -0.0 equals 0.0 under EXPECT_EQ, so the sign kept by a negative value that rounds to zero
    // needs signbit to be seen.
    EXPECT_TRUE(std::signbit(roundToDecimalPlaces(2, -0.001).rounded));
}

TEST(RelationAndValueLatex, RoundedValuesSayApproximatelyAndTinyOnesAreNoZero) {
    // The relation carries the information that the mark carries in step numbers, but the rule
    // differs for large values: 1e20 gets a plain equals sign here. Rounding is to ten places,
    // which leaves 1000.3333333333 with fourteen significant digits. A value that would vanish at
    // ten places takes the power-of-ten form, so 1e-15 is never shown as 0.
    const std::pair<double, std::string> cases[] = {
        {0.25, "= 0.25"},
        {1.0 / 3, "\\approx 0.3333333333"},
        {3001.0 / 3, "\\approx 1000.3333333333"},
        {-2.5, "= -2.5"},
        {1e-15, "= 1 \\cdot 10^{-15}"},
        {1.0 / 3e15, "\\approx 3.33333 \\cdot 10^{-16}"},
        {0.0, "= 0"},
        {1e20, "= 1 \\cdot 10^{20}"},
        {1e40 / 21, "\\approx 4.761904762 \\cdot 10^{38}"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(relationAndValueLatex(value), expected) << "input: " << value;
    }
}

TEST(BinomialCoefficient, ValueAndText) {
    struct Case {
        int k;
        int n;
        std::optional<std::string> value;
        const char* text;
    };
    // The arguments are k first, then n. A k outside 0 to n gives the value 0, not a missing one;
    // a missing value means the decimal type cannot hold the result.
    const std::vector<Case> cases = {
        {2, 5, "10", "10"},
        {0, 5, "1", "1"},
        {5, 5, "1", "1"},
        {3, 10, "120", "120"},
        {1, 1, "1", "1"},
        {6, 5, "0", "0"},              // beyond n
        {-1, 5, "0", "0"},             // below 0
        {500, 1000, std::nullopt, ""}, // about 2.7e299: beyond the decimal type
    };
    for (const auto& c : cases) {
        const auto coefficient = binomialCoefficient(c.k, c.n);
        // Comparing the decimal's text checks every digit, and the optional keeps a missing value
        // distinct from 0.
        const auto valueText = coefficient.value
                                   ? std::optional<std::string>(coefficient.value->text())
                                   : std::nullopt;
        EXPECT_EQ(valueText, c.value) << "input: " << c.k << ", " << c.n;
        // An empty text in the table means the text is not checked for that row.
        if (*c.text != '\0') {
            EXPECT_EQ(coefficient.text, c.text) << "input: " << c.k << ", " << c.n;
        }
    }
    const auto large = binomialCoefficient(50, 100);
    ASSERT_TRUE(large.value);
    // The allowed error of 1e15 is about 1e-14 of the value, since the tolerance of EXPECT_NEAR is
    // absolute.
    EXPECT_NEAR(large.value->toDouble(), 1.0089134454556417e29, 1e15);
    EXPECT_TRUE(binomialCoefficient(600, 1200).value == std::nullopt);
    // This coefficient is near 10^1202, beyond even a double, so the text falls back to infinity.
    EXPECT_EQ(binomialCoefficient(2000, 4000).text, "\\infty");
}

TEST(BinomialProbability, SingleAndCumulative) {
    struct Case {
        const char* name;
        ProbabilityRecord actual;
        double value;
        const char* text;
        const char* percentText;
        bool approximate;
    };
    // The arguments are the number of hits, the number of trials, the decimal places and the
    // probability of a hit. With one hit in three trials at 1/3 the result is 3 * 1/3 * 4/9 =
    // 0.4444..., shown as 0.4444 and approximate. Up to one hit at 0.5 adds 0.125 and 0.375 to
    // exactly 0.5. Counts outside the range are valid input: a single one has probability 0, a
    // cumulative one 0 or 1.
    const std::vector<Case> cases = {
        {"P(X=0), n 3, p 0.5", binomialProbability(0, 3, 4, 0.5), 0.125, "0.125", "12.5 \\%",
         false},
        {"P(X=2), n 2, p 0.1 is 0.01", binomialProbability(2, 2, 4, 0.1), 0.01, "0.01", "1 \\%",
         false},
        {"P(X=1), n 3, p 1/3 rounded", binomialProbability(1, 3, 4, 1.0 / 3.0), 0.4444, "0.4444",
         "44.44 \\%", true},
        {"P(X=4), n 3 is 0", binomialProbability(4, 3, 4, 0.5), 0, "0", "0 \\%", false},
        {"P(X=-1) is 0", binomialProbability(-1, 3, 4, 0.5), 0, "0", "0 \\%", false},
        {"P(X<=3), n 3", cumulativeBinomialProbability(3, 3, 4, 0.5), 1, "1", "100 \\%", false},
        {"P(X<=1), n 3", cumulativeBinomialProbability(1, 3, 4, 0.5), 0.5, "0.5", "50 \\%", false},
        {"P(X<=5), n 3 is the whole distribution", cumulativeBinomialProbability(5, 3, 4, 0.5), 1,
         "1", "100 \\%", false},
        {"P(X<=-1) is 0", cumulativeBinomialProbability(-1, 3, 4, 0.5), 0, "0", "0 \\%", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.actual.value, c.value);
        EXPECT_EQ(c.actual.text, c.text);
        // The percentage comes from the rounded value, so 0.4444 gives 44.44 and not 44.4444.
        EXPECT_DOUBLE_EQ(c.actual.percent, c.value * 100.0);
        EXPECT_EQ(c.actual.percentText, c.percentText);
        EXPECT_EQ(c.actual.isApproximate, c.approximate);
    }
}

TEST(Factorial, ExactUntilTheDecimalTypeOverflows) {
    struct Case {
        int n;
        std::optional<std::string> expected;
    };
    // Negative input counts as the empty product 1. From 25! on the digits no longer fit 64 bits,
    // which is why the expected values are texts.
    const std::vector<Case> cases = {
        {-5, "1"},
        {0, "1"},
        {1, "1"},
        {13, "6227020800"},
        {20, "2432902008176640000"},
        {25, "15511210043330985984000000"},
        {1000, std::nullopt},
        {std::numeric_limits<int>::max(), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = factorial(c.n);
        EXPECT_EQ(value ? std::optional<std::string>(value->text()) : std::nullopt, c.expected)
            << "input: " << c.n;
    }
    ASSERT_TRUE(factorial(100));
    // Dividing by the expected value turns the absolute tolerance into a relative one; the number
    // itself is near 10^158.
    EXPECT_NEAR(factorial(100)->toDouble() / 9.332621544394415e157, 1.0, 1e-15);
}

TEST(RaiseDigitToPower, PowersNumeratorAndDenominatorOnly) {
    Digit digit(2.0, 3.0);
    digit.zConstants = {NaturalConstant::pi()};
    digit.zVariable = "x";
    digit.powerOfZVariable = 1.0;
    const Digit square = raiseDigitToPower(digit, 2.0);
    // Only the two numbers are squared, 2 to 4 and 3 to 9. The constants, the variable and its
    // exponent are carried over as they were, so a caller has to raise those itself.
    EXPECT_EQ(square.z, 4.0);
    EXPECT_EQ(square.n, 9.0);
    EXPECT_EQ(square.zConstants, digit.zConstants);
    EXPECT_EQ(square.zVariable, "x");
    EXPECT_EQ(square.powerOfZVariable, 1.0);
    // The argument is left untouched; the power is a new Digit.
    EXPECT_EQ(digit.z, 2.0);
    EXPECT_FALSE(raiseDigitToPower(Digit(std::nullopt, 2.0), 2.0).z);
}

TEST(EliminateDecimals, ScalesTheExactDigits) {
    struct Case {
        double z;
        double n;
        std::optional<std::string> step;
        double expectedZ;
        double expectedN;
    };
    // Both numbers are multiplied by the power of ten that clears the longer fraction: 0.125 has
    // three places, so 1 / 0.125 becomes 1000 / 125. The places are counted on the shortest
    // decimal text, which gives 0.30000000000000004 seventeen of them.
    const std::vector<Case> cases = {
        {0.5, 1, "\\frac{0.5 \\cdot 10}{1 \\cdot 10} = \\frac{5}{10}", 5, 10},
        {3, 4, std::nullopt, 3, 4},
        {-0.25, 1, "\\frac{(-0.25) \\cdot 100}{1 \\cdot 100} = \\left(-\\frac{25}{100}\\right)",
         -25, 100},
        {1, 0.125, "\\frac{1 \\cdot 1000}{0.125 \\cdot 1000} = \\frac{1000}{125}", 1000, 125},
        {1234567.5, 1, std::nullopt, 12345675, 10},
        {0.1234567, 1, std::nullopt, 1234567, 10000000},
        {0.00001, 1, std::nullopt, 1, 100000},
        {0.30000000000000004, 1, std::nullopt, 30000000000000004, 1e17},
        {5e-324, 1, std::nullopt, 5e-324, 1}, // 10^324 is not finite: nothing to do
    };
    for (const auto& c : cases) {
        Digit digit(c.z, c.n);
        const auto step = eliminateDecimals(digit);
        const std::string input =
            platform::shortestPlain(c.z) + " / " + platform::shortestPlain(c.n);
        // A row without a step text skips this check if the routine returned one; the scaled
        // values below are still compared. A missing step is always compared, so a lost text is
        // noticed.
        if (c.step || !step) {
            EXPECT_EQ(step, c.step) << "input: " << input;
        }
        // The routine changes its argument in place, so the results are read from the same Digit;
        // the input text above is built from the table for that reason.
        EXPECT_EQ(digit.z, c.expectedZ) << "input: " << input;
        EXPECT_EQ(digit.n, c.expectedN) << "input: " << input;
    }
    Digit empty(std::nullopt, 1.0);
    EXPECT_FALSE(eliminateDecimals(empty));
}

} // namespace
} // namespace quarvel
