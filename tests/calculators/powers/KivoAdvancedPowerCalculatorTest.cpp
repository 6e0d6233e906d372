/*
 * Checks the calculator for powers with coefficients, from typed texts to the LaTeX of each
 * solution step. With the inputs a, b, c1, c2, x and y the modes are A: c1·x^a, B: c1·(x^a)^b, C:
 * (c1·x^a)^b, D: c1·x^a op c2·x^b and E: c1·x^a op c2·y^b. The calculate function runs a mode on a
 * context of its own; transcript turns the steps into one text, which expectRows compares with the
 * table. Other tests call the evaluators directly or check that a refused input names its field
 * and leaves no steps.
 */
#include "calculators/powers/KivoAdvancedPowerCalculator.h"

#include "../CalculatorModelFixture.h"
#include "ModelRun.h"
#include "core/NumberRule.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// The refusals by their case names.
using enum InputError;

using Calculator = KivoAdvancedPowerCalculator;
using Op = OperatorType;

// The texts of one calculation; empty texts are the empty fields.
struct Texts {
    // The order is that of the calculator's arguments, and the tables fill it by position: both
    // exponents, then both coefficients, then both bases. {"3", "", "2", "", "4", ""} is therefore
    // 2 · 4^3, not 3 · 2^4. An empty coefficient counts as 1 and an empty base as the letter x or
    // y.
    std::string a, b, c1, c2, x, y;
};

// Runs one calculation the way a screen would, passing each text together with the id of its
// field, so that a refusal can name the field. The ModelRun returned gives access to the steps,
// the error and the context.
testsupport::ModelRun calculate(std::int64_t mode, Op op, const Texts& texts) {
    // Mode A needs a alone; the other modes need b as well, and so does an unknown mode. The list
    // is what turns an empty b into a notEnoughInputValues refusal; coefficients and bases may
    // stay empty in all modes.
    const std::vector<std::string> required =
        mode == Calculator::modeA ? std::vector<std::string>{"aTextField"}
                                  : std::vector<std::string>{"aTextField", "bTextField"};
    return testsupport::ModelRun([&](CalculationContext& context) {
        return Calculator(context).calculate(
            texts.a, "aTextField", texts.b, "bTextField", texts.c1, "c1TextField", texts.c2,
            "c2TextField", texts.x, "xTextField", texts.y, "yTextField", mode, op, required);
    });
}

// A power beyond every double is refused on its exponent: no "\\infty" for a finite value,
// and a typed exponent that no double holds is not rounded.
TEST(AdvancedPowerCalculator, PowersBeyondDoublesAreTooBig) {
    // All three are exponents of the base 2. The first two are 10^20 and 10^20 - 1; a double
    // cannot hold the second and would round it to the first. 1500 is a plain number, but 2^1500
    // lies beyond the largest double, which is just under 2^1024. So the size of the exponent as
    // well as that of the result has to be caught.
    for (const auto& exponent : {"100000000000000000000", "99999999999999999999", "1500"}) {
        SCOPED_TRACE(exponent);
        const auto result = calculate(Calculator::modeA, Op::add, {exponent, "", "1", "", "2", ""});
        EXPECT_FALSE(result.solutionSteps());
        EXPECT_EQ(result.error(), valuesToBig);
        EXPECT_EQ(result.errorFieldIds().value_or(std::vector<std::string>{}),
                  std::vector<std::string>{"aTextField"});
    }
}

// "title: latex" per step after the input steps, one a line.
std::string transcript(const std::optional<SolutionSteps>& solution) {
    // A refused calculation has no solution; it becomes an empty list and then an empty text, so a
    // row that expects steps fails in the comparison and needs no check before.
    const auto steps = solution.value_or(SolutionSteps{});
    std::size_t first = 0;
    // Skips the input steps at the front alone. The loop ends at the first other title, and the
    // bounds check comes first, so a solution made of nothing but input steps gives an empty text.
    while (first < steps.size() && (steps[first].at("title") == "Your Input" ||
                                    steps[first].at("title") == "Modified Input")) {
        ++first;
    }
    std::string text;
    for (std::size_t index = first; index < steps.size(); ++index) {
        // A step with an empty title continues the one before and gives a line that starts with ":
        // ". This is why the tables hold pairs such as "Step 1    Convert: ..." followed by ":
        // ...": the second line shows the same expression after the change.
        text += steps[index].at("title") + ": " + steps[index].at("latexString") + "\n";
    }
    return text;
}

// One line of a mode table, filled by position. The name is used in failure messages only and must
// tell the rows of a table apart.
struct Row {
    const char* name;
    std::int64_t mode;
    Op op;
    Texts texts;
    // The whole text is compared, including step numbers, colours and blanks. A letter is written
    // with a blank before it, which is why " \\cdot  x^{3}" has two blanks; tidying them in the
    // table breaks the comparison.
    std::string transcript;
};

// Runs the rows independently of one another: each gets a new calculation, and a failed row does
// not stop those after it.
void expectRows(const std::vector<Row>& rows) {
    for (const auto& row : rows) {
        const auto result = calculate(row.mode, row.op, row.texts);
        // The refusal is reported with its text first, since the transcript of a refused row is
        // empty and would not tell why.
        EXPECT_FALSE(result.error()) << row.name << ": " << result.errorText();
        EXPECT_EQ(transcript(result.solutionSteps()), row.transcript) << row.name;
    }
}

class AdvancedPowerCalculatorTest : public testsupport::CalculatorModelTest {
protected:
    // Builds a number as numerator and denominator: number(-3) is -3 and number(2, 3) is the
    // exponent 2/3, kept as a fraction. That matters because a fractional exponent becomes a root,
    // with the denominator as its degree.
    static Digit number(double z, double n = 1.0) { return Digit(z, n); }
    // Builds a bare letter: the value 1 with a variable name and the power 1. The value has to be
    // 1, as it would otherwise stand for a multiple of the letter, which the calculator refuses as
    // a base.
    static Digit letter(const std::string& name) {
        Digit digit(1.0, 1.0);
        digit.zVariable = name;
        digit.powerOfZVariable = 1.0;
        return digit;
    }
    // Reads the steps that the evaluators left in the context. It is for tests that call
    // evaluateTerm or evaluatePower directly and so have no returned solution.
    static std::string builderSteps(const CalculationContext& context) {
        return transcript(context.output.solutionSteps);
    }
};

