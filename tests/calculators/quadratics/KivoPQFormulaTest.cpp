/*
 * Checks the solver for x^2 + px + q = 0 through the step texts it writes, the coefficients it
 * prepares and the errors it reports. The fixture's calculate runs a new model on a new context
 * and copies what the cases need into a plain result, because the model ends with the call while
 * the context stays for later checks. Small helpers turn that result into lines, and most tests
 * walk a table of inputs through this path. The last test calls the model's fraction cancelling
 * directly.
 */
#include "calculators/quadratics/KivoPQFormula.h"

#include "platform/foundation/LocalizedStrings.h"
#include "tests/calculators/quadratics/QuadraticsTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {
namespace {

// The two tags differ, so an error on p cannot pass for one on q.
constexpr std::int64_t pTag = 1;
constexpr std::int64_t qTag = 2;

// What one calculation gave, as the cases read it: the failure's identifier and the tag of its
// field, or the steps with p and q as the preparation left them.
struct PQFormulaResult {
    // Set on failure only, whereas steps, p and q are set on success only. An empty optional never
    // equals a value, so comparing p of a failed calculation with a Fraction fails cleanly.
    std::optional<std::string> error;
    std::optional<std::int64_t> errorTag;
    std::optional<SolutionSteps> steps;
    std::optional<Fraction> p;
    std::optional<Fraction> q;
    // Filled on success and on failure alike.
    bool withFraction = false;
};

class PQFormulaTest : public ::testing::Test {
protected:
    // The expected titles are English, and the language is shared state, so each test sets it
    // again.
    void SetUp() override { platform::Strings::shared().setLanguage("en"); }

    PQFormulaResult calculate(const std::string& p, const std::string& q) {
        // A new context for each calculation keeps the steps of an earlier one out of the output.
        // It is a member because the error test reads its output after calculate has returned.
        context = std::make_unique<CalculationContext>();
        KivoPQFormula model(*context);
        const auto solved = model.calculate(p, pTag, q, qTag);
        PQFormulaResult result;
        // Read before the error check, so that both ways out carry it.
        result.withFraction = model.withFraction();
        if (!solved) {
            result.error = std::string(solved.error().identifier());
            // Stays empty when the error carries no tag, as the cases with an empty field expect.
            result.errorTag = test::firstTag(solved.error());
            return result;
        }
        result.steps = solved->steps;
        result.p = model.p();
        result.q = model.q();
        return result;
    }

    // "title: latex" of every step.
    static std::vector<std::string> lines(const PQFormulaResult& result) {
        // A failed calculation has no steps and so yields no lines.
        return test::stepLines(result.steps.value_or(SolutionSteps{}));
    }
    static std::string last(const PQFormulaResult& result) {
        const auto all = lines(result);
        // back() on an empty vector is undefined, so a result without steps gives an empty text.
        return all.empty() ? "" : all.back();
    }
    static bool hasLine(const PQFormulaResult& result, const std::string& line) {
        for (const auto& each : lines(result)) {
            // The whole line must match, including the step number, so a step that moves to
            // another position counts as missing.
            if (each == line) {
                return true;
            }
        }
        return false;
    }

