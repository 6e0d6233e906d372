/*
 * Puts the calculator for two fractions a/b and c/d, joined by one of four operators, through
 * typed texts and checks the written solution or the refusal. The fixture's calculate copies the
 * outcome into a small struct, which transcript and lastLatex turn into text for the comparisons.
 * The first tests compare whole solutions or result steps, the ones on long decimals look for
 * fragments that must or must not occur. The rest cover refused inputs with the tags of their
 * fields, the one-line summary and the operator read back from it, and odd texts in every field.
 */
#include "calculators/fractions/KivoSimpleFractionCalculator.h"

#include "../CalculatorModelFixture.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// Distinct for each field, so that the tags of an error show exactly which of a, b, c and d were
// refused.
constexpr std::int64_t kTagA = 11;
constexpr std::int64_t kTagB = 12;
constexpr std::int64_t kTagC = 13;
constexpr std::int64_t kTagD = 14;

// What one calculation gave, as the cases read it: the failure's identifier and the tags of its
// fields, or the steps.
struct SimpleFractionResult {
    // The calculate below sets either this or steps, never both; errorTags stays empty when there
    // are steps.
    std::optional<std::string> error;
    std::vector<std::int64_t> errorTags;
    std::optional<SolutionSteps> steps;
};

class SimpleFractionTest : public testsupport::CalculatorModelTest {
protected:
    // Pairs each text with the tag of its field. The calculator is a temporary that ends with the
    // call, so what the tests see comes from the returned value alone, while the context lives
    // until the function returns.
    static SimpleFractionResult calculate(const std::array<std::string, 4>& texts,
                                          OperatorType op) {
        CalculationContext context;
        const auto solved = KivoSimpleFractionCalculator(context).calculate(
            {texts[0], kTagA}, {texts[1], kTagB}, {texts[2], kTagC}, {texts[3], kTagD}, op);
        SimpleFractionResult result;
        if (!solved) {
            // Copied into a string of its own, because solved ends with this function and the
            // result does not.
            result.error = std::string(solved.error().identifier());
            result.errorTags = solved.error().tags();
        } else {
            result.steps = solved->steps;
        }
        return result;
    }

    // "title: latex" per step, one a line.
    static std::string transcript(const SimpleFractionResult& result) {
        return stepTranscript(result.steps, 0);
    }

    // Without steps this is an empty text, so a refused calculation fails the comparison instead
    // of reading the end of an empty list.
    static std::string lastLatex(const SimpleFractionResult& result) {
        const auto steps = result.steps.value_or(SolutionSteps{});
        return steps.empty() ? std::string() : steps.back().at("latexString");
    }
};

TEST_F(SimpleFractionTest, WholeSolutions) {
    struct Row {
        const char* name;
        std::array<std::string, 4> texts;
        OperatorType op;
        std::string transcript;
    };
    // The denominators are multiplied, 5·7 = 35, and each numerator by the other denominator, 1·7
    // = 7 and 4·5 = 20, which gives 27/35. As 27 and 35 share no factor, no cancelling step
    // follows. The comparison is exact, so the double spaces in the expected text count.
    const std::vector<Row> rows{
        {"sum of two fractions",
         {"1", "5", "4", "7"},
         OperatorType::add,
         "Your Input: \\frac{1}{5} + \\frac{4}{7} = ?\n"
         "Step 1    Bring to a common denominator: \\frac{1 \\cdot 7}{5  \\cdot 7} + \\frac{4 "
         "\\cdot 5}{7  \\cdot 5} = \\frac{7}{35  } + \\frac{20}{35}\n"
         "Step 2    Addition: \\frac{7}{35} + \\frac{20}{35} = \\frac{27}{35}\n"
         "Result: \\frac{1}{5} + \\frac{4}{7} = \\frac{27}{35} \\approx 0.7714285714\n"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts, row.op);
        EXPECT_FALSE(result.error) << row.name << ": " << result.error.value_or("");
        EXPECT_EQ(transcript(result), row.transcript) << row.name;
    }
}

