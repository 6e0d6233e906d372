/*
 * Checks the model that reduces a numerator over a denominator, each typed as a whole number, a
 * decimal or a simple fraction. The calculate helper runs a new model per call and flattens the
 * outcome to either an error with a tag or the steps with both inputs as read; transcript joins
 * the steps into one text for comparison. The tables cover complete solutions, refusals and the
 * limits at ten decimals, 2^53 and 2^63, and the last case crosses odd texts with each other.
 * Language and number locale are process-wide, so they are set before a case or put back within
 * it.
 */
#include "calculators/fractions/KivoReduceFraction.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NumberText.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// Both tags differ from 0, which the refusal cases use to stand for "no tag".
constexpr std::int64_t kNumeratorTag = 1;
constexpr std::int64_t kDenominatorTag = 2;

// What one calculation gave, as the cases read it: the failure's identifier and the tag of its
// field, or the steps and the two inputs as read.
struct ReduceFractionResult {
    std::optional<std::string> error;
    std::optional<std::int64_t> errorTag;
    SolutionSteps solutionSteps;
    std::optional<Fraction> fractionA;
    std::optional<Fraction> fractionB;
};

class ReduceFractionTest : public ::testing::Test {
protected:
    // Step titles are localized and the transcripts are in English, so the language is fixed
    // before each case, whatever ran earlier.
    void SetUp() override { platform::Strings::shared().setLanguage("en"); }

    // An absent text (nullopt) can be passed as well as an empty one; the refusal cases expect the
    // same error for both.
    static ReduceFractionResult calculate(const std::optional<std::string>& numerator,
                                          const std::optional<std::string>& denominator) {
        KivoReduceFraction model;
        const auto solved = model.calculate(numerator, kNumeratorTag, denominator, kDenominatorTag);
        ReduceFractionResult result;
        if (!solved) {
            result.error = std::string(solved.error().identifier());
            const auto tags = solved.error().tags();
            // Just the first tag is kept. A failure that names several fields is seen here by its
            // first one, and one without tags gives nullopt.
            result.errorTag = tags.empty() ? std::nullopt : std::optional(tags.front());
            // Leaving here keeps the steps empty and both fractions unset, so a failed result
            // carries nothing but its error.
            return result;
        }
        result.solutionSteps = solved->steps;
        // The inputs are read from the model after the solve, so they show whether solving has
        // altered them.
        result.fractionA = model.fractionA();
        result.fractionB = model.fractionB();
        return result;
    }

    // "title: latex" per step, one a line.
    static std::string transcript(const ReduceFractionResult& result) {
        std::string text;
        for (const auto& step : result.solutionSteps) {
            // A step with an empty title gives a line that starts with ": ", as the decimal values
            // in the expected texts do.
            text += step.at("title") + ": " + step.at("latexString") + "\n";
        }
        return text;
    }
};

