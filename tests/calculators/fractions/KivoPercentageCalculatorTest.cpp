/*
 * Checks the solver of the proportion part/whole = percentage/100, in which exactly one of the
 * three texts is left empty and is the quantity sought. The calculate helper runs a new model on a
 * new context and turns the outcome into a plain result that the cases compare with tables of
 * inputs: full step transcripts, exact values, refusals with their field tags, and summaries. Step
 * texts depend on the process-wide language, so a case that changes it has to set it back.
 */
#include "calculators/fractions/KivoPercentageCalculator.h"

#include "../CalculatorModelFixture.h"
#include "ProportionTestSupport.h"

#include <array>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

// Field tags in the order part, whole, percentage. They differ from the positions 0 to 2, so a
// position returned in place of a tag would show up.
constexpr std::array<std::int64_t, 3> kTags{31, 32, 33};

using PercentageCalculatorResult = testsupport::ProportionResult;

class PercentageCalculatorTest : public testsupport::CalculatorModelTest {
protected:
    static PercentageCalculatorResult calculate(const std::array<std::string, 3>& texts) {
        CalculationContext context;
        KivoPercentageCalculator model(context);
        const auto result =
            model.calculate(texts[0], kTags[0], texts[1], kTags[1], texts[2], kTags[2]);
        return testsupport::proportionResultOf(model, result);
    }
    // Labels a failed row; an empty text still shows, as in "1||44".
    static std::string name(const std::array<std::string, 3>& texts) {
        return texts[0] + "|" + texts[1] + "|" + texts[2];
    }
};

TEST_F(PercentageCalculatorTest, EachSoughtQuantityWithEveryStep) {
    struct Row {
        std::array<std::string, 3> texts;
        // Position of the empty text: 0 for the part, 1 for the whole, 2 for the percentage.
        int missing;
        std::string transcript;
    };
    // The sought values are 5 · 40 / 100 = 2, 1 · 100 / 44 ≈ 2.27, (1/2) · 100 / 3 = 50/3 and -6 ·
    // 100 / 40 = -15. A quotient is kept as a fraction beside its decimal in the third row, where
    // an input was itself a fraction, but not in the second.
    const std::vector<Row> rows{
        {{"", "40", "5"},
         0,
         "Your Input: \\frac{ ? }{40} = \\frac{5}{100\\%}\n"
         "Step 1    Convert: \\frac{\\text{Part}}{40} = \\frac{5}{100}\\quad| \\cdot40\n"
         "Step 2    Multiplication: \\text{Part} = \\frac{5\\cdot40}{100}\n"
         "Step 3    Division: \\text{Part} = \\frac{200}{100}\n"
         "Step 4    Result: \\text{Part} = 2\n"},
        {{"1", "", "44"},
         1,
         "Your Input: \\frac{1}{ ? } = \\frac{44}{100\\%}\n"
         "Step 1    Convert: \\frac{1}{\\text{Whole}} = \\frac{44}{100}\\quad| \\cdot "
         "\\text{Whole}\n"
         ": 1 = \\frac{44}{100}\\cdot \\text{Whole}\\quad| \\cdot100 :44\n"
         "Step 2    Multiplication: \\frac{1\\cdot100}{44} = \\text{Whole}\n"
         "Step 3    Division: \\frac{100}{44} = \\text{Whole}\n"
         "Step 4    Result: \\text{Whole} \\approx 2.2727272727\n"},
        {{"1/2", "3", ""},
         2,
         "Your Input: \\frac{\\frac{1}{2}}{3} = \\frac{ ? }{100\\%}\n"
         "Step 1    Convert: \\frac{\\frac{1}{2}}{3} = \\frac{\\text{Percentage}}{100}\\quad| "
         "\\cdot100\n"
         "Step 2    Multiplication: \\frac{\\frac{1}{2}\\cdot100}{3} = \\text{Percentage}\n"
         "Step 3    Division: \\frac{50}{3} = \\text{Percentage}\n"
         "Step 4    Result: \\text{Percentage} = \\frac{50}{3} \\approx 16.6666666667\n"},
        // No sign rule: a negative part gives a negative percentage.
        {{"-6", "40", ""},
         2,
         "Your Input: \\frac{-6}{40} = \\frac{ ? }{100\\%}\n"
         "Step 1    Convert: \\frac{-6}{40} = \\frac{\\text{Percentage}}{100}\\quad| \\cdot100\n"
         "Step 2    Multiplication: \\frac{-6\\cdot100}{40} = \\text{Percentage}\n"
         "Step 3    Division: \\frac{-600}{40} = \\text{Percentage}\n"
         "Step 4    Result: \\text{Percentage} = -15\n"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts);
        // The message may read *result.error because it is evaluated just when the assertion
        // fails, and then there is an error.
        ASSERT_FALSE(result.error) << name(row.texts) << ": " << *result.error;
        EXPECT_EQ(result.missingInput, row.missing) << name(row.texts);
        EXPECT_EQ(stepTranscript(result.solutionSteps, 0), row.transcript) << name(row.texts);
        ASSERT_TRUE(result.d);
        // The fourth member of the proportion is the fixed 100, whichever quantity is sought.
        EXPECT_EQ(result.d->z, 100.0);
    }
}