// The result step of further tasks; each row one fault it catches.
TEST_F(SimpleFractionTest, ResultSteps) {
    struct Row {
        const char* name;
        std::array<std::string, 4> texts;
        OperatorType op;
        std::string result;
    };
    // Some rows traced: (6/1) : (4/1) is 6·1/(1·4) = 1.5 and stays a decimal over 1, π/2 + π/3 is
    // 3π/6 + 2π/6 = 5π/6, and 1/-2 + 1/4 is -1/4 with the sign moved before the fraction. Terms in
    // x get no decimal value, and x/2 and 1/3 cannot be collected, so they remain a sum or a
    // difference.
    const std::vector<Row> rows{
        {"a whole result keeps its .0",
         {"1", "2", "1", "2"},
         OperatorType::add,
         "\\frac{1}{2} + \\frac{1}{2} = \\frac{1}{1} = 1"},
        {"decimal quotients without fractions",
         {"6", "1", "4", "1"},
         OperatorType::divide,
         "\\frac{6}{1} : \\frac{4}{1} = \\frac{1.5}{1} = 1.5"},
        {"a constant stays in its pair",
         {"π", "2", "1", "3"},
         OperatorType::multiply,
         "\\frac{\\pi}{2} \\cdot \\frac{1}{3} = \\frac{\\pi}{6} \\approx 0.5235987756"},
        {"like constants are collected",
         {"π", "2", "π", "3"},
         OperatorType::add,
         "\\frac{\\pi}{2} + \\frac{\\pi}{3} = \\frac{5\\pi}{6} \\approx 2.617993878"},
        {"unlike terms stay a sum",
         {"x", "2", "1", "3"},
         OperatorType::add,
         "\\frac{ x}{2} + \\frac{1}{3} = \\frac{1}{2}  x + \\frac{1}{3}"},
        {"unlike terms stay a difference",
         {"x", "2", "1", "3"},
         OperatorType::subtract,
         "\\frac{ x}{2} - \\frac{1}{3} = \\frac{1}{2}  x - \\frac{1}{3}"},
        {"a letter has no decimal value",
         {"x", "2", "1", "3"},
         OperatorType::multiply,
         "\\frac{ x}{2} \\cdot \\frac{1}{3} = \\frac{1}{6}  x"},
        {"a negative denominator",
         {"1", "-2", "1", "4"},
         OperatorType::add,
         "\\frac{1}{-2} + \\frac{1}{4} = -\\frac{1}{4} = -0.25"},
        {"zero numerator of the divisor is fine for the other operators",
         {"1", "2", "0", "3"},
         OperatorType::multiply,
         "\\frac{1}{2} \\cdot \\frac{0}{3} = 0 = 0"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts, row.op);
        EXPECT_FALSE(result.error) << row.name << ": " << result.error.value_or("");
        // The whole transcript goes into the message, since a wrong last step usually starts in an
        // earlier one.
        EXPECT_EQ(lastLatex(result), row.result) << row.name << "\n" << transcript(result);
        EXPECT_EQ(result.steps.value_or(SolutionSteps{}).back().at("title"), "Result") << row.name;
    }
}

