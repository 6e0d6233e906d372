/*
 * Feeds four typed texts, the terms of a/b = c/d with one left empty, through the
 * rule-of-proportion model and compares what comes out as text, number or error. The fixture's
 * calculate builds a new context and model for each call and flattens the model and its return
 * value into one plain result, so no row depends on the row before it. Tables of rows then check
 * whole step transcripts, the last step alone, error identifiers with the tags of the fields at
 * fault, and very large or small numbers. The summaries come from a static function and need no
 * calculation.
 */
#include "calculators/fractions/KivoRuleOfProportion.h"

#include "../CalculatorModelFixture.h"
#include "ProportionTestSupport.h"

#include <array>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

// Tags by position, for a, b, c and d. They differ from the positions 0 to 3, so an index reported
// in place of a tag would fail. The error table below repeats them as plain numbers and must
// change with them.
constexpr std::array<std::int64_t, 4> kTags{21, 22, 23, 24};

using RuleOfProportionResult = testsupport::ProportionResult;

class RuleOfProportionTest : public testsupport::CalculatorModelTest {
protected:
    // The model is still alive when proportionResultOf reads it, because the result is put
    // together from the model as well as from what calculate returned.
    static RuleOfProportionResult calculate(const std::array<std::string, 4>& texts) {
        CalculationContext context;
        KivoRuleOfProportion model(context);
        const auto result = model.calculate(texts[0], kTags[0], texts[1], kTags[1], texts[2],
                                            kTags[2], texts[3], kTags[3]);
        return testsupport::proportionResultOf(model, result);
    }
    // Gives an empty text for absent steps as well as for an empty list, so a calculation without
    // steps shows up as a mismatch and back() is never called on an empty list.
    static std::string lastLatex(const RuleOfProportionResult& result) {
        const auto steps = result.solutionSteps.value_or(SolutionSteps{});
        return steps.empty() ? std::string() : steps.back().at("latexString");
    }
};

// All rows are the proportion 3/4 = 6/8 with another term removed, so the answers must be 3, 4, 6
// and 8. A sought numerator needs one conversion, a = 6·4/8 = 3. A sought denominator is first
// multiplied up and then freed, b = 3·8/6 = 4, which adds a second conversion line with an empty
// title, hence the lines that begin with a colon.
TEST_F(RuleOfProportionTest, EachSoughtTermWithEveryStep) {
    struct Row {
        std::array<std::string, 4> texts;
        // Position of the empty text, counted from 0 for a to 3 for d.
        int missing;
        std::string transcript;
    };
    const std::vector<Row> rows{
        {{"", "4", "6", "8"},
         0,
         "Your Input: \\frac{ ? }{4} = \\frac{6}{8}\n"
         "Step 1    Convert: \\frac{a}{4} = \\frac{6}{8}\\quad| \\cdot4\n"
         "Step 2    Multiplication: a = \\frac{6\\cdot4}{8}\n"
         "Step 3    Division: a = \\frac{24}{8}\n"
         "Step 4    Result: a = 3\n"},
        {{"3", "", "6", "8"},
         1,
         "Your Input: \\frac{3}{ ? } = \\frac{6}{8}\n"
         "Step 1    Convert: \\frac{3}{b} = \\frac{6}{8}\\quad| \\cdot b\n"
         ": 3 = \\frac{6}{8}\\cdot b\\quad| \\cdot8 :6\n"
         "Step 2    Multiplication: \\frac{3\\cdot8}{6} = b\n"
         "Step 3    Division: \\frac{24}{6} = b\n"
         "Step 4    Result: b = 4\n"},
        {{"3", "4", "", "8"},
         2,
         "Your Input: \\frac{3}{4} = \\frac{ ? }{8}\n"
         "Step 1    Convert: \\frac{3}{4} = \\frac{c}{8}\\quad| \\cdot8\n"
         "Step 2    Multiplication: \\frac{3\\cdot8}{4} = c\n"
         "Step 3    Division: \\frac{24}{4} = c\n"
         "Step 4    Result: c = 6\n"},
        {{"3", "4", "6", ""},
         3,
         "Your Input: \\frac{3}{4} = \\frac{6}{ ? }\n"
         "Step 1    Convert: \\frac{3}{4} = \\frac{6}{d}\\quad| \\cdot d\n"
         ": \\frac{3}{4}\\cdot d = 6\\quad| \\cdot4 :3\n"
         "Step 2    Multiplication: d = \\frac{6\\cdot4}{3}\n"
         "Step 3    Division: d = \\frac{24}{3}\n"
         "Step 4    Result: d = 8\n"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts);
        // The error is dereferenced only when the assertion fails, which is when it holds a value.
        // The assertion also ends the test there, before the steps of a failed calculation are
        // compared.
        ASSERT_FALSE(result.error) << row.missing << ": " << *result.error;
        EXPECT_EQ(result.missingInput, row.missing);
        EXPECT_EQ(stepTranscript(result.solutionSteps, 0), row.transcript) << row.missing;
    }
}

