/*
 * Checks how KivoBinomialFormula turns two texts and a formula index into solution steps, from
 * rejected input through normalised fractions to the result. The fixture's calculate runs a new
 * model on a new context and copies what the cases need into a plain result; errorOf, stepsOf and
 * titlesOf reduce that to strings the tables can compare. Two terms without letters lead to a
 * single result step, while a letter in either term leads to a quick and a full solution. The
 * digit tests call the fraction arithmetic directly, without the fixture.
 */
#include "calculators/quadratics/KivoBinomialFormula.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NumberText.h"
#include "tests/calculators/quadratics/QuadraticsTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace quarvel {
namespace {

constexpr std::int64_t aTag = 1;
constexpr std::int64_t bTag = 2;

// What one calculation gave, as the cases read it: the failure and the tag of its field, or the
// steps with the values the texts were read as.
struct BinomialFormulaResult {
    // Exactly one of error and steps is set, because calculate returns early on a failure.
    std::optional<InputError> error;
    std::optional<std::int64_t> errorTag;
    std::optional<SolutionSteps> steps;
    DigitPtr aHistory; // null on error
    DigitPtr bHistory;
    // Filled in on failure too, since calculate reads it before it looks at the error.
    bool withFraction = false;
};

class BinomialFormulaTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Strings::shared().setLanguage("en");
        platform::setNumberLocale("en_US");
    }
    // The number locale outlives a test, so the one chosen in SetUp must not stay behind for
    // whatever runs next.
    void TearDown() override { platform::setNumberLocale(""); }

    BinomialFormulaResult calculate(const std::string& a, const std::string& b,
                                    std::int64_t formula = 0) {
        // The context is a member so that a test can still look into its output after the local
        // model is gone. A new one for each call keeps steps of an earlier calculation out; the
        // assignment destroys the previous context.
        context = std::make_unique<CalculationContext>();
        KivoBinomialFormula model(*context);
        const auto solved = model.calculate(a, aTag, b, bTag, formula);
        BinomialFormulaResult result;
        result.withFraction = model.withFraction();
        if (!solved) {
            result.error = solved.error().error;
            result.errorTag = test::firstTag(solved.error());
            return result;
        }
        result.steps = solved->steps;
        result.aHistory = model.aHistory();
        result.bHistory = model.bHistory();
        return result;
    }

    // "identifier@tag", "identifier" without a tag, or "ok".
    std::string errorOf(const std::string& a, const std::string& b) {
        const auto result = calculate(a, b);
        if (!result.error) {
            return "ok";
        }
        // A failure that belongs to no single field, such as an empty term, has no tag and gives
        // the bare identifier.
        std::string text(rawValue(*result.error));
        if (result.errorTag) {
            text += "@" + std::to_string(*result.errorTag);
        }
        return text;
    }

    // Every step as "title: latex".
    std::vector<std::string> stepsOf(const std::string& a, const std::string& b,
                                     std::int64_t formula = 0) {
        const auto result = calculate(a, b, formula);
        if (!result.steps) {
            // A failure becomes one readable line, so a table that expects steps reports the
            // identifier instead of reading steps that are not there.
            return {"error " + std::string(rawValue(*result.error))};
        }
        return test::stepLines(*result.steps);
    }

    std::vector<std::string> titlesOf(const std::string& a, const std::string& b,
                                      std::int64_t formula) {
        std::vector<std::string> titles;
        for (const auto& line : stepsOf(a, b, formula)) {
            // Cuts at the first colon followed by a blank. A step with a number but no words, such
            // as "Step 6    : ...", therefore keeps its four trailing blanks, which the expected
            // lists have to repeat. A line without that separator is kept whole.
            titles.push_back(line.substr(0, line.find(": ")));
        }
        return titles;
    }

    std::unique_ptr<CalculationContext> context = std::make_unique<CalculationContext>();
};