// Calls the evaluators without the surrounding calculate, so there are no input or result steps
// and the step numbers start at 1. A case with a coefficient goes through evaluateTerm, one
// without through evaluatePower; result and steps are compared separately, because some results
// need no step at all.
TEST_F(AdvancedPowerCalculatorTest, TermsAndPowers) {
    struct Case {
        const char* name;
        std::optional<Digit> coefficient; // none: the power alone
        Digit base;
        Digit exponent;
        std::string result; // the LaTeX, or the number's text
        std::string steps;
    };
    // The cases cover how exponent and base decide the path. A negative exponent first turns the
    // base over: 2^-3 becomes (1/2)^3 = 0.125. A fractional one becomes a root: 2^(1/2) is
    // 1.4142135624, rounded to ten places, and (-8)^(1/3) is -2, since an odd root of a negative
    // number exists. A letter keeps its power, so x^(3/2) ends as the root of x^3 without a step.
    // The exponent 0 gives 1 even for a letter, so 4 · x^0 is the number 4.
    const std::vector<Case> cases{
        {"term 2 * 3^2", number(2), number(3), number(2), "18",
         "Step 1    Calculate power: 2 \\cdot 9\n"
         "Step 2    Multiplication: 18\n"},
        {"term x^3", number(1), letter("x"), number(3), " x^{3}", ""},
        {"term 5 * x^-2", number(5), letter("x"), number(-2), "5 \\cdot \\frac{1}{x^{2}}",
         "Step 1    Convert: 5 \\cdot \\color{#ff3333}{ x^{-2}}\n"
         ": 5 \\cdot \\color{#009900}{\\left(\\frac{1}{x}\\right)^{2}}\n"
         "Step 2    Convert: 5 \\cdot \\color{#ff3333}{\\left(\\frac{1}{x}\\right)^{2}}\n"
         ": 5 \\cdot \\color{#009900}{\\frac{1^{2}}{x^{2}}}\n"
         "Step 3    Calculate power: 5 \\cdot \\frac{\\color{#ff3333}{1^{2}}}{x^{2}}\n"
         ": 5 \\cdot \\frac{\\color{#009900}{1}}{x^{2}}\n"},
        {"term 0 * 3^2", number(0), number(3), number(2), "0",
         "Step 1    Calculate power: 0 \\cdot 9\n"
         "Step 2    Multiplication: 0\n"},
        {"term 4 * x^0", number(4), letter("x"), number(0), "4",
         "Step 1    Calculate power: 4 \\cdot 1\n"
         "Step 2    Multiplication: 4\n"},
        {"power x^(1/2)", std::nullopt, letter("x"), number(1, 2), "\\sqrt{ x}", ""},
        {"power x^(3/2)", std::nullopt, letter("x"), number(3, 2), "\\sqrt{ x^{3}}", ""},
        {"power x^(2/3)", std::nullopt, letter("x"), number(2, 3), "\\sqrt[3]{ x^{2}}", ""},
        {"power 2^(1/2)", std::nullopt, number(2), number(1, 2), "1.4142135624",
         "Step 1    Convert: 2^{\\frac{\\color{#bf5afa}{1}}{\\color{#5774f7}{2}}}\n"
         ": \\sqrt[\\color{#5774f7}{2}]{2^{\\color{#bf5afa}{1}}}\n"
         "Step 2    Calculate power: \\sqrt{2}\n"
         "Step 3    Extract a root: 1.4142135624\n"},
        {"power 2^-3", std::nullopt, number(2), number(-3), "0.125",
         "Step 1    Convert: \\color{#ff3333}{2^{-3}}\n"
         ": \\color{#009900}{\\left(\\frac{1}{2}\\right)^{3}}\n"
         "Step 2    Calculate power: 0.125\n"},
        {"power (-8)^(1/3)", std::nullopt, number(-8), number(1, 3), "(-2)",
         "Step 1    Convert: \\left(-8\\right)^{\\frac{\\color{#bf5afa}{1}}{\\color{#5774f7}{3}}}\n"
         ": \\sqrt[\\color{#5774f7}{3}]{\\left(-8\\right)^{\\color{#bf5afa}{1}}}\n"
         "Step 2    Calculate power: \\sqrt[3]{(-8)}\n"
         "Step 3    Extract a root: (-2)\n"},
        {"power x^(-1/2)", std::nullopt, letter("x"), number(-1, 2), "\\frac{1}{\\sqrt{x}}",
         "Step 1    Convert: \\color{#ff3333}{ x^{-\\frac{1}{2}}}\n"
         ": \\color{#009900}{\\left(\\frac{1}{x}\\right)^{\\frac{1}{2}}}\n"
         "Step 2    Convert: \\color{#ff3333}{\\left(\\frac{1}{x}\\right)^{\\frac{1}{2}}}\n"
         ": \\color{#009900}{\\frac{1^{\\frac{1}{2}}}{x^{\\frac{1}{2}}}}\n"
         "Step 3    Calculate power: \\frac{\\color{#ff3333}{1^{\\frac{1}{2}}}}{x^{\\frac{1}{2}}}\n"
         ": \\frac{\\color{#009900}{1}}{x^{\\frac{1}{2}}}\n"
         "Step 4    Convert: \\frac{1}{x^{\\frac{\\color{#5774f7}{1}}{\\color{#bf5afa}{2}}}}\n"
         ": \\frac{1}{\\sqrt[\\color{#bf5afa}{2}]{x^{\\color{#5774f7}{1}}}}\n"},
    };
    // Each case is copied, so the evaluators get digits that are not const while the table itself
    // stays as written.
    for (auto c : cases) {
        // A new context per case keeps the steps apart: they gather in the context, and with a
        // shared one the second case would show the steps of the first too.
        CalculationContext context;
        Calculator calculator(context);
        // The "§" marks where the evaluated part goes in the surrounding expression. Here it
        // stands alone, so the steps show nothing around the term; in the two-term modes the other
        // term stands next to it.
        const auto result = c.coefficient
                                ? calculator.evaluateTerm(*c.coefficient, c.base, c.exponent, "§")
                                : calculator.evaluatePower(c.base, c.exponent, "§");
        EXPECT_EQ(settledLatex(result.text()), c.result) << c.name;
        EXPECT_EQ(builderSteps(context), c.steps) << c.name;
    }
}

// Checks the writing of a power without evaluating it, so numbers stay as powers: 5^(2/3) becomes
// the cube root of 5^2, not a decimal.
TEST_F(AdvancedPowerCalculatorTest, PowerTexts) {
    struct Case {
        Digit base;
        Digit exponent;
        std::string latex;
    };
    Digit reciprocal = letter("x");
    // invert changes the digit in place, so 1/x has to be built before the table that copies it
    // in.
    reciprocal.invert();
    // Two ways lead to the same text: x with the exponent -3 and 1/x with the exponent 3 both give
    // the fraction 1 over x^3. A fraction of numbers is put in brackets, so the exponent applies
    // to all of it, and the exponent 1 is not written. Several of the texts begin with a blank,
    // which belongs to the expected value.
    const std::vector<Case> cases{
        {letter("x"), number(2), " x^{2}"},
        {letter("x"), number(-3), "\\frac{1}{ x^{3}}"},
        {reciprocal, number(3), "\\frac{1}{ x^{3}}"},
        {number(1, 2), number(3), " \\left(\\frac{1}{2}\\right)^{3}"},
        {letter("x"), number(1, 2), " \\sqrt{x}"},
        {number(5), number(2, 3), " \\sqrt[3]{5^{2}}"},
        {number(5), number(1), " 5"},
    };
    for (auto c : cases) {
        EXPECT_EQ(advancedPowerLatex(c.base, c.exponent), c.latex);
    }
    // Takes the denominator out of a fraction and keeps its leading blank, so the part can be put
    // into another expression unchanged.
    EXPECT_EQ(powertext::innerPart("\\frac{1}{ x^{3}}"), " x^{3}");
    // Both marks are filled, not just the first one.
    EXPECT_EQ(powertext::fillSlot("\\left(§\\right) : §", "2"), "\\left(2\\right) : 2");
}

// Covers the expression shown as input: the template for a mode and operator, then the text after
// the slots are filled.
TEST_F(AdvancedPowerCalculatorTest, InputTemplates) {
    // The slots are numbered like the inputs: %0 is a, %1 is b, %2 is c1, %3 is c2, %4 is x and %5
    // is y. Mode D uses %4 in both terms, as it has one base. Division puts each term in brackets,
    // because c1 · x^a : c2 · x^b would otherwise be read from left to right.
    EXPECT_EQ(advancedPowerInputTemplate(3, Op::divide),
              "\\left(%2 \\cdot %4^{%0}\\right) : \\left(%3 \\cdot %4^{%1}\\right)");
    // A product needs no brackets, and mode E takes %5 as its second base.
    EXPECT_EQ(advancedPowerInputTemplate(4, Op::multiply),
              "%2 \\cdot %4^{%0} \\cdot %3 \\cdot %5^{%1}");
    // An unknown mode gives an empty template, not an error.
    EXPECT_EQ(advancedPowerInputTemplate(7, Op::add), "");

    // Mode A with only a: c1 is 1 and x the letter x.
    auto result = calculate(0, Op::add, {"3", "", "", "", "", ""});
    // The filled template of mode A: %2 is the assumed 1, %4 the letter with its blank and %0 the
    // 3. The 1 is written out in the input, though the result leaves it off.
    ASSERT_TRUE(result.solutionSteps());
    EXPECT_EQ(result.inputLatex(), "1 \\cdot  x^{3}");
    // An unknown mode has the input step only.
    result = calculate(9, Op::add, {"3", "1", "", "", "", ""});
    ASSERT_TRUE(result.solutionSteps());
    // Nothing is computed and nothing is refused: the one step is the input itself. Both exponents
    // are given, since b is required in modes other than A.
    EXPECT_EQ(result.solutionSteps()->size(), 1U);
}

// With equal exponents, a product of two number bases can be written as one power: 2 · 3^2 · 5 ·
// 4^2 = (2 · 5) · (3 · 4)^2. What remains is a mode A expression, and this test reads the inputs
// that were handed on.
TEST_F(AdvancedPowerCalculatorTest, JoinedBasesAreHandedToModeA) {
    CalculationContext context;
    Calculator calculator(context);
    // Calls the calculator directly and not through the helper above, because the inputs are read
    // from the calculator object after the run.
    const auto result = calculator.calculate(
        "2", "aTextField", "2", "bTextField", "2", "c1TextField", "5", "c2TextField", "3",
        "xTextField", "4", "yTextField", 4, Op::multiply, {"aTextField", "bTextField"});
    ASSERT_TRUE(result);
    // The inputs are optional, so they are asserted before they are dereferenced.
    ASSERT_TRUE(calculator.allInputs());
    // The stored inputs are the joined ones and no longer those typed: c1 is 2 · 5 = 10 and x is 3
    // · 4 = 12. Code that reads allInputs after a calculation has to expect this.
    EXPECT_EQ((*calculator.allInputs())[Calculator::c1].value(), 10.0);
    EXPECT_EQ((*calculator.allInputs())[Calculator::x].value(), 12.0);
}