    // Created here as well as in calculate, because the cancelling test dereferences it without
    // calculating first.
    std::unique_ptr<CalculationContext> context = std::make_unique<CalculationContext>();
};

TEST_F(PQFormulaTest, WholeCoefficientsGiveTheTenNumberedStepsAndTheResult) {
    // Half of p is 1, so the root is taken of 1^2 - (-3) = 4. Then -1 + 2 = 1 and -1 - 2 = -3.
    const std::vector<std::string> expected{
        "Step 1    Your Input: p = 2 \\quad q = -3",
        "Step 2    Quadratic equation: 0 = x^2 + p \\cdot x + q = x^2 + 2 \\cdot x + (-3)",
        "Step 3    p-q Formula: x_{1,2} = - \\frac{p}{2} \\pm \\sqrt{ \\left( \\frac{p}{2} "
        "\\right)^2 -q}",
        "Step 4    Insert: x_{1,2} = - \\frac{2}{2} \\pm \\sqrt{ \\left( \\frac{2}{2} \\right)^2 "
        "-  (-3)}",
        "Step 5    Calculate: x_{1,2} = - 1 \\pm \\sqrt{  1 ^2 -  (-3)}",
        "Step 6    Square: x_{1,2} = - 1 \\pm \\sqrt{ 1 - (-3)}",
        "Step 7    Subtraction: x_{1,2} = - 1 \\pm \\sqrt{4} ",
        "Step 8    Extract a root: x_{1,2} = -1 \\pm 2",
        "Step 9    Addition: x_1 = -1 + 2.0 = 1.0",
        "Step 10    Subtraction: x_2 = -1 -  2.0 = -3.0",
        "Result: x_1 = 1.0 \\quad x_2 = -3.0",
    };
    const auto result = calculate("2", "-3");
    EXPECT_EQ(lines(result), expected);
    EXPECT_FALSE(result.error);
    // A whole number is held as a fraction over 1.
    EXPECT_EQ(result.p, (Fraction{2.0, 1.0}));
    EXPECT_EQ(result.q, (Fraction{-3.0, 1.0}));
    EXPECT_FALSE(result.withFraction);
}

// One line per case: a step that must appear and the last step.
TEST_F(PQFormulaTest, CasesWriteTheirDistinctiveStepsAndResults) {
    struct Row {
        const char* p;
        const char* q;
        // May be empty, in which case only the last step is compared.
        std::vector<std::string> some;
        // An empty text means that the last step is not compared.
        std::string last;
    };
    // For p = 1/2 and q = -1/2, half of p is 1/4 and the root is taken of 1/16 + 1/2 = 18/32 =
    // 0.5625. That is 0.75, so the solutions are -0.25 + 0.75 = 0.5 and -0.25 - 0.75 = -1. For p =
    // 2 and q = 5 the value under the root is 1 - 5 = -4, and the result keeps the root
    // unevaluated. Results are rounded to three places and then written with \approx: 0.0625
    // appears as 0.063. In the last row the greatest common divisor is 9, and 123456789/9 =
    // 13717421.
    const std::vector<Row> rows{
        {"1/2",
         "-1/2",
         {"Step 5    Double fraction: x_{1,2} = - \\frac{1}{2}\\cdot \\frac{1}{2} \\pm \\sqrt{ "
          "\\left( \\frac{1}{2}\\cdot \\frac{1}{2} \\right)^2 -  \\frac{(-1)}{2}}",
          "Step 6    Calculate: x_{1,2} = - \\frac{1}{4} \\pm \\sqrt{ \\left(\\frac{1}{4}"
          "\\right) ^2 -  \\frac{(-1)}{2}}",
          "Step 7    Square: x_{1,2} = - \\frac{1}{4} \\pm \\sqrt{ \\frac{1}{16} - "
          "\\frac{(-1)}{2}}",
          "Step 8    Bring to a common denominator: x_{1,2} =  - \\frac{1}{4} \\pm "
          "\\sqrt{\\frac{1 \\cdot 2}{16  \\cdot 2} - \\frac{ \\left( -1 \\right) \\cdot 16}{2  "
          "\\cdot 16}}",
          "Step 9    Subtraction: x_{1,2} = - \\frac{1}{4} \\pm \\sqrt{\\frac{18}{32}} ",
          "Step 10    Calculate: x_{1,2} = (-0.25) \\pm \\sqrt{0.5625}",
          "Step 11    Extract a root: x_{1,2} = -0.25 \\pm 0.75"},
         "Result: x_1 = 0.5 \\quad x_2 = -1.0"},
        {"0",
         "0",
         {"Step 4    Insert: x_{1,2} = - \\frac{0}{2} \\pm \\sqrt{ \\left( \\frac{0}{2} "
          "\\right)^2 -  0}= 0 \\pm \\sqrt{   0}"},
         "Result: x_1 =  0 \\quad x_2 =  0"},
        {"0",
         "-4",
         {"Step 5    Extract a root: x_{1,2} = 0 \\pm 2"},
         "Result: x_1 = 2.0 \\quad x_2 = -2.0"},
        {"4",
         "0",
         {"Step 5    Calculate: x_{1,2} = - 2 \\pm \\sqrt{  2 ^2 -  0}",
          "Step 6    Square: x_{1,2} = - 2 \\pm \\sqrt{  4}"},
         "Result: x_1 = 0.0 \\quad x_2 = -4.0"},
        {"-2",
         "-3",
         {"Step 5    Calculate: x_{1,2} = - (-1) \\pm \\sqrt{  (-1) ^2  -  (-3)}"},
         "Result: x_1 = 3.0 \\quad x_2 = -1.0"},
        {"2",
         "1",
         {"Step 6    Square: x_{1,2} = - 1 \\pm \\sqrt{ 1 - 1}"},
         "Result: x_1 = -1.0 \\quad x_2 = -1.0"},
        {"2",
         "5",
         {},
         "Result: \\begin{eqalign} x_1 &=  (-1) + \\sqrt{(-4)} \\\\ x_2 &=  (-1) - "
         "\\sqrt{(-4)}\\end{eqalign} "},
        {"2",
         "-1",
         {"Step 8    Extract a root: x_{1,2} \\approx -1 \\pm 1.4142135624",
          "Step 9    Addition: x_1 \\approx -1 + 1.4142135624 \\approx 0.4142135624"},
         "Result: x_1 \\approx 0.414 \\quad x_2 \\approx -2.414"},
        // An exact root of more than three places; one that doubles make whole.
        {"0",
         "-1/256",
         {"Step 6    Extract a root: x_{1,2} = 0 \\pm 0.0625"},
         "Result: x_1 \\approx 0.063 \\quad x_2 \\approx -0.063"},
        {"9007199254740992",
         "1/7",
         {"Step 10    Extract a root: x_{1,2} \\approx -4503599627370496 \\pm 4503599627370496"},
         ""},
        // -p/2 = -1/3 is rounded where it is written, though the root 1 is exact.
        {"2/3", "-8/9", {}, "Result: x_1 \\approx 0.667 \\quad x_2 \\approx -1.333"},
        {"1.5",
         "0.5",
         {"Step 2    Expand: p = \\frac{1.5 \\cdot 10}{1 \\cdot 10} = \\frac{15}{10} \\quad q = "
          "\\frac{0.5 \\cdot 10}{1 \\cdot 10} = \\frac{5}{10}",
          "Step 3    Modified Input: p = \\frac{15}{10} \\quad q = \\frac{5}{10}"},
         "Result: x_1 = -0.5 \\quad x_2 = -1.0"},
        {"0.1234567",
         "0",
         {"Step 2    Expand: p = \\frac{0.1234567 \\cdot 10000000}{1 \\cdot 10000000} = "
          "\\frac{1234567}{10000000} \\quad q = 0"},
         "Result: x_1 \\approx 0.0 \\quad x_2 \\approx -0.123"},
        {"1234567",
         "0",
         {"Step 1    Your Input: p = 1234567 \\quad q = 0"},
         "Result: x_1 = 0.0 \\quad x_2 = -1234567.0"},
        {"3/3", "2", {"Step 2    Modified Input: p = 1 \\quad q = 2"}, ""},
        {"1/-2", "0", {"Step 2    Modified Input: p = \\frac{(-1)}{2} \\quad q = 0"}, ""},
        // Whole numbers far apart cancel by Euclid's algorithm, not by counting down.
        {"123456789/987654321",
         "0",
         {"Step 7    Cancel: x_{1,2} = - \\frac{13717421}{219478738} \\pm \\sqrt{  "
          "\\left(\\frac{13717421}{219478738}\\right) ^2 -  0}"},
         ""},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.p, row.q);
        // The message is built only when the assertion fails, that is when error holds a value, so
        // dereferencing it there is valid.
        ASSERT_FALSE(result.error) << row.p << " " << row.q << ": " << *result.error;
        for (const auto& line : row.some) {
            EXPECT_TRUE(hasLine(result, line))
                << row.p << " " << row.q << " lacks\n  " << line << "\nhas\n  "
                << ::testing::PrintToString(lines(result));
        }
        if (!row.last.empty()) {
            EXPECT_EQ(last(result), row.last) << row.p << " " << row.q;
        }
    }
}