TEST_F(BinomialFormulaTest, RejectsTextsInTheOrderOfTheChecks) {
    // These are 10^51 and 10^-51. The large one is rejected both alone and as a denominator; the
    // small one is rejected as part of a fraction but passes as a plain decimal.
    const std::string beyondRange = "1" + std::string(51, '0');
    const std::string belowRange = "0." + std::string(50, '0') + "1";
    struct Row {
        std::string a;
        std::string b;
        std::string expected;
    };
    // Empty terms are reported before the syntax of either text and carry no tag. A slash needs a
    // number on both sides. The letter rows depend on the field: x passes in a and y passes in b,
    // while x in b fails with tag 2.
    const Row rows[] = {
        {"", "3", "notEnoughInputValues"},
        {"2", "", "notEnoughInputValues"},
        {"1/2/3", "3", "inputParameterError@1"},
        {"/2", "3", "inputParameterError@1"},
        {"1/", "3", "inputParameterError@1"},
        {"1/2", "1//2", "inputParameterError@2"},
        {"1/2/3", "1//2", "inputParameterError@1"}, // a is checked first
        {"-", "3", "inputParameterError@1"},
        {".", "3", "inputParameterError@1"},
        {"x", "3", "ok"},
        {"-x", "y", "ok"},
        {"2", "x", "inputParameterError@2"},
        {"2/0", "3", "inputParameterError@1"},
        {"1e5", "3", "inputParameterError@1"},
        {"x/2", "3", "inputParameterError@1"},
        {"(3)", "3", "inputParameterError@1"}, // brackets go only with the letter
        {"(1/2)x", "(3/4)y", "ok"},
        {"\xC3\xA4", "3", "inputParameterError@1"},
        {"3", "5\xC3\xA4", "ok"}, // a letter of any script is a variable
        {beyondRange, "3", "inputParameterError@1"},
        {"1/" + beyondRange, "3", "inputParameterError@1"},
        {"3", "1/" + belowRange, "inputParameterError@2"},
        {"3", belowRange + "/2", "inputParameterError@2"}, // its denominator expands beyond
        {belowRange, "3", "ok"},                           // without "/" decimals stay
    };
    for (const auto& row : rows) {
        EXPECT_EQ(errorOf(row.a, row.b), row.expected) << row.a << " | " << row.b;
    }
}

TEST_F(BinomialFormulaTest, ErrorsCarryNoStepsAndTheFractionFlagSoFar) {
    // The fraction in a is read before b fails, so the flag is already set when the error comes
    // back.
    const auto result = calculate("1/2", "x");
    EXPECT_EQ(result.error, InputError::inputParameterError);
    EXPECT_EQ(result.errorTag, bTag);
    EXPECT_FALSE(result.steps);
    EXPECT_FALSE(result.aHistory);
    EXPECT_TRUE(result.withFraction);
    // The context must stay empty as well, not just the returned result.
    EXPECT_TRUE(context->output.solutionSteps.empty());
}

TEST_F(BinomialFormulaTest, NormalisesFractionsWithStepsOnlyForExpandAndCancel) {
    struct Row {
        std::string a;
        std::string b;
        std::vector<std::string> expected; // the steps after "Your Input", before the result
    };
    // Numbering starts at 3 because the formula and the input take the first two steps. 1.5/2 is
    // expanded by 10 to 15/20 and cancelled by 5 to 3/4. In 2/-4 the sign moves to the numerator
    // first, then 2 is cancelled. 4/4 becomes 1 with just a Modified Input step, and 2/3 with 1/2
    // needs no step at all.
    const Row rows[] = {
        {"1.5/2",
         "3",
         {"Step 3    Expand: a = \\frac{1.5 \\cdot 10}{2 \\cdot 10} = \\frac{15}{20} \\quad b = 3",
          "Step 4    Cancel: a = \\frac{15 : 5}{20 : 5} =  \\frac{3}{4} \\quad b = 3",
          "Step 5    Modified Input: a = \\frac{3}{4} \\quad b = 3"}},
        {"3",
         "2/-4",
         {"Step 3    Cancel: a = 3 \\quad b = \\frac{(-2) : 2}{4 : 2} =  "
          "\\left(-\\frac{1}{2}\\right)",
          "Step 4    Modified Input: a = 3 \\quad b = \\left(-\\frac{1}{2}\\right)"}},
        // -1 over 1 counts as resolved although it stays the same.
        {"-1", "1/2", {"Step 3    Modified Input: a = \\left(-1\\right) \\quad b = \\frac{1}{2}"}},
        {"0.1234567/2",
         "1",
         {"Step 3    Expand: a = \\frac{0.1234567 \\cdot 10000000}{2 \\cdot 10000000} = "
          "\\frac{1234567}{20000000} \\quad b = 1",
          "Step 4    Modified Input: a = \\frac{1234567}{20000000} \\quad b = 1"}},
        {"4/4", "1/2", {"Step 3    Modified Input: a = 1 \\quad b = \\frac{1}{2}"}},
        {"2/3", "1/2", {}},
        {"0.5", "3", {}}, // no "/": decimals stay
    };
    for (const auto& row : rows) {
        const auto steps = stepsOf(row.a, row.b);
        ASSERT_GE(steps.size(), 3u) << row.a;
        EXPECT_EQ(steps[0], "Step 1    Chosen Formula: (a + b)^2") << row.a;
        // Drops the formula and input steps in front and the result at the end. The size check
        // above has to come first, since with fewer than three steps this range would run
        // backwards.
        const std::vector<std::string> normalisation(steps.begin() + 2, steps.end() - 1);
        EXPECT_EQ(normalisation, row.expected) << row.a << " | " << row.b;
    }
}