// Each case breaks one rule and must name exactly one field, the one whose value makes the
// expression impossible. The checks depend on mode and operator, so the same texts may be fine
// elsewhere.
TEST_F(AdvancedPowerCalculatorTest, RefusedInputsNameTheirField) {
    struct Case {
        const char* name;
        std::int64_t mode;
        Op op;
        Texts texts;
        InputError error;
        std::string field;
    };
    // Short names, so that a case fits on a line or two of the table.
    const InputError zero = inputZeroInDenominator;
    const InputError parameter = inputParameterError;
    // The exponent that counts is the one the base ends up with. In mode B, x = 0 fails with 2 ·
    // (-1) = -2; in D, dividing gives 1 - 3 = -2 and multiplying 1 + (-3) = -2. In C the outer
    // exponent applies to c1 too, so c1 = 0 fails with b = -1, and c1 = -4 has no square root.
    // With ":" a second term of 0 is refused at c2 or y. Letters are accepted as bases only, and
    // only bare: "3y" and "-x" are refused.
    const std::vector<Case> cases{
        {"required exponent",
         1,
         Op::add,
         {"2", "", "", "", "", ""},
         notEnoughInputValues,
         "bTextField"},
        {"zero denominator", 0, Op::add, {"2", "", "2/0", "", "", ""}, zero, "c1TextField"},
        {"zero base, negative exponent",
         0,
         Op::add,
         {"-2", "", "", "", "0", ""},
         zero,
         "xTextField"},
        {"zero base, negative product",
         1,
         Op::add,
         {"2", "-1", "", "", "0", ""},
         zero,
         "xTextField"},
        {"zero coefficient under a negative b",
         2,
         Op::add,
         {"1", "-1", "0", "", "", ""},
         zero,
         "c1TextField"},
        {"zero base, a - b < 0", 3, Op::divide, {"1", "3", "", "", "0", ""}, zero, "xTextField"},
        {"zero base, a + b < 0", 3, Op::multiply, {"1", "-3", "", "", "0", ""}, zero, "xTextField"},
        {"zero c2 with :", 3, Op::divide, {"1", "3", "", "0", "", ""}, zero, "c2TextField"},
        {"zero c2 with : in E", 4, Op::divide, {"1", "3", "", "0", "", ""}, zero, "c2TextField"},
        {"zero second base", 4, Op::divide, {"1", "3", "", "", "2", "0"}, zero, "yTextField"},
        {"zero joined base", 4, Op::multiply, {"-2", "-2", "", "", "3", "0"}, zero, "yTextField"},
        {"zero first base in a sum", 4, Op::add, {"-1", "2", "", "", "0", ""}, zero, "xTextField"},
        {"even root of a negative base",
         0,
         Op::add,
         {"1/2", "", "", "", "-4", ""},
         noSolution,
         "xTextField"},
        {"even root of a negative coefficient",
         2,
         Op::add,
         {"1", "1/2", "-4", "", "", ""},
         noSolution,
         "c1TextField"},
        {"letter in a coefficient",
         0,
         Op::add,
         {"2", "", "3x", "", "", ""},
         parameter,
         "c1TextField"},
        {"letter in a coefficient, mode C",
         2,
         Op::add,
         {"2", "2", "x", "", "", ""},
         parameter,
         "c1TextField"},
        {"letter in c2", 3, Op::add, {"2", "2", "", "y", "", ""}, parameter, "c2TextField"},
        {"letter in an exponent", 0, Op::add, {"x", "", "", "", "", ""}, parameter, "aTextField"},
        {"base that is not a bare letter",
         4,
         Op::add,
         {"2", "2", "", "", "", "3y"},
         parameter,
         "yTextField"},
        {"negated letter as base",
         0,
         Op::add,
         {"2", "", "", "", "-x", ""},
         parameter,
         "xTextField"},
    };
    for (const auto& c : cases) {
        const auto result = calculate(c.mode, c.op, c.texts);
        // The kind of refusal is compared apart from the field, since one field can fail for
        // several reasons: x is named for 0^(-2) as well as for the square root of -4 and for
        // "-x".
        EXPECT_EQ(result.error(), c.error) << c.name;
        // Without a list of fields the empty vector is compared, so a refusal that names no field
        // fails here instead of ending the test on an empty optional.
        EXPECT_EQ(result.errorFieldIds().value_or(std::vector<std::string>{}),
                  std::vector<std::string>{c.field})
            << c.name;
        EXPECT_FALSE(result.solutionSteps()) << c.name;
        // A refusal must come before steps are left behind: both the returned solution and the
        // steps gathered in the context have to be empty.
        EXPECT_TRUE(result.context().output.solutionSteps.empty()) << c.name;
    }
}

// The plain path that other modes end in: the power first, then the multiplication by the
// coefficient, then a result step that sets the typed expression equal to the outcome. Steps
// appear for work actually done, so 1 · x^3 has the result step alone.
TEST_F(AdvancedPowerCalculatorTest, ModeA) {
    // For a = 3, c1 = 2 and x = 4 the power is 64 and the product 128. With a = -2 the letter is
    // turned over to (1/x)^2, then split into 1^2 over x^2, and the 5 stays in front. With a = 1/2
    // the 9 goes under a root and gives 3. A coefficient 0 is no short cut: 3^2 = 9 is still shown
    // before the product becomes 0.
    expectRows({
        {"number",
         0,
         Op::add,
         {"3", "", "2", "", "4", ""},
         "Step 1    Calculate power: 2 \\cdot 64\n"
         "Step 2    Multiplication: 128\n"
         "Step 3    Result: 2 \\cdot 4^{3} = 128\n"},
        {"variable",
         0,
         Op::add,
         {"3", "", "", "", "", ""},
         "Step 1    Result: 1 \\cdot  x^{3} =  x^{3}\n"},
        {"negative exponent",
         0,
         Op::add,
         {"-2", "", "5", "", "", ""},
         "Step 1    Convert: 5 \\cdot \\color{#ff3333}{ x^{-2}}\n"
         ": 5 \\cdot \\color{#009900}{\\left(\\frac{1}{x}\\right)^{2}}\n"
         "Step 2    Convert: 5 \\cdot \\color{#ff3333}{\\left(\\frac{1}{x}\\right)^{2}}\n"
         ": 5 \\cdot \\color{#009900}{\\frac{1^{2}}{x^{2}}}\n"
         "Step 3    Calculate power: 5 \\cdot \\frac{\\color{#ff3333}{1^{2}}}{x^{2}}\n"
         ": 5 \\cdot \\frac{\\color{#009900}{1}}{x^{2}}\n"
         "Step 4    Result: 5 \\cdot  x^{-2} = 5 \\cdot \\frac{1}{x^{2}}\n"},
        {"square root",
         0,
         Op::add,
         {"1/2", "", "", "", "9", ""},
         "Step 1    Convert: 1 \\cdot 9^{\\frac{\\color{#bf5afa}{1}}{\\color{#5774f7}{2}}}\n"
         ": 1 \\cdot \\sqrt[\\color{#5774f7}{2}]{9^{\\color{#bf5afa}{1}}}\n"
         "Step 2    Calculate power: 1 \\cdot \\sqrt{9}\n"
         "Step 3    Extract a root: 1 \\cdot 3\n"
         "Step 4    Multiplication: 3\n"
         "Step 5    Result: 1 \\cdot 9^{\\frac{1}{2}} = 3\n"},
        {"zero coefficient",
         0,
         Op::add,
         {"2", "", "0", "", "3", ""},
         "Step 1    Calculate power: 0 \\cdot 9\n"
         "Step 2    Multiplication: 0\n"
         "Step 3    Result: 0 \\cdot 3^{2} = 0\n"},
    });
}

// Two borders of mode A: a negative base under a root, and a value of many digits.
TEST_F(AdvancedPowerCalculatorTest, ModeAEdges) {
    // With the exponent 1/3 the base -8 has the real root -2, whereas an even root of a negative
    // base is refused. A negative number is written in brackets after a multiplication sign and
    // keeps them as the result, "(-2)". 10^13 has to appear with all its digits, not in exponent
    // notation.
    expectRows({
        {"odd root of a negative base",
         0,
         Op::add,
         {"1/3", "", "", "", "-8", ""},
         "Step 1    Convert: 1 \\cdot "
         "\\left(-8\\right)^{\\frac{\\color{#bf5afa}{1}}{\\color{#5774f7}{3}}}\n"
         ": 1 \\cdot \\sqrt[\\color{#5774f7}{3}]{\\left(-8\\right)^{\\color{#bf5afa}{1}}}\n"
         "Step 2    Calculate power: 1 \\cdot \\sqrt[3]{(-8)}\n"
         "Step 3    Extract a root: 1 \\cdot (-2)\n"
         "Step 4    Multiplication: (-2)\n"
         "Step 5    Result: 1 \\cdot \\left(-8\\right)^{\\frac{1}{3}} = (-2)\n"},
        {"large value",
         0,
         Op::add,
         {"13", "", "", "", "10", ""},
         "Step 1    Calculate power: 1 \\cdot 10000000000000\n"
         "Step 2    Multiplication: 10000000000000\n"
         "Step 3    Result: 1 \\cdot 10^{13} = 10000000000000\n"},
    });
}