TEST_F(SimpleFractionTest, DecimalOrFractionInAPairIsDividedFirst) {
    // The decimal becomes a fraction before any numbered step: 0.5 = 5/10, cancelled by 5 to 1/2.
    // Step 1 then divides it by its denominator 1, and only after that are the two fractions
    // added. The common denominator is the product 2·4 = 8, not the smallest one, so 4/8 + 2/8 =
    // 6/8 still has to be cancelled by 2 to 3/4. The result step goes back to the typed 0.5 on its
    // left side.
    const auto result = calculate({"0.5", "1", "1", "4"}, OperatorType::add);
    EXPECT_EQ(transcript(result),
              "Your Input: \\frac{0.5}{1} + \\frac{1}{4} = ?\n"
              "Expand: 0.5 = \\frac{0.5 \\cdot 10}{1 \\cdot 10} = \\frac{5}{10}\n"
              "Cancel: \\frac{5}{10}= \\frac{5 : 5}{10 : 5} =  \\frac{1}{2}\n"
              "Modified Input: \\frac{\\frac{1}{2}}{1} + \\frac{1}{4} = ?\n"
              "Step 1    Division: \\frac{\\frac{1}{2}}{1} = \\frac{1 : 1}{2 : 1} = \\frac{1}{2}\n"
              "Step 2    Modified Input: \\frac{1}{2}+\\frac{1}{4} = ?\n"
              "Step 3    Bring to a common denominator: \\frac{1 \\cdot 4}{2  \\cdot 4} + "
              "\\frac{1 \\cdot 2}{4  \\cdot 2} = \\frac{4}{8  } + \\frac{2}{8}\n"
              "Step 4    Addition: \\frac{4}{8} + \\frac{2}{8} = \\frac{6}{8}\n"
              "Step 5    Cancel: \\frac{6 : 2}{8 : 2} =  \\frac{3}{4}\n"
              "Result: \\frac{0.5}{1} + \\frac{1}{4} = \\frac{3}{4} = 0.75\n");
    // A typed fraction in field a is divided by b.
    const auto fraction = calculate({"3/4", "2", "1", "1"}, OperatorType::multiply);
    // (3/4)/2 = 3/(4·2) = 3/8, which multiplying by 1/1 leaves as it is. The left side keeps the
    // nested fraction as typed.
    EXPECT_EQ(lastLatex(fraction),
              "\\frac{\\frac{3}{4}}{2} \\cdot \\frac{1}{1} = \\frac{3}{8} = 0.375")
        << transcript(fraction);
}

// A typed decimal of more digits than its double holds is neither expanded from the double's
// digits nor written rounded where its pair is divided; the quotient worked out is rounded.
TEST_F(SimpleFractionTest, LongTypedDecimalsStandAsTyped) {
    // The 1/3 in field a makes the pair a division, and the 19 digits in b are more than a double
    // can carry. The quotient is 1/(3·b), with b written out in full and only an approximate sign
    // before the number.
    const auto result = calculate({"1/3", "0.1234567890123456789", "1", "1"}, OperatorType::add);
    const auto steps = transcript(result);
    EXPECT_NE(steps.find("Division: \\frac{\\frac{1}{3}}{0.1234567890123456789} = \\frac{1 : "
                         "0.1234567890123456789}{3 : 1} = \\frac{1  \\cdot 1}{3  \\cdot "
                         "0.1234567890123456789} \\approx"),
              std::string::npos)
        << steps;
    // Unlike 0.5 above, which is expanded with 10 to 5/10, this decimal must not become a
    // fraction.
    EXPECT_EQ(steps.find("Expand"), std::string::npos) << steps;
}