TEST_F(BinomialFormulaTest, HistoryValuesFollowInPlaceChangesButNotTheCancel) {
    // The history holds 15/20 and -2/4, the state after expanding and after moving the sign,
    // although the steps go on to 3/4 and -1/2. Cancelling therefore must not write into the digit
    // that the history refers to.
    const auto result = calculate("1.5/2", "2/-4");
    ASSERT_TRUE(result.aHistory && result.bHistory);
    EXPECT_EQ(result.aHistory->z, 15.0); // expanded in place
    EXPECT_EQ(result.aHistory->n, 20.0);
    EXPECT_EQ(result.bHistory->z, -2.0); // the sign moved in place
    EXPECT_EQ(result.bHistory->n, 4.0);
}

TEST_F(BinomialFormulaTest, NumberPathWritesOneResult) {
    struct Row {
        std::string a;
        std::string b;
        std::int64_t formula;
        std::string expected;
    };
    // Sums of fractions are not cancelled. For 1/2 and 1/3 the square of the sum is 1/4 + 1/3 +
    // 1/9 over 4 · 3 · 9 = 108, which gives 75/108 rather than 25/36; with a minus it is 3/108.
    // The third formula needs just 1/4 - 1/9 = 5/36. Negative terms and negative results stand in
    // brackets.
    const Row rows[] = {
        {"2", "3", 0, "Result: (2 + 3)^2 = 25"},
        {"2", "3", 1, "Result: (2 - 3)^2 = 1"},
        {"2", "3", 2, "Result: (2 + 3) \\cdot (2 - 3) = \\left(-5\\right)"},
        {"5", "3", 2, "Result: (5 + 3) \\cdot (5 - 3) = 16"},
        {"2", "-3", 0, "Result: (2 + \\left(-3\\right))^2 = 1"},
        {"0.5", "1.5", 0, "Result: (0.5 + 1.5)^2 = 4"},
        {"1/2", "1/3", 0, "Result: (\\frac{1}{2} + \\frac{1}{3})^2 = \\frac{75}{108}"},
        {"1/2", "1/3", 1, "Result: (\\frac{1}{2} - \\frac{1}{3})^2 = \\frac{3}{108}"},
        {"1/2", "1/3", 2,
         "Result: (\\frac{1}{2} + \\frac{1}{3}) \\cdot (\\frac{1}{2} - "
         "\\frac{1}{3}) = \\frac{5}{36}"},
        {"7", "7", 2, "Result: (7 + 7) \\cdot (7 - 7) = 0"},
    };
    for (const auto& row : rows) {
        const auto steps = stepsOf(row.a, row.b, row.formula);
        // Formula, input and result: these inputs are already in lowest terms, so no normalisation
        // step comes between.
        ASSERT_EQ(steps.size(), 3u) << row.a << " | " << row.b;
        EXPECT_EQ(steps[2], row.expected) << row.a << " | " << row.b << " f" << row.formula;
    }
}