// Both modes remove the outer exponent in step 1 and then go on as for a simple term. They differ
// in the coefficient: in B it stands outside and is untouched, in C it is raised to b as well.
TEST_F(AdvancedPowerCalculatorTest, ModesBAndC) {
    // B with 5 · (2^2)^3 multiplies the exponents to 6, so 5 · 64 = 320. C with (2 · x^2)^3 gives
    // 2^3 · x^6 = 8 · x^6. If b is negative in C, both factors are turned over one after the
    // other: (2 · 3)^-2 becomes 0.25 · 0.1111111111. The product 1/36 has no finite decimal, so
    // the result shows the fraction and then the rounded value after "\\approx", whereas 3 ·
    // (1/2)^2 = 0.75 needs neither.
    expectRows({
        {"B",
         1,
         Op::add,
         {"2", "3", "5", "", "2", ""},
         "Step 1    Convert: 5 \\cdot "
         "\\left(2^{\\color{#5774f7}{2}}\\right)^{\\color{#bf5afa}{3}}\n"
         ": 5 \\cdot \\left(2\\right)^{\\color{#5774f7}{2} \\cdot \\color{#bf5afa}{3}}\n"
         "Multiplication: 5 \\cdot 2^{6}\n"
         "Step 2    Calculate power: 5 \\cdot 64\n"
         "Step 3    Multiplication: 320\n"
         "Step 4    Result: 5 \\cdot (2^{2})^{3} = 320\n"},
        {"B negative b",
         1,
         Op::add,
         {"2", "-1", "", "", "", ""},
         "Step 1    Convert: 1 \\cdot \\left( "
         "x^{\\color{#5774f7}{2}}\\right)^{\\color{#bf5afa}{-1}}\n"
         ": 1 \\cdot \\left( x\\right)^{\\color{#5774f7}{2} \\cdot "
         "\\color{#bf5afa}{\\left(-1\\right)}}\n"
         "Multiplication: 1 \\cdot  x^{-2}\n"
         "Step 2    Convert: 1 \\cdot \\color{#ff3333}{ x^{-2}}\n"
         ": 1 \\cdot \\color{#009900}{\\left(\\frac{1}{x}\\right)^{2}}\n"
         "Step 3    Convert: 1 \\cdot \\color{#ff3333}{\\left(\\frac{1}{x}\\right)^{2}}\n"
         ": 1 \\cdot \\color{#009900}{\\frac{1^{2}}{x^{2}}}\n"
         "Step 4    Calculate power: 1 \\cdot \\frac{\\color{#ff3333}{1^{2}}}{x^{2}}\n"
         ": 1 \\cdot \\frac{\\color{#009900}{1}}{x^{2}}\n"
         "Step 5    Result: 1 \\cdot ( x^{2})^{-1} = \\frac{1}{x^{2}}\n"},
        {"C",
         2,
         Op::add,
         {"2", "3", "2", "", "", ""},
         "Step 1    Convert: \\left(2 \\cdot  "
         "x^{\\color{#5774f7}{2}}\\right)^{\\color{#bf5afa}{3}}\n"
         ": 2^{\\color{#bf5afa}{3}} \\cdot  x^{\\color{#5774f7}{2} \\cdot \\color{#bf5afa}{3}}\n"
         "Multiplication: 2^{3} \\cdot  x^{6}\n"
         "Step 2    Calculate power: 8 \\cdot  x^{6}\n"
         "Step 3    Result: (2 \\cdot  x^{2})^{3} = 8 \\cdot  x^{6}\n"},
        {"C negative b",
         2,
         Op::add,
         {"1", "-2", "2", "", "3", ""},
         "Step 1    Convert: \\left(2 \\cdot "
         "3^{\\color{#5774f7}{1}}\\right)^{\\color{#bf5afa}{-2}}\n"
         ": 2^{\\color{#bf5afa}{-2}} \\cdot 3^{\\color{#5774f7}{1} \\cdot "
         "\\color{#bf5afa}{\\left(-2\\right)}}\n"
         "Multiplication: 2^{-2} \\cdot 3^{-2}\n"
         "Step 2    Convert: \\color{#ff3333}{2^{-2}} \\cdot 3^{-2}\n"
         ": \\color{#009900}{\\left(\\frac{1}{2}\\right)^{2}} \\cdot 3^{-2}\n"
         "Step 3    Calculate power: 0.25 \\cdot 3^{-2}\n"
         "Step 4    Convert: 0.25 \\cdot \\color{#ff3333}{3^{-2}}\n"
         ": 0.25 \\cdot \\color{#009900}{\\left(\\frac{1}{3}\\right)^{2}}\n"
         "Step 5    Calculate power: 0.25 \\cdot 0.1111111111\n"
         "Step 6    Multiplication: 0.0277777778\n"
         "Step 7    Result: (2 \\cdot 3^{1})^{-2} = \\frac{1}{36} \\approx 0.0277777778\n"},
        {"C fractional base",
         2,
         Op::add,
         {"2", "1", "3", "", "1/2", ""},
         "Step 1    Convert: \\left(3 \\cdot "
         "\\left(\\frac{1}{2}\\right)^{\\color{#5774f7}{2}}\\right)^{\\color{#bf5afa}{1}}\n"
         ": 3^{\\color{#bf5afa}{1}} \\cdot \\left(\\frac{1}{2}\\right)^{\\color{#5774f7}{2} \\cdot "
         "\\color{#bf5afa}{1}}\n"
         "Multiplication: 3^{1} \\cdot \\left(\\frac{1}{2}\\right)^{2}\n"
         "Step 2    Calculate power: 3 \\cdot \\left(\\frac{1}{2}\\right)^{2}\n"
         "Step 3    Calculate power: 3 \\cdot 0.25\n"
         "Step 4    Multiplication: 0.75\n"
         "Step 5    Result: (3 \\cdot \\left(\\frac{1}{2}\\right)^{2})^{1} = 0.75\n"},
    });
}