// The sought term is the exact quotient of the division step.
TEST_F(RuleOfProportionTest, TheResultIsTheExactQuotient) {
    struct Row {
        const char* name;
        std::array<std::string, 4> texts;
        std::string result;
        // Numeric value of the sought term. A constant is multiplied in, so 2π is expected as
        // about 6.28, while for the letter x only the factor before it counts, 2/3.
        double value;
    };
    // With c sought the quotient is a·d/b: the first row gives (1/2)·4/3 = 2/3. The sign before
    // the number matters too: 1/10^15 is written with an equals sign, 1/(3·10^15) only as an
    // approximation.
    const std::vector<Row> rows{
        {"a fraction makes every term one",
         {"1/2", "3", "", "4"},
         "c = \\frac{2}{3} \\approx 0.6666666667",
         2.0 / 3.0},
        {"a constant is carried", {"π", "2", "", "4"}, "c = 2\\pi", 2.0 * 3.141592653589793},
        {"a constant below the line",
         {"1", "π", "", "1"},
         "c = \\frac{1}{\\pi} \\approx 0.3183098862",
         1.0 / 3.141592653589793},
        {"a letter has no decimal value", {"x", "3", "", "2/1"}, "c = \\frac{2}{3}  x", 2.0 / 3.0},
        {"a decimal quotient without fractions",
         {"", "3", "1", "7"},
         "a \\approx 0.4285714286",
         3.0 / 7.0},
        {"a negative term", {"-3", "4", "", "8"}, "c = -6", -6.0},
        // A value too small for ten places is no 0.
        {"a tiny exact quotient",
         {"1", "1000000000000000", "", "1"},
         "c = 1 \\cdot 10^{-15}",
         1e-15},
        {"a tiny rounded quotient",
         {"1", "3000000000000000", "", "1"},
         "c \\approx 3.33333 \\cdot 10^{-16}",
         1.0 / 3e15},
        {"a tiny fourth term", {"1000000000000000", "1", "1", ""}, "d = 1 \\cdot 10^{-15}", 1e-15},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts);
        ASSERT_FALSE(result.error) << row.name << ": " << *result.error;
        EXPECT_EQ(lastLatex(result), row.result) << row.name;
        // The order must be that of the positions in missingInput, which picks the sought term
        // from this array. An index out of range, a negative one included, makes at() throw.
        const std::array<std::optional<Digit>, 4> terms{result.a, result.b, result.c, result.d};
        const auto& sought = terms.at(static_cast<std::size_t>(result.missingInput));
        ASSERT_TRUE(sought && sought->value()) << row.name;
        // The tolerance is absolute, so for the rows near 1e-15 it is the text comparison above
        // that tells the value from 0.
        EXPECT_NEAR(*sought->value(), row.value, 1e-12) << row.name;
    }
}