// The smaller root is q over the larger one: m ± s would cancel it to 0.
TEST_F(PQFormulaTest, ARootFarSmallerThanTheOtherIsNeverZero) {
    // For p = 10^15 and q = 1 the larger root is about -10^15, and 1 divided by it gives -10^-15.
    // In doubles the root of (p/2)^2 - 1 equals p/2, so the plain sum would be 0. With p = 100000
    // and q = -3 the same division gives -3/-100000 = 3 * 10^-5. The last row shows that ordinary
    // roots are still written as exact.
    const struct {
        const char *p, *q, *result;
    } rows[] = {
        {"1000000000000000", "1",
         "Result: x_1 \\approx -1 \\cdot 10^{-15} \\quad x_2 \\approx -1000000000000000.0"},
        {"-1000000000000000", "1",
         "Result: x_1 \\approx 1000000000000000.0 \\quad x_2 \\approx 1 \\cdot 10^{-15}"},
        {"100000", "-3", "Result: x_1 \\approx 3 \\cdot 10^{-5} \\quad x_2 \\approx -100000.0"},
        {"2", "-3", "Result: x_1 = 1.0 \\quad x_2 = -3.0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(last(calculate(row.p, row.q)), row.result) << row.p << ", " << row.q;
    }
}

TEST_F(PQFormulaTest, PreparationReturnsTheNormalisedCoefficients) {
    struct Row {
        const char* p;
        const char* q;
        Fraction expectedP;
        Fraction expectedQ;
        // False for decimals, even though 1.5 becomes 15/10, and for 3/3, which comes down to 1.
        // True in the rows where p or q stays a typed fraction.
        bool withFraction;
    };
    // Decimals are expanded but not cancelled, so 1.5 stays 15/10. A minus sign in the denominator
    // moves to the numerator, as 1/-2 becomes -1/2, and a zero numerator gives 0/1 whatever was
    // below it.
    const std::vector<Row> rows{
        {"1.5", "0.5", {15, 10}, {5, 10}, false},
        {"3/3", "2", {1, 1}, {2, 1}, false},
        {"1/-2", "3", {-1, 2}, {3, 1}, true},
        {"0/5", "1/2", {0, 1}, {1, 2}, true},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.p, row.q);
        EXPECT_EQ(result.p, row.expectedP) << row.p;
        EXPECT_EQ(result.q, row.expectedQ) << row.q;
        EXPECT_EQ(result.withFraction, row.withFraction) << row.p << " " << row.q;
    }
}