// One base in both terms allows three short cuts. A product adds the exponents, a quotient
// subtracts them, and a sum or difference with equal exponents adds or subtracts the coefficients.
// Unequal exponents in a sum leave no short cut: the terms are then worked out one after the
// other.
TEST_F(AdvancedPowerCalculatorTest, ModeD) {
    // The product 2 · x^3 · 3 · x^4 gives 6 · x^7; with numbers the last power is worked out too,
    // as in 6 · 2^(3-2) = 12. The quotient is 6/3 · 2^(5-2) = 2 · 8 = 16. In the like difference,
    // 2 - 3 = -1 is written out in the step, but the result drops the 1 and shows "- x^{2}". For
    // 2^2 + 2^3 the second term stays as typed until the first has become 4, then 4 + 8 = 12.
    // Letters with unequal exponents stay as they are.
    expectRows({
        {"product",
         3,
         Op::multiply,
         {"3", "4", "2", "3", "", ""},
         "Step 1    Sort: 2 \\cdot 3 \\cdot  x^{3} \\cdot  x^{4}\n"
         "Step 2    Convert: 2 \\cdot 3 \\cdot \\color{#ff3333}{ x^{3} \\cdot  x^{4}}\n"
         ": 2 \\cdot 3 \\cdot \\color{#009900}{ x^{3 + 4}}\n"
         "Step 3    Multiplication: \\color{#ff3333}{2 \\cdot 3} \\cdot  x^{3 + 4}\n"
         ": \\color{#009900}{6} \\cdot  x^{3 + 4}\n"
         "Step 4    Addition: 6 \\cdot  x^{\\color{#ff3333}{3 + 4}}\n"
         ": 6 \\cdot  x^{\\color{#009900}{7}}\n"
         "Step 5    Result: 2 \\cdot  x^{3} \\cdot 3 \\cdot  x^{4} = 6 \\cdot  x^{7}\n"},
        {"product negative b",
         3,
         Op::multiply,
         {"3", "-2", "2", "3", "2", ""},
         "Step 1    Sort: 2 \\cdot 3 \\cdot 2^{3} \\cdot 2^{-2}\n"
         "Step 2    Convert: 2 \\cdot 3 \\cdot \\color{#ff3333}{2^{3} \\cdot 2^{-2}}\n"
         ": 2 \\cdot 3 \\cdot \\color{#009900}{2^{3 + \\left(-2\\right)}}\n"
         "Step 3    Multiplication: \\color{#ff3333}{2 \\cdot 3} \\cdot 2^{3 + \\left(-2\\right)}\n"
         ": \\color{#009900}{6} \\cdot 2^{3 + \\left(-2\\right)}\n"
         "Step 4    Addition: 6 \\cdot 2^{\\color{#ff3333}{3 + \\left(-2\\right)}}\n"
         ": 6 \\cdot 2^{\\color{#009900}{1}}\n"
         "Step 5    Calculate power: 6 \\cdot 2\n"
         "Step 6    Multiplication: 12\n"
         "Step 7    Result: 2 \\cdot 2^{3} \\cdot 3 \\cdot 2^{-2} = 12\n"},
        {"quotient",
         3,
         Op::divide,
         {"5", "2", "6", "3", "2", ""},
         "Step 1    Convert: \\color{#5774f7}{\\left(6 \\cdot 2^{5}\\right)} : "
         "\\color{#bf5afa}{\\left(3 \\cdot 2^{2}\\right)}\n"
         ": \\frac{\\color{#5774f7}{6 \\cdot 2^{5}}}{\\color{#bf5afa}{3 \\cdot 2^{2}}}\n"
         ": \\frac{\\color{#5774f7}{6}}{\\color{#bf5afa}{3}} \\cdot "
         "\\frac{\\color{#5774f7}{2^{5}}}{\\color{#bf5afa}{2^{2}}}\n"
         "Step 2    Convert: \\frac{6}{3} \\cdot \\color{#ff3333}{\\frac{2^{5}}{2^{2}}}\n"
         ": \\frac{6}{3} \\cdot \\color{#009900}{2^{5 - 2}}\n"
         "Step 3    Division: \\color{#ff3333}{\\frac{6}{3}} \\cdot 2^{5 - 2}\n"
         ": \\color{#009900}{2} \\cdot 2^{5 - 2}\n"
         "Step 4    Subtraction: 2 \\cdot 2^{\\color{#ff3333}{5 - 2}}\n"
         ": 2 \\cdot 2^{\\color{#009900}{3}}\n"
         "Step 5    Calculate power: 2 \\cdot 8\n"
         "Step 6    Multiplication: 16\n"
         "Step 7    Result: \\left(6 \\cdot 2^{5}\\right) : \\left(3 \\cdot 2^{2}\\right) = 16\n"},
        {"like sum",
         3,
         Op::add,
         {"2", "2", "2", "3", "", ""},
         "Step 1    Convert: \\color{#5774f7}{2} \\cdot \\color{#bf5afa}{ x^{2}} "
         "\\color{#5774f7}{+ 3} \\cdot \\color{#bf5afa}{ x^{2}}\n"
         ": \\left(\\color{#5774f7}{2 + 3}\\right) \\cdot \\color{#bf5afa}{ x^{2}}\n"
         "Step 2    Addition: \\color{#ff3333}{\\left(2 + 3\\right)} \\cdot  x^{2}\n"
         ": \\color{#009900}{5} \\cdot  x^{2}\n"
         "Step 3    Result: 2 \\cdot  x^{2} + 3 \\cdot  x^{2} = 5 \\cdot  x^{2}\n"},
        {"like difference",
         3,
         Op::subtract,
         {"2", "2", "2", "3", "", ""},
         "Step 1    Convert: \\color{#5774f7}{2} \\cdot \\color{#bf5afa}{ x^{2}} "
         "\\color{#5774f7}{- 3} \\cdot \\color{#bf5afa}{ x^{2}}\n"
         ": \\left(\\color{#5774f7}{2 - 3}\\right) \\cdot \\color{#bf5afa}{ x^{2}}\n"
         "Step 2    Subtraction: \\color{#ff3333}{\\left(2 - 3\\right)} \\cdot  x^{2}\n"
         ": \\color{#009900}{-1} \\cdot  x^{2}\n"
         "Step 3    Result: 2 \\cdot  x^{2} - 3 \\cdot  x^{2} = - x^{2}\n"},
        {"unlike numbers",
         3,
         Op::add,
         {"2", "3", "1", "1", "2", ""},
         "Step 1    Calculate power: 1 \\cdot 4 + 1 \\cdot 2^{3}\n"
         "Step 2    Multiplication: 4 + 1 \\cdot 2^{3}\n"
         "Step 3    Calculate power: 4 + 1 \\cdot 8\n"
         "Step 4    Multiplication: 4 + 8\n"
         "Step 5    Addition: 12\n"
         "Step 6    Result: 1 \\cdot 2^{2} + 1 \\cdot 2^{3} = 12\n"},
        {"unlike variables",
         3,
         Op::subtract,
         {"3", "2", "1", "1", "", ""},
         "Step 1    Result: 1 \\cdot  x^{3} - 1 \\cdot  x^{2} =  x^{3} -  x^{2}\n"},
        {"unlike with a negative exponent",
         3,
         Op::add,
         {"-1", "2", "", "", "2", ""},
         "Step 1    Convert: 1 \\cdot \\color{#ff3333}{2^{-1}} + 1 \\cdot 2^{2}\n"
         ": 1 \\cdot \\color{#009900}{\\left(\\frac{1}{2}\\right)^{1}} + 1 \\cdot 2^{2}\n"
         "Step 2    Calculate power: 1 \\cdot 0.5 + 1 \\cdot 2^{2}\n"
         "Step 3    Multiplication: 0.5 + 1 \\cdot 2^{2}\n"
         "Step 4    Calculate power: 0.5 + 1 \\cdot 4\n"
         "Step 5    Multiplication: 0.5 + 4\n"
         "Step 6    Addition: 4.5\n"
         "Step 7    Result: 1 \\cdot 2^{-1} + 1 \\cdot 2^{2} = 4.5\n"},
    });
}