TEST_F(ReduceFractionTest, WholeSolutions) {
    struct Row {
        const char* numerator;
        const char* denominator;
        std::string transcript;
    };
    // In the first row 1.25 has two decimals, so both sides are multiplied by 100, and 50/125 is
    // cancelled by 25 to 2/5. Dividing by 4/5 becomes multiplying by 5/4. Two minus signs go away
    // by expanding with -1, or with -10 when a decimal has to go too. A single minus in the
    // denominator stays there while cancelling and moves to the front in the result. A result over
    // 1 is written as a whole number with no decimal line after it.
    const std::vector<Row> rows{
        {"0.5", "1.25",
         "Your Input: \\frac{0.5}{1.25}\n"
         "Step 1    Expand: \\frac{0.5 \\cdot 100}{1.25 \\cdot 100} = \\frac{50}{125}\n"
         "Step 2    Cancel: \\frac{50 : 25}{125 : 25} = \\frac{2}{5}\n"
         "Result: \\frac{0.5}{1.25} = \\frac{2}{5}\n"
         ": \\frac{2}{5} = 0.4\n"},
        {"3", "4/5",
         "Your Input: \\frac{3}{\\frac{4}{5}}\n"
         "Step 1    Division: \\frac{\\frac{3}{1}}{\\frac{4}{5}} = \\frac{3}{1} : \\frac{4}{5} = "
         "\\frac{3}{1} \\cdot \\frac{5}{4}\n"
         "Step 2    : \\frac{3}{1} \\cdot \\frac{5}{4} = \\frac{15}{4}\n"
         "Result: \\frac{3}{\\frac{4}{5}} = \\frac{15}{4}\n"
         ": \\frac{15}{4} = 3.75\n"},
        {"0", "7",
         "Your Input: \\frac{0}{7}\n"
         "Result: \\frac{0}{7} = 0\n"},
        {"-6", "-3",
         "Your Input: \\frac{-6}{-3}\n"
         "Step 1    Expand: \\frac{-6}{-3} = \\frac{-6 \\cdot -1}{-3 \\cdot -1} = \\frac{6}{3}\n"
         "Step 2    Cancel: \\frac{6 : 3}{3 : 3} = \\frac{2}{1}\n"
         "Result: \\frac{-6}{-3} = 2\n"},
        {"-0.6", "-0.3",
         "Your Input: \\frac{-0.6}{-0.3}\n"
         "Step 1    Expand: \\frac{-0.6 \\cdot (-10)}{-0.3 \\cdot (-10)} = \\frac{6}{3}\n"
         "Step 2    Cancel: \\frac{6 : 3}{3 : 3} = \\frac{2}{1}\n"
         "Result: \\frac{-0.6}{-0.3} = 2\n"},
        {"7", "-14",
         "Your Input: \\frac{7}{-14}\n"
         "Step 1    Cancel: \\frac{7 : 7}{-14 : 7} = \\frac{1}{-2}\n"
         "Result: \\frac{7}{-14} = -\\frac{1}{2}\n"
         ": -\\frac{1}{2} = -0.5\n"},
        // The denominator -1 is not 1: the fraction stays written out.
        {"5", "-1",
         "Your Input: \\frac{5}{-1}\n"
         "Result: \\frac{5}{-1} = -\\frac{5}{1}\n"
         ": -\\frac{5}{1} = -5\n"},
        {"2", "3",
         "Your Input: \\frac{2}{3}\n"
         "Result: \\frac{2}{3} = \\frac{2}{3}\n"
         ": \\frac{2}{3} \\approx 0.6666666667\n"},
        {"0.1234567891", "1",
         "Your Input: \\frac{0.1234567891}{1}\n"
         "Step 1    Expand: \\frac{0.1234567891 \\cdot 10000000000}{1 \\cdot 10000000000} = "
         "\\frac{1234567891}{10000000000}\n"
         "Result: \\frac{0.1234567891}{1} = \\frac{1234567891}{10000000000}\n"
         ": \\frac{1234567891}{10000000000} = 0.1234567891\n"},
        // Each number of a text has its own ten decimals.
        {"1.123456789/2", "1",
         "Your Input: \\frac{\\frac{1.123456789}{2}}{1}\n"
         "Step 1    Expand: \\frac{\\frac{1.123456789 \\cdot 1000000000}{2 \\cdot 1000000000}}{1} "
         "= "
         "\\frac{\\frac{1123456789}{2000000000}}{1}\n"
         "Step 2    Division: \\frac{\\frac{1123456789}{2000000000}}{\\frac{1}{1}} = "
         "\\frac{1123456789}{2000000000} : \\frac{1}{1} = \\frac{1123456789}{2000000000} \\cdot "
         "\\frac{1}{1}\n"
         "Step 3    : \\frac{1123456789}{2000000000} \\cdot \\frac{1}{1} = "
         "\\frac{1123456789}{2000000000}\n"
         "Result: \\frac{\\frac{1.123456789}{2}}{1} = \\frac{1123456789}{2000000000}\n"
         ": \\frac{1123456789}{2000000000} = 0.5617283945\n"},
        // Coprime values near 2^53 end at once (Euclid, not a search counting down).
        {"9007199254740991", "9007199254740990",
         "Your Input: \\frac{9007199254740991}{9007199254740990}\n"
         "Result: \\frac{9007199254740991}{9007199254740990} = "
         "\\frac{9007199254740991}{9007199254740990}\n"
         ": \\frac{9007199254740991}{9007199254740990} \\approx 1\n"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.numerator, row.denominator);
        // EXPECT rather than ASSERT, so one bad row does not hide the rows after it; value_or
        // keeps the message valid either way.
        EXPECT_FALSE(result.error)
            << row.numerator << " over " << row.denominator << ": " << result.error.value_or("");
        EXPECT_EQ(transcript(result), row.transcript)
            << row.numerator << " over " << row.denominator;
    }
}

