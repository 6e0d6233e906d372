#include "calculators/quadratics/KivoACMethod.h"

#include "platform/foundation/LocalizedStrings.h"
#include "tests/calculators/quadratics/QuadraticsTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::aTag;
using test::bTag;
using test::cTag;
using test::FactorizationOutcome;
using test::outcomeOf;
using test::stepLines;

class ACMethodTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Strings::shared().setLanguage("en"); }

    FactorizationOutcome calculate(const std::string& a, const std::string& b,
                                   const std::string& c) {
        CalculationContext context;
        KivoACMethod model(context);
        auto outcome = outcomeOf(model, model.calculate(a, aTag, b, bTag, c, cTag));
        candidates = model.allTmps().size();
        return outcome;
    }

    std::size_t candidates = 0;
};

// Every row of x² + 5x + 6 up to the example, numbered as the method counts its steps.
TEST_F(ACMethodTest, OneFiveSixWritesTheNineRowsAndEveryFurtherFactorisation) {
    const std::vector<std::string> expected{
        "Your Input: ax^{2} + bx + c = ({?} + {?})({?} + {?})",
        "Step 1    Your Input: \\begin{eqalign}&1.0x^2 + 5.0x + 6.0 = Ax^2 + Bx + C \\\\& A = 1.0 "
        "\\quad B = 5.0 \\quad C = 6.0 \\end{eqalign}",
        "Step 2    AC Method: \\begin{eqalign}&{?}_1 \\cdot {?}_2 = A \\cdot C \\\\&{?}_1 + {?}_2 "
        "= B "
        "\\end{eqalign}",
        "Step 3    Insert: \\begin{eqalign}&{?}_1 \\cdot {?}_2 = 1.0 \\cdot 6.0 \\\\&{?}_1 + {?}_2 "
        "= 5.0 "
        "\\end{eqalign}",
        "Step 4    Calculate: \\begin{eqalign}&3 \\cdot 2 = 6 \\\\&3 + 2 = 5.0 \\end{eqalign}",
        ": \\begin{eqalign} {?}_1 = & \\, 3 \\\\ {?}_2 = & \\, 2 \\end{eqalign}",
        "Step 5    Split the middle term: 1.0x^2 + \\color{#5774f7}{5.0x} + 6.0 = 1.0x^2 + "
        "\\color{#5774f7}{{?}_1 x + {?}_2 x} + 6.0",
        "Step 6    Insert: \\begin{eqalign}&=1.0x^2 + \\color{#5774f7}{{?}_1 x} + "
        "\\color{#bf5afa}{{?}_2 x} + 6.0 \\\\&=1.0x^2 + \\color{#5774f7}{3x} + "
        "\\color{#bf5afa}{2x} + 6.0 \\end{eqalign}",
        "Step 7    Convert: \\begin{eqalign}&= \\color{#5774f7}{1.0x^2 + 3x} + "
        "\\color{#bf5afa}{2x + 6.0} \\\\&= \\color{#5774f7}{1x(1x + 3)} + "
        "\\color{#bf5afa}{2(1x + 3)} \\end{eqalign}",
        "Step 8    Convert: \\begin{eqalign}&= \\color{#5774f7}{1x}\\color{#bf5afa}{(1x + 3)} + "
        "\\color{#5774f7}{2}\\color{#bf5afa}{(1x + 3)} \\\\&= \\color{#5774f7}{(1x + "
        "2)}\\color{#bf5afa}{(1x + 3)} \\end{eqalign}",
        "Step 9    Result: 1.0x^2 + 5.0x + 6.0 = (1x + 2)(1x + 3) ",
        "More results: \\quad ... \\approx (0.66667x + 2)(1.5x + 3)",
        ": \\quad ... = (0.005x + 0.01)(200x + 600)",
    };
    const auto outcome = calculate("1", "5", "6");
    const auto lines = stepLines(outcome);
    ASSERT_EQ(lines.size(), 11u + 53u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 13), expected);
    EXPECT_EQ(candidates, 27u);
    EXPECT_EQ(outcome.a, 1.0);
    EXPECT_EQ(outcome.b, 5.0);
    EXPECT_EQ(outcome.c, 6.0);
    EXPECT_FALSE(outcome.withFraction);
}