TEST_F(BinomialFormulaTest, VariablePathTitlesRunWithoutGaps) {
    // The numbers run on from the quick into the full solution, while the two bold headings and
    // the closing results take none.
    const std::vector<std::string> first = {"Step 1    Chosen Formula",
                                            "Step 2    Your Input",
                                            "Quick Solution#bold",
                                            "Step 3    Square",
                                            "Step 4    Multiplication",
                                            "Result",
                                            "Full Solution#bold",
                                            "Step 5    Insert",
                                            "Step 6    ",
                                            "Step 7    ",
                                            "Step 8    ",
                                            "Step 9    ",
                                            "Step 10    Addition",
                                            "Result"};
    // The third formula has no middle term to multiply out, so its quick solution ends in a
    // numbered Result at step 4. That keeps the full solution starting at step 5, as with the
    // other two formulas.
    const std::vector<std::string> third = {"Step 1    Chosen Formula",
                                            "Step 2    Your Input",
                                            "Quick Solution#bold",
                                            "Step 3    Square",
                                            "Step 4    Result",
                                            "Full Solution#bold",
                                            "Step 5    Insert",
                                            "Step 6    ",
                                            "Step 7    ",
                                            "Step 8    ",
                                            "Step 9    ",
                                            "Step 10    Addition",
                                            "Result"};
    EXPECT_EQ(titlesOf("x", "y", 0), first);
    EXPECT_EQ(titlesOf("x", "y", 1), first);
    EXPECT_EQ(titlesOf("x", "y", 2), third);
    EXPECT_EQ(titlesOf("3", "y", 0), first); // one letter is enough for this path
    // 6 over 12 cancels without a step of its own; a Modified Input step comes first.
    auto fractions = titlesOf("(2/3)x", "(3/4)y", 0);
    ASSERT_EQ(fractions.size(), first.size());
    EXPECT_EQ(fractions.back(), "Result");
    EXPECT_EQ(fractions[12], "Step 10    Addition");
}

// Letters are written as digitLatex writes them: a blank before, the power with one decimal.
TEST_F(BinomialFormulaTest, VariablePathStepsOfTheFirstFormula) {
    // Steps 6 to 9 multiply out one pair each, in the order x·x, x·y, y·x, y·y. There the colour
    // ff3333 marks the two factors in hand and 009900 the product just gained, while earlier
    // products stay uncoloured. Step 10 joins the two xy to 2 xy.
    const std::vector<std::string> expected = {
        "Step 1    Chosen Formula: (a + b)^2",
        "Step 2    Your Input: a =  x \\quad b =  y",
        "Quick Solution#bold: (a + b)^2 = a^2 + 2 \\cdot a \\cdot b + b^2",
        "Step 3    Square: ( x +  y)^2 = \\color{#ff3333}{\\left( x\\right)^2} + 2 \\cdot  x "
        "\\cdot  y + \\color{#ff3333}{\\left( y\\right)^2}",
        "Step 4    Multiplication: ( x +  y)^2 = \\color{#009900}{ x^{2.0}} + "
        "\\color{#ff3333}{2 \\cdot  x \\cdot  y} + \\color{#009900}{ y^{2.0}}",
        "Result: ( x +  y)^2 =  x^{2.0} + \\color{#009900}{2  xy} +  y^{2.0}",
        "Full Solution#bold: (a + b)^2 = (a + b) \\cdot (a + b)",
        "Step 5    Insert: ( x +  y)^2 = ( x +  y) \\cdot ( x +  y)",
        "Step 6    : (\\color{#ff3333}{ x} +  y) \\cdot (\\color{#ff3333}{ x} +  y) = "
        "\\color{#009900}{ x^{2.0}} ...",
        "Step 7    : (\\color{#ff3333}{ x} +  y) \\cdot ( x \\color{#ff3333}{+  y}) =  x^{2.0}+ "
        "\\color{#009900}{ xy} ...",
        "Step 8    : ( x \\color{#ff3333}{+  y}) \\cdot (\\color{#ff3333}{ x} +  y) =  x^{2.0}+  "
        "xy+ \\color{#009900}{ xy} ...",
        "Step 9    : ( x \\color{#ff3333}{+  y}) \\cdot ( x \\color{#ff3333}{+  y}) =  x^{2.0}+  "
        "xy+  xy\\color{#009900}{+  y^{2.0}}",
        "Step 10    Addition:  x^{2.0} \\color{#ff3333}{+  xy +  xy} +  y^{2.0} =  x^{2.0} "
        "\\color{#009900}{+ 2  xy} +  y^{2.0}",
        "Result: ( x +  y)^2 =  x^{2.0} + 2  xy +  y^{2.0}"};
    EXPECT_EQ(stepsOf("x", "y", 0), expected);
}