TEST_F(PercentageCalculatorTest, TheSoughtQuantityIsTheExactQuotient) {
    const auto result = calculate({"1/2", "3", ""});
    ASSERT_TRUE(result.c);
    // 1/2 · 100 = 50 stays over 3; a rounded 16.67 would lose the exact value.
    EXPECT_EQ(result.c->z, 50.0);
    EXPECT_EQ(result.c->n, 3.0);
    EXPECT_TRUE(result.withFraction);

    const auto constant = calculate({"π", "", "50"});
    // The whole is π · 100 / 50 = 2π. Both optionals are checked before the value is read, and the
    // comparison allows for floating-point error.
    ASSERT_TRUE(constant.b && constant.b->value());
    EXPECT_NEAR(*constant.b->value(), 2 * 3.141592653589793, 1e-12);
}

TEST_F(PercentageCalculatorTest, InputErrorsNameTheirFields) {
    struct Row {
        std::array<std::string, 3> texts;
        std::string error;
        std::vector<std::int64_t> tags;
    };
    // One empty text is the question; with more, the tags name each empty field. A zero counts as
    // an error just where the solution would divide by it.
    const std::vector<Row> rows{
        {{"1", "", ""}, "notEnoughInputValues", {32, 33}},
        {{"", "", ""}, "notEnoughInputValues", {31, 32, 33}},
        {{"1/0", "", "44"}, "inputZeroInDenominator", {31}},
        // The sought percentage is divided by the whole, the sought whole by the percentage.
        {{"1", "0", ""}, "inputZeroInDenominator", {32}},
        {{"1", "", "0"}, "inputZeroInDenominator", {33}},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts);
        // An unexpected success reads as an empty name here, so the row fails with its label and
        // the loop goes on.
        EXPECT_EQ(result.error.value_or(""), row.error) << name(row.texts);
        EXPECT_EQ(result.errorTags, row.tags) << name(row.texts);
        EXPECT_FALSE(result.solutionSteps) << name(row.texts);
        EXPECT_FALSE(result.a) << name(row.texts);
    }
    // Nothing is divided by a whole of 0 when the part is sought.
    EXPECT_FALSE(calculate({"", "0", "5"}).error);
}

TEST_F(PercentageCalculatorTest, Summaries) {
    struct Row {
        std::array<std::string, 3> texts;
        int missing;
        const char* summary;
    };
    // The last row asks for position 5, outside 0 to 2, and gets an empty summary even though its
    // three texts are filled.
    const std::vector<Row> rows{
        {{"", "40", "5"}, 0, "\\frac{?}{40} = \\frac{5}{100\\%}"},
        {{"1", "", "44"}, 1, "\\frac{1}{?} = \\frac{44}{100\\%}"},
        {{"1/2", "3", ""}, 2, "\\frac{\\frac{1}{2}}{3} = \\frac{?}{100\\%}"},
        {{"1", "2", "3"}, 5, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(KivoPercentageCalculator::summaryLatex(row.texts, row.missing), row.summary);
    }
}

TEST_F(PercentageCalculatorTest, TheStepsNameTheQuantitiesInTheLanguage) {
    platform::Strings::shared().setLanguage("de");
    const auto result = calculate({"", "40", "5"});
    // The language goes back before the first assertion, since a failing ASSERT leaves the test at
    // once and later cases would run in German. The steps already hold their German texts by then.
    platform::Strings::shared().setLanguage("en");
    const auto steps = result.solutionSteps.value_or(SolutionSteps{});
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().at("latexString"), "\\text{Prozentwert} = 2");
}

} // namespace
} // namespace quarvel