// The input step, the example row and the number of further rows of each case.
TEST_F(ACMethodTest, EachCaseChoosesTheExampleWithTheFewestDecimalPlaces) {
    struct Row {
        const char* a;
        const char* b;
        const char* c;
        std::string example; // the "Result" row after its title
    };
    const std::vector<Row> rows{
        {"2", "7", "3", "2.0x^2 + 7.0x + 3.0 = (2x + 1)(1x + 3) "},
        {"1", "-1", "-6", "1.0x^2 + -1.0x + -6.0 = (1x + 2)(1x + (-3)) "},
        {"3", "-10", "8", "3.0x^2 + -10.0x + 8.0 = ((-1)x + 2)((-3)x + 4) "},
        {"1", "2", "1", "1.0x^2 + 2.0x + 1.0 = (1x + 1)(1x + 1) "},
        {"1", "1", "-1", "1.0x^2 + 1.0x + -1.0 \\approx (0.00618x + 0.01)(161.8034x + (-100)) "},
        // x is a common factor.
        {"1", "2", "0", "1.0x^2 + 2.0x + 0.0 = (1x + 0)(1x + 2) "},
        // N = 0.29 · 100 is rounded to 29; of the equal sums the first candidate keeps the lower
        // maximum.
        {"1", "1.29", "0.29", "1.0x^2 + 1.29x + 0.29 = (0.01x + 0.01)(100x + 29) "},
        // A fraction enters by its value.
        // Typed fractions stand as fractions, not as machine decimals.
        {"1/2", "3/2", "1", "\\frac{1}{2}x^2 + \\frac{3}{2}x + 1.0 = (0.5x + 1)(1x + 1) "},
        {"1/3", "1", "2/3",
         "\\frac{1}{3}x^2 + 1.0x + \\frac{2}{3} \\approx (0.01x + 0.01)(33.33333x + 66.66667) "},
        // Numbers in exponent form are written as powers of ten; a whole number is not rounded.
        {"100000000000000000000", "1", "0",
         "1 \\cdot 10^{20}x^2 + 1.0x + 0.0 = (1x + 0)(1 \\cdot 10^{20}x + 1) "},
        {"1", "1/100000000000000000000", "-1",
         "1.0x^2 + \\frac{1}{1 \\cdot 10^{20}}x + -1.0 = ((-1)x + 1)((-1)x + (-1)) "},
    };
    for (const auto& row : rows) {
        const auto lines = stepLines(calculate(row.a, row.b, row.c));
        const auto result = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("Step 9    Result: ", 0) == 0;
        });
        ASSERT_NE(result, lines.end()) << row.a << " " << row.b << " " << row.c;
        EXPECT_EQ(result->substr(std::string("Step 9    Result: ").size()), row.example)
            << row.a << " " << row.b << " " << row.c;
    }
}

TEST_F(ACMethodTest, CandidatesAreTheDivisorsOfTheScaledConstant) {
    struct Row {
        const char* c;
        std::vector<double> bs;
    };
    const std::vector<Row> rows{
        {"0.29", {0.01, 0.29}},
        {"0.125", {0.001, 0.005, 0.025, 0.125}},
        // With S = 70 the divisors of S up to N = 50 join those of N.
        {"-0.5", {0.01, 0.02, 0.05, 0.07, 0.1, 0.14, 0.25, 0.35, 0.5}},
        {"0", {0}},
    };
    for (const auto& row : rows) {
        CalculationContext context;
        KivoACMethod model(context);
        model.calculate("1", aTag, "1", bTag, row.c, cTag);
        std::vector<double> bs;
        for (const auto& tmp : model.allTmps()) {
            bs.push_back(tmp.B);
        }
        EXPECT_EQ(bs, row.bs) << row.c;
    }
}