TEST_F(BinomialFormulaTest, VariablePathStepsOfTheThirdFormula) {
    // With a plain 3 in a, the square is worked out to 9 and the mixed products are - 3 y and + 3
    // y, which cancel each other in step 10.
    const auto steps = stepsOf("3", "y", 2);
    ASSERT_EQ(steps.size(), 13u);
    EXPECT_EQ(steps[2], "Quick Solution#bold: (a + b) \\cdot (a - b) = a^2 - b^2");
    EXPECT_EQ(steps[4], "Step 4    Result: (3 +  y) \\cdot (3 -  y) = 9 -  y^{2.0}");
    EXPECT_EQ(steps[5], "Full Solution#bold: (a + b) \\cdot (a - b)");
    EXPECT_EQ(steps[6], "Step 5    Insert: (3 +  y) \\cdot (3 -  y)");
    EXPECT_EQ(steps[10], "Step 9    : (3 \\color{#ff3333}{+  y}) \\cdot (3 \\color{#ff3333}{-  y}) "
                         "= 9- 3  y+ 3  y\\color{#009900}{-  y^{2.0}}");
    EXPECT_EQ(steps[11],
              "Step 10    Addition: 9 \\color{#ff3333}{- 3  y + 3  y} -  y^{2.0} = 9 -  y^{2.0}");
    EXPECT_EQ(steps[12], "Result: (3 +  y) \\cdot (3 -  y) = 9 -  y^{2.0}");
}

TEST_F(BinomialFormulaTest, FractionTermsAreCancelledProducts) {
    // a·b = 6/12 is cancelled to 1/2, so 2·a·b is 1 xy.
    const auto steps = stepsOf("(2/3)x", "(3/4)y", 0);
    // A factor of 1 is not written, so the middle term reads xy alone.
    EXPECT_EQ(steps.back(), "Result: (\\frac{2}{3}  x + \\frac{3}{4}  y)^2 = \\frac{4}{9}  x^{2.0} "
                            "+  xy + \\frac{9}{16}  y^{2.0}");
}

TEST_F(BinomialFormulaTest, FormulaLatexInLettersHasNoEmptyColour) {
    // Null digits give the formula in the letters a and b, without colour. The index picks the
    // formula, and 3, one past the last, gives the text ERROR. The flag adds the right-hand side.
    // With digits, the squares are coloured and a fraction is bracketed before it is squared.
    EXPECT_EQ(KivoBinomialFormula::formulaLatex(nullptr, nullptr, 0, false), "(a + b)^2");
    EXPECT_EQ(KivoBinomialFormula::formulaLatex(nullptr, nullptr, 1, true),
              "(a - b)^2 = a^2 - 2 \\cdot a \\cdot b + b^2");
    EXPECT_EQ(KivoBinomialFormula::formulaLatex(nullptr, nullptr, 2, true),
              "(a + b) \\cdot (a - b) = a^2 - b^2");
    EXPECT_EQ(KivoBinomialFormula::formulaLatex(nullptr, nullptr, 3, true), "ERROR");
    const Digit half(1.0, 2.0);
    const Digit three(3.0, 1.0);
    EXPECT_EQ(KivoBinomialFormula::formulaLatex(&half, &three, 2, true),
              "(\\frac{1}{2} + 3) \\cdot (\\frac{1}{2} - 3) = "
              "\\color{#ff3333}{\\left(\\frac{1}{2}\\right)^2} - \\color{#ff3333}{3^2}");
}

Digit term(double z, double n, std::string variable = {}, double power = 0.0) {
    Digit digit(z, n);
    digit.zVariable = std::move(variable);
    // A power of 0 stands for "not given" and becomes 1 when there is a letter. Without a letter
    // the power is 0 whatever was passed.
    digit.powerOfZVariable = digit.zVariable.empty() ? 0.0 : (power == 0.0 ? 1.0 : power);
    return digit;
}

// Writes numerator, denominator, letters and power, so term(1, 1, "x") reads "1/1 x^1" and a plain
// 6/12 reads "6/12 ^0". A digit without a numerator shows a question mark.
std::string describe(const Digit& digit) {
    return (digit.z ? platform::shortestPlain(*digit.z) : std::string("?")) + "/" +
           platform::shortestPlain(digit.n) + " " + digit.zVariable + "^" +
           platform::shortestPlain(digit.powerOfZVariable);
}