TEST_F(PQFormulaTest, ErrorsNameTheFieldAtFaultAndWriteNoStep) {
    struct Row {
        const char* p;
        const char* q;
        const char* error;
        // Empty for a missing input, where the error names no field.
        std::optional<std::int64_t> tag;
    };
    // The rows cover malformed texts, a zero denominator, missing input and numbers out of range.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is refused rather than
    // replaced by its neighbour. Texts such as inf and nan count as malformed even though common
    // number parsers accept them.
    const std::vector<Row> rows{
        {"1/2/3", "1", "inputParameterError", pTag},
        {"1", "4/0", "inputZeroInDenominator", qTag},
        {"", "1", "notEnoughInputValues", std::nullopt},
        {"1", "", "notEnoughInputValues", std::nullopt},
        {"3/", "1", "inputParameterError", pTag},
        {"1", "/4", "inputParameterError", qTag},
        {"/", "1", "inputParameterError", pTag},
        {"abc", "1", "inputParameterError", pTag},
        {"1", "1.2.3", "inputParameterError", qTag},
        {"inf", "1", "inputParameterError", pTag},
        {"1", "nan", "inputParameterError", qTag},
        {"1/inf", "1", "inputParameterError", pTag},
        {"1e60", "1", "valuesToBig", pTag},
        {"1", "1e-60", "valuesToBig", qTag},
        {"1", "1e308/3", "valuesToBig", qTag},
        // Beyond 2^53 only some whole numbers are doubles: the typed one is kept or refused.
        {"99999999999999999999", "1", "valuesToBig", pTag},
        {"1", "9007199254740993/2", "valuesToBig", qTag},
        {"--1", "1", "inputParameterError", pTag},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.p, row.q);
        EXPECT_EQ(result.error, std::optional<std::string>(row.error)) << row.p << " " << row.q;
        EXPECT_EQ(result.errorTag, row.tag) << row.p << " " << row.q;
        EXPECT_FALSE(result.steps) << row.p << " " << row.q;
        // The steps in the context are checked apart from the returned ones, so a calculation that
        // writes some steps and then fails is caught too.
        EXPECT_TRUE(context->output.solutionSteps.empty()) << row.p << " " << row.q;
    }
}