// Without a real factorisation the steps end in one numbered "No solution" row.
TEST_F(ACMethodTest, NoRealFactorisationEndsInNoSolution) {
    for (const auto& [a, b, c] : std::vector<std::array<const char*, 3>>{
             {"1", "1", "1"}, {"1", "1", "0.0000000000001"}, {"2", "0", "3"}}) {
        const auto outcome = calculate(a, b, c);
        ASSERT_FALSE(outcome.errorId) << a << " " << b << " " << c;
        const auto lines = stepLines(outcome);
        ASSERT_EQ(lines.size(), 3u) << a << " " << b << " " << c;
        EXPECT_EQ(lines.back(), "Step 2    No solution: ");
    }
}

TEST_F(ACMethodTest, ErrorsNameTheFirstFieldAtFault) {
    struct Row {
        const char* a;
        const char* b;
        const char* c;
        const char* error;
        std::optional<std::int64_t> tag;
    };
    const std::vector<Row> rows{
        {"1", "", "6", "notEnoughInputValues", bTag},
        {"", "5", "", "notEnoughInputValues", aTag},
        // c · 100 beyond 2^53: the divisor search cannot run on exact whole numbers.
        {"1", "5", "100000000000000", "valuesToBig", cTag},
        {"1", "5", "1/0", "inputZeroInDenominator", cTag},
        {"1", "5", "1/2/3", "inputParameterError", cTag},
        // Without the square term there is no quadratic to factorise.
        {"0", "2", "4", "mustNotBeZero", aTag},
        {"0/5", "1", "6", "mustNotBeZero", aTag},
        {"-0", "1", "0", "mustNotBeZero", aTag},
    };
    for (const auto& row : rows) {
        const auto outcome = calculate(row.a, row.b, row.c);
        EXPECT_EQ(outcome.errorId, std::optional<std::string>(row.error))
            << row.a << " " << row.b << " " << row.c;
        EXPECT_EQ(outcome.errorTag, row.tag) << row.a << " " << row.b << " " << row.c;
        EXPECT_FALSE(outcome.solutionSteps);
        EXPECT_FALSE(outcome.a);
    }
}

// A square term tiny beside the others: A and C come from A·C = a instead of a difference that
// cancels to 0, so the example still factorises the quadratic.
TEST_F(ACMethodTest, ATinySquareTermKeepsItsFactor) {
    CalculationContext context;
    KivoACMethod model(context);
    const auto outcome =
        outcomeOf(model, model.calculate("-1/100000000000000000000", aTag, "1", bTag, "6", cTag));
    ASSERT_FALSE(outcome.errorId);
    ASSERT_TRUE(model.choosenExample());
    const auto& example = *model.choosenExample();
    const double a = model.isA1Example() ? example.A1 : example.A2;
    const double c = model.isA1Example() ? example.C1 : example.C2;
    EXPECT_NEAR(a * c / -1e-20, 1.0, 1e-12);
    EXPECT_NEAR(a * example.D + example.B * c, 1.0, 1e-12);
}

// Odd texts never crash, and no step shows a number that is not one.
TEST_F(ACMethodTest, AnyTypedTextGivesAnErrorOrStepsWithoutNaN) {
    const std::vector<std::string> texts{"0",          "-1",  "0.5", "1/3",          "-",
                                         ".",          "1e5", "7x",  "999999999999", "0.001",
                                         "-0.0000001", "3/-4"};
    for (const auto& a : texts) {
        for (const auto& c : texts) {
            const auto outcome = calculate(a, "1", c);
            for (const auto& line : stepLines(outcome)) {
                EXPECT_EQ(line.find("NaN"), std::string::npos) << a << " 1 " << c << ": " << line;
                EXPECT_EQ(line.find("nan"), std::string::npos) << a << " 1 " << c << ": " << line;
                EXPECT_EQ(line.find("inf"), std::string::npos) << a << " 1 " << c << ": " << line;
            }
        }
    }
}

} // namespace
} // namespace quarvel