// A typed value stands as typed in the arithmetic and the modified input, and what is worked out
// from a double that lost some of its digits is rounded: 1.00000000000000000001 + 1 is no 2.
TEST_F(SimpleFractionTest, TypedValuesStandAsTypedInTheArithmetic) {
    struct Row {
        std::array<std::string, 4> texts;
        OperatorType op;
        // A fragment that the transcript must contain; notShown is one that it must not, such as
        // an equals sign before a rounded value or a typed number with digits missing.
        std::string shown;
        std::string notShown;
    };
    const std::string t19 = "0.1234567890123456789";
    // The nearest double is exactly 1, as doubles just above 1 lie about 2.2e-16 apart and the
    // last digit here is worth 1e-20. Worked out from doubles alone, 1 minus this number would be
    // written as equal to 0.
    const std::string one = "1.00000000000000000001";
    // In the rows with 9876543.123456789 the forbidden fragment is the same number at 15
    // significant digits, one fewer than typed. The 1/2 or 0.5 in field c of the last two rows
    // forces a modified input, where the untouched field a must still stand as typed.
    const std::vector<Row> rows{
        {{t19, "1", "1", "1"}, OperatorType::add, "{" + t19 + "} + {1} \\approx", "{0.123456789}"},
        {{one, "1", "1", "1"}, OperatorType::add, "{" + one + "} + {1} \\approx {2}", "= {2}"},
        {{"1", "1", one, "1"}, OperatorType::subtract, "{1} - {" + one + "} \\approx", "= {0}"},
        {{one, "1", "1", "2"},
         OperatorType::multiply,
         "\\frac{" + one + "  \\cdot 1}{1  \\cdot 2} \\approx \\frac{1}{2}",
         "= \\frac{1}{2}"},
        {{"3", one, "1", "1"}, OperatorType::divide, "\\frac{3}{" + one + "} : ", "{1} = \\frac"},
        {{"3", one, "1", "1"},
         OperatorType::divide,
         "Division: \\frac{3}{" + one + "} : 1 \\approx 3",
         "Division: 3 :"},
        {{"9876543.123456789", "1", "1", "2"},
         OperatorType::add,
         "\\frac{9876543.123456789 \\cdot 2}{1  \\cdot 2}",
         "9876543.12345679 \\cdot"},
        {{one, "1", "1/2", "1"},
         OperatorType::add,
         "Modified Input: \\frac{" + one + "}{1}+",
         "Modified Input: \\frac{1}{1}"},
        {{"9876543.123456789", "1", "0.5", "1"},
         OperatorType::add,
         "Modified Input: \\frac{9876543.123456789}{1}",
         "9876543.12345679}{1} +"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts, row.op);
        const auto steps = transcript(result);
        EXPECT_NE(steps.find(row.shown), std::string::npos) << row.shown << "\n" << steps;
        EXPECT_EQ(steps.find(row.notShown), std::string::npos) << row.notShown << "\n" << steps;
    }
}

TEST_F(SimpleFractionTest, RefusedInputsNameTheirFields) {
    struct Row {
        const char* name;
        std::array<std::string, 4> texts;
        OperatorType op;
        std::string error;
        std::vector<std::int64_t> tags;
    };
    // A zero counts in any spelling: 0, 0.0, -0 and 0/5. For b and d it is refused under the
    // operators tried here, for c when dividing, because turning c/d over puts c below the line;
    // multiplying by 0/3 is accepted in the result steps above. Different faults in the text have
    // different identifiers: 3/ is incomplete, while 1/2/3 and 1.2.3 are parameter errors.
    const std::vector<Row> rows{
        {"every empty field",
         {"", "2", "", "4"},
         OperatorType::add,
         "notEnoughInputValues",
         {kTagA, kTagC}},
        {"incomplete fraction",
         {"1", "3/", "1", "4"},
         OperatorType::add,
         "fractionIncomplete",
         {kTagB}},
        {"two slashes",
         {"1", "2", "1/2/3", "4"},
         OperatorType::add,
         "inputParameterError",
         {kTagC}},
        {"not a number",
         {"1", "2", "1", "1.2.3"},
         OperatorType::add,
         "inputParameterError",
         {kTagD}},
        {"typed zero denominator",
         {"1", "2", "1", "3/0"},
         OperatorType::add,
         "inputZeroInDenominator",
         {kTagD}},
        {"b is zero", {"1", "0", "1", "4"}, OperatorType::add, "inputZeroInDenominator", {kTagB}},
        {"d is zero",
         {"1", "2", "1", "0.0"},
         OperatorType::multiply,
         "inputZeroInDenominator",
         {kTagD}},
        {"b as a zero fraction",
         {"1", "0/5", "1", "4"},
         OperatorType::add,
         "inputZeroInDenominator",
         {kTagB}},
        {"dividing by zero",
         {"1", "2", "0", "4"},
         OperatorType::divide,
         "inputZeroInDenominator",
         {kTagC}},
        {"all zeros at once",
         {"1", "0", "-0", "0"},
         OperatorType::divide,
         "inputZeroInDenominator",
         {kTagB, kTagC, kTagD}},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts, row.op);
        // An absent error is compared as an empty text, so a calculation that wrongly succeeds
        // fails here without dereferencing an empty optional.
        EXPECT_EQ(result.error.value_or(""), row.error) << row.name;
        // Compares number and order as well: the last row expects b, c and d in one error, not
        // just the first zero found.
        EXPECT_EQ(result.errorTags, row.tags) << row.name;
        EXPECT_FALSE(result.steps) << row.name;
    }
}