// With two bases the exponents can no longer be added. Sums and differences are worked out term by
// term, even if both bases are the same number. Products join the bases when the exponents are
// equal; otherwise each power is worked out as far as its base allows, numbers are gathered in
// front, and what is left becomes one fraction where a letter has a negative exponent.
TEST_F(AdvancedPowerCalculatorTest, ModeE) {
    // Equal exponents: 2 · 3^2 · 5 · 4^2 becomes 10 · 12^2 = 10 · 144 = 1440, while with letters
    // 10 · (x · y)^3 is the end. The exponent 0 makes the joined power 1 without multiplying the
    // bases, and its last two lines have no step number. Mixed: in 2 · x^-3 · 3 · 4^2 the second
    // term becomes 48, moves to the front and gives 96 over x^3. A term of 0 is dropped from a sum
    // or difference, but the sign before the second term is kept.
    expectRows({
        {"equal bases",
         4,
         Op::add,
         {"2", "3", "", "", "3", "3"},
         "Step 1    Calculate power: 1 \\cdot 9 + 1 \\cdot 3^{3}\n"
         "Step 2    Multiplication: 9 + 1 \\cdot 3^{3}\n"
         "Step 3    Calculate power: 9 + 1 \\cdot 27\n"
         "Step 4    Multiplication: 9 + 27\n"
         "Step 5    Addition: 36\n"
         "Step 6    Result: 1 \\cdot 3^{2} + 1 \\cdot 3^{3} = 36\n"},
        {"sum of numbers",
         4,
         Op::add,
         {"2", "1", "2", "5", "3", "4"},
         "Step 1    Calculate power: 2 \\cdot 9 + 5 \\cdot 4^{1}\n"
         "Step 2    Multiplication: 18 + 5 \\cdot 4^{1}\n"
         "Step 3    Calculate power: 18 + 5 \\cdot 4\n"
         "Step 4    Multiplication: 18 + 20\n"
         "Step 5    Addition: 38\n"
         "Step 6    Result: 2 \\cdot 3^{2} + 5 \\cdot 4^{1} = 38\n"},
        {"difference, first term 0",
         4,
         Op::subtract,
         {"2", "2", "0", "", "3", ""},
         "Step 1    Calculate power: 0 \\cdot 9 - 1 \\cdot  y^{2}\n"
         "Step 2    Multiplication: 0 - 1 \\cdot  y^{2}\n"
         "Step 3    Result: 0 \\cdot 3^{2} - 1 \\cdot  y^{2} = - y^{2}\n"},
        {"sum, first term 0",
         4,
         Op::add,
         {"2", "2", "0", "", "3", ""},
         "Step 1    Calculate power: 0 \\cdot 9 + 1 \\cdot  y^{2}\n"
         "Step 2    Multiplication: 0 + 1 \\cdot  y^{2}\n"
         "Step 3    Result: 0 \\cdot 3^{2} + 1 \\cdot  y^{2} = + y^{2}\n"},
        {"sum, second term 0",
         4,
         Op::add,
         {"2", "2", "", "0", "", "3"},
         "Step 1    Calculate power:  x^{2} + 0 \\cdot 9\n"
         "Step 2    Multiplication:  x^{2} + 0\n"
         "Step 3    Result: 1 \\cdot  x^{2} + 0 \\cdot 3^{2} =  x^{2}\n"},
        {"like product of variables",
         4,
         Op::multiply,
         {"3", "3", "2", "5", "", ""},
         "Step 1    Sort: 2 \\cdot 5 \\cdot  x^{3} \\cdot  y^{3}\n"
         "Step 2    Convert: 2 \\cdot 5 \\cdot \\color{#ff3333}{ x^{3} \\cdot  y^{3}}\n"
         ": 2 \\cdot 5 \\cdot \\color{#009900}{\\left( x \\cdot  y\\right)^{3}}\n"
         "Step 3    Multiplication: \\color{#ff3333}{2 \\cdot 5} \\cdot \\left( x \\cdot  "
         "y\\right)^{3}\n"
         ": \\color{#009900}{10} \\cdot \\left( x \\cdot  y\\right)^{3}\n"
         "Step 4    Result: 2 \\cdot  x^{3} \\cdot 5 \\cdot  y^{3} = 10 \\cdot \\left( x \\cdot  "
         "y\\right)^{3}\n"},
        {"like product of numbers",
         4,
         Op::multiply,
         {"2", "2", "2", "5", "3", "4"},
         "Step 1    Sort: 2 \\cdot 5 \\cdot 3^{2} \\cdot 4^{2}\n"
         "Step 2    Convert: 2 \\cdot 5 \\cdot \\color{#ff3333}{3^{2} \\cdot 4^{2}}\n"
         ": 2 \\cdot 5 \\cdot \\color{#009900}{\\left(3 \\cdot 4\\right)^{2}}\n"
         "Step 3    Multiplication: \\color{#ff3333}{2 \\cdot 5} \\cdot \\left(3 \\cdot "
         "4\\right)^{2}\n"
         ": \\color{#009900}{10} \\cdot \\left(3 \\cdot 4\\right)^{2}\n"
         "Step 4    Multiplication: 10 \\cdot \\color{#ff3333}{\\left(3 \\cdot 4\\right)}^{2}\n"
         ": 10 \\cdot \\color{#009900}{12}^{2}\n"
         "Step 5    Calculate power: 10 \\cdot 144\n"
         "Step 6    Multiplication: 1440\n"
         "Step 7    Result: 2 \\cdot 3^{2} \\cdot 5 \\cdot 4^{2} = 1440\n"},
        {"like product, exponent 0",
         4,
         Op::multiply,
         {"0", "0", "2", "5", "3", "4"},
         "Step 1    Sort: 2 \\cdot 5 \\cdot 3^{0} \\cdot 4^{0}\n"
         "Step 2    Convert: 2 \\cdot 5 \\cdot \\color{#ff3333}{3^{0} \\cdot 4^{0}}\n"
         ": 2 \\cdot 5 \\cdot \\color{#009900}{\\left(3 \\cdot 4\\right)^{0}}\n"
         "Step 3    Multiplication: \\color{#ff3333}{2 \\cdot 5} \\cdot \\left(3 \\cdot "
         "4\\right)^{0}\n"
         ": \\color{#009900}{10} \\cdot \\left(3 \\cdot 4\\right)^{0}\n"
         "Step 4    Calculate power: 10 \\cdot \\color{#ff3333}{\\left(3 \\cdot 4\\right)^{0}}\n"
         ": 10 \\cdot \\color{#009900}{1}\n"
         "Multiplication: 10\n"
         "Result: 2 \\cdot 3^{0} \\cdot 5 \\cdot 4^{0} = 10\n"},
        {"mixed product",
         4,
         Op::multiply,
         {"-3", "2", "2", "3", "", "4"},
         "Step 1    Convert: 2 \\cdot \\color{#ff3333}{ x^{-3}} \\cdot 3 \\cdot 4^{2}\n"
         ": 2 \\cdot \\color{#009900}{\\left(\\frac{1}{x}\\right)^{3}} \\cdot 3 \\cdot 4^{2}\n"
         "Step 2    Convert: 2 \\cdot \\color{#ff3333}{\\left(\\frac{1}{x}\\right)^{3}} \\cdot 3 "
         "\\cdot 4^{2}\n"
         ": 2 \\cdot \\color{#009900}{\\frac{1^{3}}{x^{3}}} \\cdot 3 \\cdot 4^{2}\n"
         "Step 3    Calculate power: 2 \\cdot \\frac{\\color{#ff3333}{1^{3}}}{x^{3}} \\cdot 3 "
         "\\cdot 4^{2}\n"
         ": 2 \\cdot \\frac{\\color{#009900}{1}}{x^{3}} \\cdot 3 \\cdot 4^{2}\n"
         "Step 4    Calculate power: 2 \\cdot \\frac{1}{x^{3}} \\cdot 3 \\cdot 16\n"
         "Step 5    Multiplication: 2 \\cdot \\frac{1}{x^{3}} \\cdot 48\n"
         "Step 6    Sort: \\color{#5774f7}{2 \\cdot \\frac{1}{x^{3}}} \\cdot \\color{#bf5afa}{48}\n"
         ": \\color{#bf5afa}{48} \\cdot \\color{#5774f7}{2 \\cdot \\frac{1}{x^{3}}}\n"
         "Step 7    Multiplication: \\frac{96}{ x^{3}}\n"
         "Step 8    Result: 2 \\cdot  x^{-3} \\cdot 3 \\cdot 4^{2} = \\frac{96}{ x^{3}}\n"},
        {"one-fraction product",
         4,
         Op::multiply,
         {"-3", "2", "2", "3", "", ""},
         "Step 1    Convert: 2 \\cdot \\color{#ff3333}{ x^{-3}} \\cdot 3 \\cdot  y^{2}\n"
         ": 2 \\cdot \\color{#009900}{\\left(\\frac{1}{x}\\right)^{3}} \\cdot 3 \\cdot  y^{2}\n"
         "Step 2    Convert: 2 \\cdot \\color{#ff3333}{\\left(\\frac{1}{x}\\right)^{3}} \\cdot 3 "
         "\\cdot  y^{2}\n"
         ": 2 \\cdot \\color{#009900}{\\frac{1^{3}}{x^{3}}} \\cdot 3 \\cdot  y^{2}\n"
         "Step 3    Calculate power: 2 \\cdot \\frac{\\color{#ff3333}{1^{3}}}{x^{3}} \\cdot 3 "
         "\\cdot  y^{2}\n"
         ": 2 \\cdot \\frac{\\color{#009900}{1}}{x^{3}} \\cdot 3 \\cdot  y^{2}\n"
         "Step 4    Multiplication: 6 \\cdot \\frac{1}{ x^{3}} \\cdot  y^{2}\n"
         "Step 5    Multiplication: \\frac{6 y^{2}}{ x^{3}}\n"
         "Step 6    Result: 2 \\cdot  x^{-3} \\cdot 3 \\cdot  y^{2} = \\frac{6 y^{2}}{ x^{3}}\n"},
        {"mixed product with 0",
         4,
         Op::multiply,
         {"3", "2", "2", "0", "", "4"},
         "Step 1    Calculate power: 2 \\cdot  x^{3} \\cdot 0 \\cdot 16\n"
         "Step 2    Multiplication: 2 \\cdot  x^{3} \\cdot 0\n"
         "Step 3    Sort: \\color{#5774f7}{2 \\cdot  x^{3}} \\cdot \\color{#bf5afa}{0}\n"
         ": \\color{#bf5afa}{0} \\cdot \\color{#5774f7}{2 \\cdot  x^{3}}\n"
         "Step 4    Multiplication: 0\n"
         "Step 5    Result: 2 \\cdot  x^{3} \\cdot 0 \\cdot 4^{2} = 0\n"},
    });
}