TEST_F(ReduceFractionTest, RefusedInputsNameTheirField) {
    struct Row {
        std::optional<std::string> numerator;
        std::optional<std::string> denominator;
        std::string error;
        // The field at fault, where the calculation fails as a whole, the side of the resulting
        // fraction that grew too large.
        std::int64_t tag;
    };
    const std::int64_t num = kNumeratorTag;
    const std::int64_t den = kDenominatorTag;
    // A readable text has digits, at most one point per number, one leading minus and one slash;
    // exponents, hex, blanks and constants are refused, so "1e400" is unreadable rather than too
    // big. A slash with one side empty is incomplete, a lone slash unreadable. In the cross
    // products 2^32 · 2^32 = 2^64 passes 2^63, on the side the tag names. 900719925474099.3
    // expands by 10 to 9007199254740993, which is 2^53 + 1, and no double holds that.
    const std::vector<Row> rows{
        {"", "", "notEnoughInputValues", num},
        {std::nullopt, "3", "notEnoughInputValues", num},
        {"3", "", "notEnoughInputValues", den},
        {"6", "0", "inputZeroInDenominator", den},
        {"6", "-0", "inputZeroInDenominator", den},
        {"1/0", "2", "inputZeroInDenominator", num},
        {"1/2", "3/0", "inputZeroInDenominator", den},
        {"1/2/3", "2", "inputParameterError", num},
        {"2", "1/2/3", "inputParameterError", den},
        {"1.2.3", "2", "inputParameterError", num},
        {"-", "2", "inputParameterError", num},
        {"/", "2", "inputParameterError", num},
        {"--5", "2", "inputParameterError", num},
        {"inf", "2", "inputParameterError", num},
        {"nan", "2", "inputParameterError", num},
        {"1e5", "2", "inputParameterError", num},
        {"0x10", "2", "inputParameterError", num},
        {" 5", "2", "inputParameterError", num},
        {"2", "π", "inputParameterError", den},
        {"3/", "4", "fractionIncomplete", num},
        {"4", "/3", "fractionIncomplete", den},
        {"0.12345678901", "1", "tooLongDivisonDigits", num},
        {"1", "2.12345678901", "tooLongDivisonDigits", den},
        {"1/0.12345678901", "1", "tooLongDivisonDigits", num},
        // 2^63 and beyond, on either side, and as a cross product of a double fraction.
        {"9223372036854775808", "3", "valuesToBig", num},
        {"-9223372036854775808", "3", "valuesToBig", num},
        {"3", "1e400", "inputParameterError", den},
        {"3", "99999999999999999999", "valuesToBig", den},
        {"0.5", "999999999999999999", "valuesToBig", den},
        {"4294967296/1", "1/4294967296", "valuesToBig", num},
        {"1/4294967296", "4294967296/1", "valuesToBig", den},
        // Beyond 2^53 a typed whole number the double cannot hold is refused, never rounded to
        // its neighbour (9007199254740993 would show as ...992).
        {"9007199254740993", "9007199254740991", "valuesToBig", num},
        {"4", "9007199254740993/3", "valuesToBig", den},
        // Digits a double loses: a typed decimal of 17 digits, an expansion and a cross
        // product beyond 2^53 that the doubles would round.
        {"1234567.1234567891", "3", "valuesToBig", num},
        {"900719925474099.3", "7", "valuesToBig", num},
        {"9007199254740991/3", "2/3", "valuesToBig", num},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.numerator, row.denominator);
        // "(none)" tells an absent text from an empty one in the failure message.
        const auto name =
            row.numerator.value_or("(none)") + " over " + row.denominator.value_or("(none)");
        EXPECT_EQ(result.error.value_or(""), row.error) << name;
        EXPECT_EQ(result.errorTag.value_or(0), row.tag) << name;
        EXPECT_TRUE(result.solutionSteps.empty()) << name;
        EXPECT_FALSE(result.fractionA) << name;
    }
}