TEST_F(RuleOfProportionTest, InputErrorsNameTheirFields) {
    struct Row {
        std::array<std::string, 4> texts;
        std::string error;
        std::vector<std::int64_t> tags;
    };
    // Tags are expected in field order, and several fields at fault are named together. In the
    // last group the zero is a given numerator: 0/b = 6/8 gives b = 0·8/6 = 0, 3/b = 0/8 would
    // need 3·8/0, and 0/4 = 0/d would need 0·4/0, which blames both a and c.
    const std::vector<Row> rows{
        {{"3", "", "", "8"}, "notEnoughInputValues", {22, 23}},
        {{"", "", "", ""}, "notEnoughInputValues", {21, 22, 23, 24}},
        {{"3/", "4", "", "8"}, "fractionIncomplete", {21}},
        {{"1/0", "4", "", "8"}, "inputZeroInDenominator", {21}},
        // A given denominator of 0.
        {{"3", "0", "", "8"}, "inputZeroInDenominator", {22}},
        {{"", "4", "6", "0"}, "inputZeroInDenominator", {24}},
        {{"3", "0", "6", "0/5"}, "inputZeroInDenominator", {22, 24}},
        // A sought denominator would be 0, or is divided by 0.
        {{"0", "", "6", "8"}, "inputZeroInDenominator", {21}},
        {{"3", "", "0", "8"}, "inputZeroInDenominator", {23}},
        {{"0", "4", "0", ""}, "inputZeroInDenominator", {21, 23}},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts);
        const auto name =
            row.texts[0] + "|" + row.texts[1] + "|" + row.texts[2] + "|" + row.texts[3];
        EXPECT_EQ(result.error.value_or(""), row.error) << name;
        EXPECT_EQ(result.errorTags, row.tags) << name;
        EXPECT_FALSE(result.solutionSteps) << name;
        EXPECT_FALSE(result.a) << name;
    }
}

// Here a = 0 only reaches a numerator, c = 0·8/4 = 0. The same a is refused in the table above
// when b is sought.
TEST_F(RuleOfProportionTest, ZeroIsFineWhereNothingIsDividedByIt) {
    const auto result = calculate({"0", "4", "", "8"});
    ASSERT_FALSE(result.error);
    EXPECT_EQ(lastLatex(result), "c = 0");
}

// Numbers beyond the double range or next to nothing still end in a result step.
TEST_F(RuleOfProportionTest, ExtremeNumbersEndNormally) {
    // Every digit of the double nearest 1e300: a typed number beyond 2^53 is kept exactly or
    // refused.
    char digits[400];
    // Prints 301 digits without an exponent, which fit the buffer together with the terminating
    // null.
    std::snprintf(digits, sizeof digits, "%.0f", 1e300);
    const std::string huge(digits);
    // The 1 stands at decimal place 301, so this is 1e-301.
    const std::string tiny = "0." + std::string(300, '0') + "1";
    // The results may be ordinary while the way there is not: in the first row a·d is 1e600,
    // beyond a double, yet c is 1e300. In the last row the product is 1e-602, which a double would
    // turn into 0. The third row has a result of 1e1202, itself out of range.
    const std::vector<std::array<std::string, 4>> rows{
        {huge, huge, "", huge},
        {tiny, huge, "", huge},
        {huge + "/" + tiny, tiny, "", huge},
        {tiny, tiny, "", tiny},
    };
    for (const auto& texts : rows) {
        const auto result = calculate(texts);
        ASSERT_FALSE(result.error) << texts[0] << ": " << *result.error;
        EXPECT_EQ(result.solutionSteps->back().at("title"), "Step 4    Result") << texts[0];
    }
}

TEST_F(RuleOfProportionTest, Summaries) {
    struct Row {
        std::array<std::string, 4> texts;
        int missing;
        const char* summary;
    };
    // The sought place shows its letter instead of a number. In the last row a single incomplete
    // text, 3/, turns every given place into a question mark, the valid 4 and 8 included, while c
    // stays.
    const std::vector<Row> rows{
        {{"", "4", "6", "8"}, 0, "\\frac{a}{4} = \\frac{6}{8}"},
        {{"3", "", "6", "8"}, 1, "\\frac{3}{b} = \\frac{6}{8}"},
        {{"3", "4", "", "8"}, 2, "\\frac{3}{4} = \\frac{c}{8}"},
        {{"3", "4", "6", ""}, 3, "\\frac{3}{4} = \\frac{6}{d}"},
        {{"1/2", "3", "", "-4"}, 2, "\\frac{\\frac{1}{2}}{3} = \\frac{c}{-4}"},
        {{"3/", "4", "", "8"}, 2, "\\frac{?}{?} = \\frac{c}{?}"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(KivoRuleOfProportion::summaryLatex(row.texts, row.missing), row.summary);
    }
}

} // namespace
} // namespace quarvel