TEST(BinomialFormulaDigits, MultiplyAndAddAreExactAndNotCancelled) {
    CalculationContext context;
    KivoBinomialFormula model(context);
    struct Row {
        Digit first;
        Digit second;
        std::string product;
        std::string sum;
    };
    // Unequal denominators are multiplied: 2/3 + 3/4 = 8/12 + 9/12 = 17/12. Equal ones are kept,
    // so 1/4 + 3/4 is 4/4 and not 16/16. A result of zero gets the denominator 1. Multiplying x by
    // x adds the powers, and x by y joins the letters. Adding does not compare letters but keeps
    // those of the first digit, so 3 + y comes out as a plain 4; callers have to pass like terms.
    const Row rows[] = {
        {term(2, 3), term(3, 4), "6/12 ^0", "17/12 ^0"},
        {term(1, 4), term(3, 4), "3/16 ^0", "4/4 ^0"},
        {term(1, 1, "x"), term(1, 1, "x"), "1/1 x^2", "2/1 x^1"},
        {term(1, 1, "x"), term(-2, 1, "y"), "-2/1 xy^1", "-1/1 x^1"},
        {term(3, 1), term(1, 1, "y"), "3/1 y^1", "4/1 ^0"},
        {term(0, 5), term(3, 7), "0/1 ^0", "15/35 ^0"},
        {term(1, 2), term(-1, 2), "-1/4 ^0", "0/1 ^0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(describe(KivoBinomialFormula::multiplyDigits(row.first, row.second)), row.product)
            << describe(row.first) << " * " << describe(row.second);
        EXPECT_EQ(describe(model.addDigits(row.first, row.second)), row.sum)
            << describe(row.first) << " + " << describe(row.second);
    }
}

TEST(BinomialFormulaDigits, CancelsWholeNumbersUpToTwoToThe53) {
    CalculationContext context;
    KivoBinomialFormula model(context);
    struct Row {
        Digit digit;
        std::string expected; // "-" when nothing cancels
    };
    // 6/12 is divided by 6, and the sign stays in the numerator. The result is empty when nothing
    // can be divided out, as for 1/2 or 3/1. 2^53 itself is still cancelled, while 2^53 + 2 is
    // left alone although it is even, because above that limit a double no longer holds every
    // whole number.
    const Row rows[] = {
        {term(6, 12), "1/2 ^0"},
        {term(-2, 4), "-1/2 ^0"},
        {term(15, 20, "x"), "3/4 x^1"},
        {term(1, 2), "-"},
        {term(3, 1), "-"},
        {term(100003.0 * 100003.0, 100019.0 * 100019.0), "-"}, // coprime, found at once
        {term(9007199254740992.0, 2), "4503599627370496/1 ^0"},
        {term(9007199254740994.0, 2), "-"}, // beyond 2^53 values are rounded
        {term(1e300, 1e300), "-"},
    };
    for (const auto& row : rows) {
        const auto change = model.cancelFraction(row.digit);
        EXPECT_EQ(change ? describe(*change->digit) : "-", row.expected) << describe(row.digit);
    }
}

TEST_F(BinomialFormulaTest, ExtremeTermsStayFinite) {
    // 10^50 and 10^-50 lie one power of ten inside the values that the rejection table uses.
    // Squaring 10^50 gives 10^100, well within the range of a double, which ends near 10^308.
    const std::string large = "1" + std::string(50, '0');
    const std::string tiny = "0." + std::string(49, '0') + "1";
    for (const auto& [a, b] :
         std::vector<std::pair<std::string, std::string>>{{large + "x", "-" + large + "y"},
                                                          {"1/" + large, large + "/3"},
                                                          {"1/" + tiny, "0.12345678901234567/3"},
                                                          {"100003/100019", "100019/100003"}}) {
        // Each pair runs through all three formulas, since they combine the squares and the mixed
        // product differently.
        for (std::int64_t formula = 0; formula < 3; ++formula) {
            const auto steps = stepsOf(a, b, formula);
            ASSERT_FALSE(steps.empty());
            for (const auto& step : steps) {
                EXPECT_EQ(step.find("infty"), std::string::npos) << step;
                EXPECT_EQ(step.find("NaN"), std::string::npos) << step;
            }
        }
    }
}

} // namespace
} // namespace quarvel