TEST_F(ReduceFractionTest, WholeNumbersBeyondTwoToThe53ThatDoublesHoldStayExact) {
    // 2^53 + 2 and 2^60 are doubles: they are reduced as typed.
    const auto result = calculate("9007199254740994", "1152921504606846976");
    // The numerator halves to the odd 4503599627370497 and the denominator is a power of two, so 2
    // is the largest common divisor. The quotient is 1/128 plus about 2 · 10^-18, hence \approx
    // before 0.0078125.
    ASSERT_FALSE(result.error) << *result.error;
    EXPECT_EQ(result.fractionA->z, 9007199254740994.0);
    EXPECT_EQ(result.fractionB->z, 1152921504606846976.0);
    // Written with all their digits, not the double's shortest ones (...847000).
    EXPECT_EQ(result.solutionSteps.back().at("latexString"),
              "\\frac{4503599627370497}{576460752303423488} \\approx 0.0078125");
}

TEST_F(ReduceFractionTest, KeepsTheInputsAsRead) {
    const auto result = calculate("1/2", "3");
    ASSERT_TRUE(result.fractionA && result.fractionB);
    // A plain number is read as itself over 1.
    EXPECT_EQ(*result.fractionA, (Fraction{1.0, 2.0}));
    EXPECT_EQ(*result.fractionB, (Fraction{3.0, 1.0}));
    const auto plain = calculate("0.5", "1.25");
    // The decimals stay as typed: the expansion to 50/125 belongs to the steps and does not reach
    // the kept inputs.
    EXPECT_EQ(*plain.fractionA, (Fraction{0.5, 1.0}));
    EXPECT_EQ(*plain.fractionB, (Fraction{1.25, 1.0}));
}

// The number texts are en_US whatever the user's locale: the expansion reads them back.
TEST_F(ReduceFractionTest, NumbersIgnoreTheUserLocale) {
    // German number texts use a decimal comma, which the reader refuses, so a locale leaking into
    // the steps would show up here.
    platform::setNumberLocale("de_DE");
    const auto result = calculate("0.5", "1.25");
    // Put back before the check, so that the German locale does not reach later cases.
    platform::setNumberLocale("");
    // Index 0 is the "Your Input" step, index 1 the expansion.
    EXPECT_EQ(result.solutionSteps.at(1).at("latexString"),
              "\\frac{0.5 \\cdot 100}{1.25 \\cdot 100} = \\frac{50}{125}");
}

// Odd texts on either side: an error or a solution ending in "Result" or its decimal value,
// never a crash, an endless search or an out-of-range conversion.
TEST_F(ReduceFractionTest, AnyTypedTextGivesAnErrorOrASolution) {
    // Each text meets each other one and itself on both sides, 18 · 18 = 324 pairs. Several sit at
    // the edge of 64 bits: -9223372036854775807 is -(2^63 - 1), 4611686018427387904 is 2^62, and
    // 3037000500/3037000499 over itself has the cross product 9223372033963249500, just below
    // 2^63. Others are zeros with a minus, numbers lacking digits on one side of the point, a
    // decimal comma and non-Latin digits.
    const std::vector<std::string> texts{"-",
                                         ".",
                                         "/",
                                         "-0",
                                         "0.0000000001",
                                         "9007199254740993",
                                         "1/-0",
                                         "-.5",
                                         "5.",
                                         "-5/-0.5",
                                         "99999999999999999999",
                                         "3037000500/3037000499",
                                         "1e3",
                                         "1,5",
                                         "١٢",
                                         "0.1/0.0000000001",
                                         "-9223372036854775807",
                                         "4611686018427387904/2"};
    for (const auto& numerator : texts) {
        for (const auto& denominator : texts) {
            const auto result = calculate(numerator, denominator);
            // Two flags that must differ: an error without steps or steps without an error. Having
            // both or neither fails; which of the two a pair gives is left open.
            EXPECT_NE(result.error.has_value(), !result.solutionSteps.empty())
                << numerator << " over " << denominator;
        }
    }
}

} // namespace
} // namespace quarvel