TEST_F(SimpleFractionTest, SummaryAndItsOperator) {
    EXPECT_EQ(KivoSimpleFractionCalculator::summaryLatex({"1", "5", "4", "7"}, OperatorType::add),
              "\\frac{1}{5} + \\frac{4}{7} = ?");
    EXPECT_EQ(
        KivoSimpleFractionCalculator::summaryLatex({"-3", "4", "1", "2"}, OperatorType::multiply),
        "\\frac{-3}{4} \\cdot \\frac{1}{2} = ?");
    // One text that cannot be shown, here with a zero denominator, replaces all four places by
    // question marks, but the operator is kept.
    EXPECT_EQ(
        KivoSimpleFractionCalculator::summaryLatex({"1/0", "5", "4", "7"}, OperatorType::divide),
        "\\frac{?}{?} : \\frac{?}{?} = ?");
    struct Row {
        const char* latex;
        std::optional<OperatorType> op;
    };
    // The operator is the sign between the two fractions. The minus in -3 must not be read as a
    // subtraction, nor may the braces of a nested fraction end the first one early. The closing
    // question mark is optional, and a text without a second fraction or with an unknown sign
    // between them gives no operator.
    const std::vector<Row> rows{
        {"\\frac{1}{5} + \\frac{4}{7} = ?", OperatorType::add},
        {"\\frac{1}{5} - \\frac{4}{7} = ?", OperatorType::subtract},
        {"\\frac{-3}{4} \\cdot \\frac{1}{2} = ?", OperatorType::multiply},
        {"\\frac{\\frac{1}{2}}{4} : \\frac{1}{2} = ?", OperatorType::divide},
        {"\\frac{1}{5} + \\frac{4}{7}", OperatorType::add},
        {"", std::nullopt},
        {"\\frac{1}{5}", std::nullopt},
        {"\\frac{1}{5} ? \\frac{4}{7}", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(KivoSimpleFractionCalculator::operatorFromSummary(row.latex), row.op)
            << row.latex;
    }
}

// Odd texts in every field and with every operator: an error or a solution, never a crash or
// undefined behaviour (the sanitizer build runs this).
TEST_F(SimpleFractionTest, AnyTypedTextGivesAnErrorOrASolution) {
    // Twenty texts in four fields with four operators make 320 calculations. Among them are
    // numbers at the edges of the types: -9223372036854775808 is the smallest 64-bit integer,
    // whose negation does not fit, the row of nines is beyond that range, and 1e308 is close to
    // the largest double.
    const std::vector<std::string> texts{"",
                                         "-",
                                         ".",
                                         "/",
                                         "π",
                                         "e",
                                         "x",
                                         "-x",
                                         "ππ",
                                         "xπ",
                                         "2eπ",
                                         "(3)",
                                         "1/-0",
                                         "0.0000000001",
                                         "99999999999999999999999",
                                         "1e308",
                                         "-9223372036854775808",
                                         "1/3/",
                                         "π/x",
                                         "0.5/0.25"};
    for (const auto& text : texts) {
        // The raw value is converted and dereferenced without a check, so the loop may only run
        // over values that stand for an operator.
        for (int op = 0; op < 4; ++op) {
            for (int field = 0; field < 4; ++field) {
                // Set anew for each calculation, so just one field is odd. The others are valid
                // and not 0, which leaves the odd text as the only possible cause of an error.
                std::array<std::string, 4> fields{"3", "4", "5", "6"};
                fields[static_cast<std::size_t>(field)] = text;
                const auto result = calculate(fields, *operatorTypeFromRawValue(op));
                // Two flags that differ mean exactly one of them is set: having both an error and
                // steps fails, and so does having neither.
                EXPECT_NE(result.error.has_value(), result.steps.has_value())
                    << text << " in field " << field << " with operator " << op;
            }
        }
    }
}

} // namespace
} // namespace quarvel