// Odd texts never crash and every step's LaTeX holds no "nan" or "inf".
TEST_F(PQFormulaTest, AnyTypedTextGivesAnErrorOrFiniteSteps) {
    // Each text is used for p and for q, which makes 26 * 26 = 676 pairs, including those where
    // both fields are odd.
    const std::vector<std::string> texts{"",
                                         "-",
                                         ".",
                                         "-.",
                                         "0",
                                         "-0",
                                         "1e-05",
                                         "1e-320",
                                         "1e50",
                                         "9e15",
                                         "12345678901234567",
                                         "0.000000000001",
                                         "/-0",
                                         "-0/-0",
                                         "0x10",
                                         " 1",
                                         "1 ",
                                         "1e",
                                         "3.",
                                         ".5",
                                         "99999999/3",
                                         "1/3",
                                         "-1/3",
                                         "7e-7",
                                         "0.1/0.3",
                                         "1e49/1e-1"};
    for (const auto& p : texts) {
        for (const auto& q : texts) {
            const auto result = calculate(p, q);
            // An error is an accepted outcome here; which pairs fail is not pinned down.
            if (result.error) {
                continue;
            }
            for (const auto& line : lines(result)) {
                // The search is case-sensitive, hence the two spellings. It runs over the whole
                // line, title included.
                EXPECT_EQ(line.find("nan"), std::string::npos) << p << " " << q << ": " << line;
                EXPECT_EQ(line.find("NaN"), std::string::npos) << p << " " << q << ": " << line;
                EXPECT_EQ(line.find("inf"), std::string::npos) << p << " " << q << ": " << line;
            }
        }
    }
}

TEST_F(PQFormulaTest, CancellingUsesTheGreatestCommonDivisorOfSafeWholeNumbers) {
    // One model serves all the rows, so a divisor left over from the previous row would show up as
    // a mismatch.
    KivoPQFormula model(*context);
    struct Row {
        double a;
        double b;
        double expectedA;
        double expectedB;
        double divisor;
    };
    // 12/18 is divided by 6 and gives 2/3. The divisor is positive even for -4/2, so the sign
    // stays on the numerator; 8/-1 likewise comes back unchanged. Values that are not whole, such
    // as 1.5, or that lie beyond the exact whole numbers of a double, such as 1e20, are left alone
    // with the divisor 1.
    const std::vector<Row> rows{
        {12, 18, 2, 3, 6},
        {-4, 2, -2, 1, 2},
        {7, 5, 7, 5, 1},
        {1, 8, 1, 8, 1},
        {8, -1, 8, -1, 1},
        {1.5, 3, 1.5, 3, 1},
        {1e20, 2e20, 1e20, 2e20, 1},
    };
    for (const auto& row : rows) {
        // Has to come before divisor() is read, which reports the divisor of this call.
        const auto [a, b] = model.cancelFraction(row.a, row.b);
        EXPECT_EQ(a, row.expectedA) << row.a << "/" << row.b;
        EXPECT_EQ(b, row.expectedB) << row.a << "/" << row.b;
        EXPECT_EQ(model.divisor(), row.divisor) << row.a << "/" << row.b;
    }
}

} // namespace
} // namespace quarvel