// Quotients take the joined form only if the exponents are equal and the bases are of one kind,
// both numbers or both letters. The row "number by variable" has the exponent 2 twice and still
// goes term by term. In the separate form the coefficients are divided on their own, and a
// fraction inside the fraction is resolved at the end.
TEST_F(AdvancedPowerCalculatorTest, ModeEQuotients) {
    // Joined: 6 · 2^3 : (3 · 5^3) = 2 · (2/5)^3 = 2 · 0.064 = 0.128, and with the exponent 0 only
    // 1/3 remains. Separate: (2 · 9) : (4 · 5) = 18 : 20 = 0.9, and 48 : (3 · y^2) = 16 over y^2.
    // A negative exponent below the line moves the letter up, so 48 : (3 · y^-2) = 16 · y^2; above
    // the line it moves x^2 down next to y^3. A divisor y^0 counts as the number 1, so 2 · x^3 : 4
    // gives 0.5 · x^3.
    expectRows({
        {"like numbers",
         4,
         Op::divide,
         {"3", "3", "6", "3", "2", "5"},
         "Step 1    Convert: \\color{#5774f7}{\\left(6 \\cdot 2^{3}\\right)} : "
         "\\color{#bf5afa}{\\left(3 \\cdot 5^{3}\\right)}\n"
         ": \\frac{\\color{#5774f7}{6 \\cdot 2^{3}}}{\\color{#bf5afa}{3 \\cdot 5^{3}}}\n"
         ": \\frac{\\color{#5774f7}{6}}{\\color{#bf5afa}{3}} \\cdot "
         "\\frac{\\color{#5774f7}{2^{3}}}{\\color{#bf5afa}{5^{3}}}\n"
         "Step 2    Convert: \\frac{6}{3} \\cdot \\color{#ff3333}{\\frac{2^{3}}{5^{3}}}\n"
         ": \\frac{6}{3} \\cdot \\color{#009900}{\\left(\\frac{2}{5}\\right)^{3}}\n"
         "Step 3    Division: \\color{#ff3333}{\\frac{6}{3}} \\cdot "
         "\\left(\\frac{2}{5}\\right)^{3}\n"
         ": \\color{#009900}{2} \\cdot \\left(\\frac{2}{5}\\right)^{3}\n"
         "Step 4    Division: 2 \\cdot \\color{#ff3333}{\\left(\\frac{2}{5}\\right)}^{3}\n"
         ": 2 \\cdot \\color{#009900}{\\left(\\frac{2}{5}\\right)}^{3}\n"
         "Step 5    Calculate power: 2 \\cdot 0.064\n"
         "Step 6    Multiplication: 0.128\n"
         "Step 7    Result: \\left(6 \\cdot 2^{3}\\right) : \\left(3 \\cdot 5^{3}\\right) = "
         "0.128\n"},
        {"like variables",
         4,
         Op::divide,
         {"2", "2", "6", "3", "", ""},
         "Step 1    Convert: \\color{#5774f7}{\\left(6 \\cdot  x^{2}\\right)} : "
         "\\color{#bf5afa}{\\left(3 \\cdot  y^{2}\\right)}\n"
         ": \\frac{\\color{#5774f7}{6 \\cdot  x^{2}}}{\\color{#bf5afa}{3 \\cdot  y^{2}}}\n"
         ": \\frac{\\color{#5774f7}{6}}{\\color{#bf5afa}{3}} \\cdot \\frac{\\color{#5774f7}{ "
         "x^{2}}}{\\color{#bf5afa}{ y^{2}}}\n"
         "Step 2    Convert: \\frac{6}{3} \\cdot \\color{#ff3333}{\\frac{ x^{2}}{ y^{2}}}\n"
         ": \\frac{6}{3} \\cdot \\color{#009900}{\\left(\\frac{ x}{ y}\\right)^{2}}\n"
         "Step 3    Division: \\color{#ff3333}{\\frac{6}{3}} \\cdot \\left(\\frac{ x}{ "
         "y}\\right)^{2}\n"
         ": \\color{#009900}{2} \\cdot \\left(\\frac{ x}{ y}\\right)^{2}\n"
         "Step 4    Result: \\left(6 \\cdot  x^{2}\\right) : \\left(3 \\cdot  y^{2}\\right) = 2 "
         "\\cdot \\left(\\frac{ x}{ y}\\right)^{2}\n"},
        {"like, exponent 0",
         4,
         Op::divide,
         {"0", "0", "1", "3", "", ""},
         "Step 1    Convert: \\color{#5774f7}{\\left(1 \\cdot  x^{0}\\right)} : "
         "\\color{#bf5afa}{\\left(3 \\cdot  y^{0}\\right)}\n"
         ": \\frac{\\color{#5774f7}{1 \\cdot  x^{0}}}{\\color{#bf5afa}{3 \\cdot  y^{0}}}\n"
         ": \\frac{\\color{#5774f7}{1}}{\\color{#bf5afa}{3}} \\cdot \\frac{\\color{#5774f7}{ "
         "x^{0}}}{\\color{#bf5afa}{ y^{0}}}\n"
         "Step 2    Convert: \\frac{1}{3} \\cdot \\color{#ff3333}{\\frac{ x^{0}}{ y^{0}}}\n"
         ": \\frac{1}{3} \\cdot \\color{#009900}{\\left(\\frac{ x}{ y}\\right)^{0}}\n"
         "Step 3    Division: \\color{#ff3333}{\\frac{1}{3}} \\cdot \\left(\\frac{ x}{ "
         "y}\\right)^{0}\n"
         ": \\color{#009900}{0.3333333333} \\cdot \\left(\\frac{ x}{ y}\\right)^{0}\n"
         "Step 4    Calculate power: 0.3333333333 \\cdot \\color{#ff3333}{\\left(\\frac{ x}{ "
         "y}\\right)^{0}}\n"
         ": 0.3333333333 \\cdot \\color{#009900}{1}\n"
         "Multiplication: 0.3333333333\n"
         "Result: \\left(1 \\cdot  x^{0}\\right) : \\left(3 \\cdot  y^{0}\\right) \\approx "
         "0.3333333333\n"},
        {"like variables, zero quotient",
         4,
         Op::divide,
         {"2", "2", "0", "3", "", ""},
         "Step 1    Convert: \\color{#5774f7}{\\left(0 \\cdot  x^{2}\\right)} : "
         "\\color{#bf5afa}{\\left(3 \\cdot  y^{2}\\right)}\n"
         ": \\frac{\\color{#5774f7}{0 \\cdot  x^{2}}}{\\color{#bf5afa}{3 \\cdot  y^{2}}}\n"
         ": \\frac{\\color{#5774f7}{0}}{\\color{#bf5afa}{3}} \\cdot \\frac{\\color{#5774f7}{ "
         "x^{2}}}{\\color{#bf5afa}{ y^{2}}}\n"
         "Step 2    Convert: \\frac{0}{3} \\cdot \\color{#ff3333}{\\frac{ x^{2}}{ y^{2}}}\n"
         ": \\frac{0}{3} \\cdot \\color{#009900}{\\left(\\frac{ x}{ y}\\right)^{2}}\n"
         "Step 3    Division: \\color{#ff3333}{\\frac{0}{3}} \\cdot \\left(\\frac{ x}{ "
         "y}\\right)^{2}\n"
         ": \\color{#009900}{0} \\cdot \\left(\\frac{ x}{ y}\\right)^{2}\n"
         "Step 4    Multiplication: 0\n"
         "Step 5    Result: \\left(0 \\cdot  x^{2}\\right) : \\left(3 \\cdot  y^{2}\\right) = 0\n"},
        {"numbers",
         4,
         Op::divide,
         {"2", "1", "2", "4", "3", "5"},
         "Step 1    Calculate power: \\left(2 \\cdot 9\\right) : \\left(4 \\cdot 5^{1}\\right)\n"
         "Step 2    Multiplication: \\left(18\\right) : \\left(4 \\cdot 5^{1}\\right)\n"
         "Step 3    Calculate power: 18 : \\left(4 \\cdot 5\\right)\n"
         "Step 4    Multiplication: 18 : \\left(20\\right)\n"
         "Step 5    Division: 0.9\n"
         "Step 6    Result: \\left(2 \\cdot 3^{2}\\right) : \\left(4 \\cdot 5^{1}\\right) = 0.9\n"},
        {"number by variable",
         4,
         Op::divide,
         {"2", "2", "12", "3", "2", ""},
         "Step 1    Calculate power: \\left(12 \\cdot 4\\right) : \\left(3 \\cdot  y^{2}\\right)\n"
         "Step 2    Multiplication: \\left(48\\right) : \\left(3 \\cdot  y^{2}\\right)\n"
         "Step 3    Convert: \\color{#5774f7}{48} : \\color{#bf5afa}{ \\left(3 \\cdot  "
         "y^{2}\\right)}\n"
         ": \\frac{\\color{#5774f7}{48}}{\\color{#bf5afa}{3 \\cdot  y^{2}}}\n"
         ": \\frac{\\color{#5774f7}{48}}{\\color{#bf5afa}{3}} \\cdot "
         "\\frac{\\color{#5774f7}{1}}{\\color{#bf5afa}{ y^{2}}}\n"
         "Step 4    Division: 16 \\cdot \\frac{1}{ y^{2}}\n"
         "Step 5    Multiplication: \\frac{16}{ y^{2}}\n"
         "Step 6    Result: \\left(12 \\cdot 2^{2}\\right) : \\left(3 \\cdot  y^{2}\\right) = "
         "\\frac{16}{ y^{2}}\n"},
        {"number by reciprocal",
         4,
         Op::divide,
         {"2", "-2", "12", "3", "2", ""},
         "Step 1    Calculate power: \\left(12 \\cdot 4\\right) : \\left(3 \\cdot  y^{-2}\\right)\n"
         "Step 2    Multiplication: \\left(48\\right) : \\left(3 \\cdot  y^{-2}\\right)\n"
         "Step 3    Convert: 48 : \\left(3 \\cdot \\color{#ff3333}{ y^{-2}}\\right)\n"
         ": 48 : \\left(3 \\cdot \\color{#009900}{\\left(\\frac{1}{y}\\right)^{2}}\\right)\n"
         "Step 4    Convert: 48 : \\left(3 \\cdot "
         "\\color{#ff3333}{\\left(\\frac{1}{y}\\right)^{2}}\\right)\n"
         ": 48 : \\left(3 \\cdot \\color{#009900}{\\frac{1^{2}}{y^{2}}}\\right)\n"
         "Step 5    Calculate power: 48 : \\left(3 \\cdot "
         "\\frac{\\color{#ff3333}{1^{2}}}{y^{2}}\\right)\n"
         ": 48 : \\left(3 \\cdot \\frac{\\color{#009900}{1}}{y^{2}}\\right)\n"
         "Step 6    Convert: \\color{#5774f7}{48} : \\color{#bf5afa}{ \\left(3 \\cdot \\frac{1}{ "
         "y^{2}}\\right)}\n"
         ": \\frac{\\color{#5774f7}{48}}{\\color{#bf5afa}{3 \\cdot \\frac{1}{ y^{2}}}}\n"
         ": \\frac{\\color{#5774f7}{48}}{\\color{#bf5afa}{3}} \\cdot "
         "\\frac{\\color{#5774f7}{1}}{\\color{#bf5afa}{\\frac{1}{ y^{2}}}}\n"
         "Step 7    Division: 16 \\cdot \\frac{1}{\\frac{1}{ y^{2}}}\n"
         "Step 8    Convert: 16 \\cdot \\frac{1}{\\frac{1}{\\color{#5774f7}{ y^{2}}}}\n"
         ": 16 \\cdot \\color{#5774f7}{ y^{2}}\n"
         "Step 9    Result: \\left(12 \\cdot 2^{2}\\right) : \\left(3 \\cdot  y^{-2}\\right) = 16 "
         "\\cdot  y^{2}\n"},
        {"variable by number",
         4,
         Op::divide,
         {"3", "1", "2", "4", "", "5"},
         "Step 1    Calculate power: 2 \\cdot  x^{3} : \\left(4 \\cdot 5\\right)\n"
         "Step 2    Multiplication: 2 \\cdot  x^{3} : \\left(20\\right)\n"
         "Step 3    Convert: \\color{#5774f7}{\\left(2 \\cdot  x^{3}\\right)} : \\color{#bf5afa}{ "
         "20}\n"
         ": \\frac{\\color{#5774f7}{2 \\cdot  x^{3}}}{\\color{#bf5afa}{20}}\n"
         ": \\frac{\\color{#5774f7}{2}}{\\color{#bf5afa}{20}} \\cdot \\color{#5774f7}{ x^{3}}\n"
         "Step 4    Division: 0.1 \\cdot  x^{3}\n"
         "Step 5    Result: \\left(2 \\cdot  x^{3}\\right) : \\left(4 \\cdot 5^{1}\\right) = 0.1 "
         "\\cdot  x^{3}\n"},
        {"variable by a power 0",
         4,
         Op::divide,
         {"3", "0", "2", "4", "", ""},
         "Step 1    Calculate power: 2 \\cdot  x^{3} : \\left(4 \\cdot 1\\right)\n"
         "Step 2    Multiplication: 2 \\cdot  x^{3} : \\left(4\\right)\n"
         "Step 3    Convert: \\color{#5774f7}{\\left(2 \\cdot  x^{3}\\right)} : \\color{#bf5afa}{ "
         "4}\n"
         ": \\frac{\\color{#5774f7}{2 \\cdot  x^{3}}}{\\color{#bf5afa}{4}}\n"
         ": \\frac{\\color{#5774f7}{2}}{\\color{#bf5afa}{4}} \\cdot \\color{#5774f7}{ x^{3}}\n"
         "Step 4    Division: 0.5 \\cdot  x^{3}\n"
         "Step 5    Result: \\left(2 \\cdot  x^{3}\\right) : \\left(4 \\cdot  y^{0}\\right) = 0.5 "
         "\\cdot  x^{3}\n"},
        {"reciprocal by variable",
         4,
         Op::divide,
         {"-2", "3", "6", "3", "", ""},
         "Step 1    Convert: \\left(6 \\cdot \\color{#ff3333}{ x^{-2}}\\right) : \\left(3 \\cdot  "
         "y^{3}\\right)\n"
         ": \\left(6 \\cdot \\color{#009900}{\\left(\\frac{1}{x}\\right)^{2}}\\right) : \\left(3 "
         "\\cdot  y^{3}\\right)\n"
         "Step 2    Convert: \\left(6 \\cdot "
         "\\color{#ff3333}{\\left(\\frac{1}{x}\\right)^{2}}\\right) : \\left(3 \\cdot  "
         "y^{3}\\right)\n"
         ": \\left(6 \\cdot \\color{#009900}{\\frac{1^{2}}{x^{2}}}\\right) : \\left(3 \\cdot  "
         "y^{3}\\right)\n"
         "Step 3    Calculate power: \\left(6 \\cdot "
         "\\frac{\\color{#ff3333}{1^{2}}}{x^{2}}\\right) : \\left(3 \\cdot  y^{3}\\right)\n"
         ": \\left(6 \\cdot \\frac{\\color{#009900}{1}}{x^{2}}\\right) : \\left(3 \\cdot  "
         "y^{3}\\right)\n"
         "Step 4    Convert: \\color{#5774f7}{\\left(6 \\cdot \\frac{1}{ x^{2}}\\right)} : "
         "\\color{#bf5afa}{ \\left(3 \\cdot  y^{3}\\right)}\n"
         ": \\frac{\\color{#5774f7}{6 \\cdot \\frac{1}{ x^{2}}}}{\\color{#bf5afa}{3 \\cdot  "
         "y^{3}}}\n"
         ": \\frac{\\color{#5774f7}{6}}{\\color{#bf5afa}{3}} \\cdot "
         "\\frac{\\color{#5774f7}{\\frac{1}{ x^{2}}}}{\\color{#bf5afa}{ y^{3}}}\n"
         "Step 5    Division: \\color{#ff3333}{\\frac{6}{3}} \\cdot \\frac{\\frac{1}{ x^{2}}}{ "
         "y^{3}}\n"
         ": \\color{#009900}{2} \\cdot \\frac{\\frac{1}{ x^{2}}}{ y^{3}}\n"
         "Step 6    Convert: 2 \\cdot \\frac{\\frac{1}{\\color{#5774f7}{ x^{2}}}}{ y^{3}}\n"
         ": 2 \\cdot \\frac{1}{\\color{#5774f7}{ x^{2}} y^{3}}\n"
         "Step 7    Multiplication: \\frac{2}{ x^{2} y^{3}}\n"
         "Step 8    Result: \\left(6 \\cdot  x^{-2}\\right) : \\left(3 \\cdot  y^{3}\\right) = "
         "\\frac{2}{ x^{2} y^{3}}\n"},
        {"variable by reciprocal",
         4,
         Op::divide,
         {"2", "-3", "6", "3", "", ""},
         "Step 1    Convert: 6 \\cdot  x^{2} : \\left(3 \\cdot \\color{#ff3333}{ y^{-3}}\\right)\n"
         ": 6 \\cdot  x^{2} : \\left(3 \\cdot "
         "\\color{#009900}{\\left(\\frac{1}{y}\\right)^{3}}\\right)\n"
         "Step 2    Convert: 6 \\cdot  x^{2} : \\left(3 \\cdot "
         "\\color{#ff3333}{\\left(\\frac{1}{y}\\right)^{3}}\\right)\n"
         ": 6 \\cdot  x^{2} : \\left(3 \\cdot \\color{#009900}{\\frac{1^{3}}{y^{3}}}\\right)\n"
         "Step 3    Calculate power: 6 \\cdot  x^{2} : \\left(3 \\cdot "
         "\\frac{\\color{#ff3333}{1^{3}}}{y^{3}}\\right)\n"
         ": 6 \\cdot  x^{2} : \\left(3 \\cdot \\frac{\\color{#009900}{1}}{y^{3}}\\right)\n"
         "Step 4    Convert: \\color{#5774f7}{\\left(6 \\cdot  x^{2}\\right)} : \\color{#bf5afa}{ "
         "\\left(3 \\cdot \\frac{1}{ y^{3}}\\right)}\n"
         ": \\frac{\\color{#5774f7}{6 \\cdot  x^{2}}}{\\color{#bf5afa}{3 \\cdot \\frac{1}{ "
         "y^{3}}}}\n"
         ": \\frac{\\color{#5774f7}{6}}{\\color{#bf5afa}{3}} \\cdot \\frac{\\color{#5774f7}{ "
         "x^{2}}}{\\color{#bf5afa}{\\frac{1}{ y^{3}}}}\n"
         "Step 5    Division: \\color{#ff3333}{\\frac{6}{3}} \\cdot \\frac{ x^{2}}{\\frac{1}{ "
         "y^{3}}}\n"
         ": \\color{#009900}{2} \\cdot \\frac{ x^{2}}{\\frac{1}{ y^{3}}}\n"
         "Step 6    Convert: 2 \\cdot \\frac{ x^{2}}{\\frac{1}{\\color{#bf5afa}{ y^{3}}}}\n"
         ": 2 \\cdot  x^{2}\\color{#bf5afa}{ y^{3}}\n"
         "Step 7    Result: \\left(6 \\cdot  x^{2}\\right) : \\left(3 \\cdot  y^{-3}\\right) = 2 "
         "\\cdot \\frac{ x^{2}}{\\frac{1}{ y^{3}}}\n"},
    });
}

} // namespace
} // namespace quarvel
