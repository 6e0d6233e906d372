/*
 * Runs the quadratic factorisation on typed coefficients and compares the texts of the steps it
 * writes. The tests go through the fixture's calculate, which builds a fresh context and model,
 * stores the reduced outcome in the fixture and returns the steps as lines. A test that looks at
 * the error or the parsed coefficients therefore reads outcome after the call, and sees the latest
 * call only.
 */
#include "calculators/quadratics/KivoFactorizeQuadratics.h"

#include "platform/foundation/LocalizedStrings.h"
#include "tests/calculators/quadratics/QuadraticsTestSupport.h"

#include <array>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::aTag;
using test::bTag;
using test::cTag;
using test::FactorizationOutcome;
using test::outcomeOf;
using test::stepLines;

class FactorizeQuadraticsTest : public ::testing::Test {
protected:
    // The language belongs to a shared object, so it is set before each test; the expected titles
    // are English.
    void SetUp() override { platform::Strings::shared().setLanguage("en"); }

    // The steps: [0] the input manager's row, [1] the input step, [r + 1] row r.
    std::vector<std::string> calculate(const std::string& a, const std::string& b,
                                       const std::string& c) {
        CalculationContext context;
        KivoFactorizeQuadratics model(context);
        outcome = outcomeOf(model, model.calculate(a, aTag, b, bTag, c, cTag));
        return stepLines(outcome);
    }

    // Overwritten by each calculate call.
    FactorizationOutcome outcome;
};

// Rows by their number (1 to 40) for each case: title and LaTeX.
TEST_F(FactorizeQuadraticsTest, RowsFollowTheChosenExample) {
    struct Row {
        const char* a;
        const char* b;
        const char* c;
        // Looked up at index row + 1, so 0 stands for the input step rather than for a numbered
        // row.
        int row;
        std::string line;
    };
    // For 1, 5, 6 the divisor B = 2 gives D = 6/2 = 3. The x terms then give C = 2.5 - 1.5A, and
    // AC = 1 becomes 1.5A^2 - 2.5A + 1 = 0 with the roots 1 and 0.66667. A = 1 leads to C = 1,
    // hence (1x + 2)(1x + 3).
    const std::vector<Row> rows{
        {"1", "5", "6", 0, ": 1.0x^2 + 5.0x + 6.0 = (Ax + B)(Cx + D)"},
        {"1", "5", "6", 5, ": II)\\quad5.0x\t= (BC + AD)x"},
        {"1", "5", "6", 9, "Try a divisor B of c = 6.0: D = 6.0/2"},
        {"1", "5", "6", 32, "Solution A1 (continue with this value): A_{1} = 1"},
        {"1", "5", "6", 33, "Solution A2: A_{2} \\approx 0.66667"},
        {"1", "5", "6", 34, "Insert A1 into IV: IV)\\quad2.5 + (-1.5)A_1\t= C_1"},
        {"1", "5", "6", 37, ": C_1 = 1"},
        {"1", "5", "6", 38, "Result: 1x^2 + 5x + 6 = ..."},
        {"1", "5", "6", 39, ": \\quad ... = (A_1 x + B)(C_1 x + D)"},
        {"1", "5", "6", 40, ": \\quad ... = (1x + 2)(1x + 3)"},
        {"2", "7", "3", 9, "Choose B = 1: D = 3.0/1"},
        {"2", "7", "3", 20, ": IV)\\quad7 + (-3)A\t= C"},
        {"2", "7", "3", 40, ": \\quad ... = (2x + 1)(1x + 3)"},
        // Equal sums: the A2 variant, tested last, is the example.
        {"1", "2", "1", 32, "Solution A1: A_{1} = 1"},
        {"1", "2", "1", 33, "Solution A2 (continue with this value): A_{2} = 1"},
        {"1", "2", "1", 36, ": 2 + (-1)\t= C_2"},
        {"1", "1", "-1", 40, ": \\quad ... \\approx (0.00618x + 0.01)(161.8034x + (-100))"},
        // x is a common factor: the rows that divide by B are left out.
        {"1", "2", "0", 6, ": III)\\quad0.0\t= BD"},
        {"1", "2", "0", 7, "Result: 1x^2 + 2x + 0 = ..."},
        {"1", "2", "0", 9, ": \\quad ... = (1x + 0)(1x + 2)"},
        // Numbers in exponent form are written as powers of ten; the result row keeps every
        // digit a six-digit text would cut.
        {"100000000000000000000", "1", "0", 0,
         ": 1 \\cdot 10^{20}x^2 + 1.0x + 0.0 = (Ax + B)(Cx + D)"},
        {"100000000000000000000", "1", "0", 4,
         "Compare the coefficients: I)\\quad1 \\cdot 10^{20}x^2 = (AC)x^2"},
        {"100000000000000000000", "1", "0", 7, "Result: 1 \\cdot 10^{20}x^2 + 1x + 0 = ..."},
        {"100000000000000000000", "1", "0", 9, ": \\quad ... = (1x + 0)(1 \\cdot 10^{20}x + 1)"},
        {"1", "1/100000000000000000000", "-1", 5,
         ": II)\\quad\\frac{1}{1 \\cdot 10^{20}}x\t= (BC + AD)x"},
        {"1", "1/100000000000000000000", "-1", 19,
         "Insert B and D: \\frac{\\frac{1}{1 \\cdot 10^{20}}}{1} - \\frac{(-1)}{1}A\t= C"},
        {"1", "1/100000000000000000000", "-1", 38,
         "Result: 1x^2 + \\frac{1}{1 \\cdot 10^{20}}x + -1 = ..."},
        {"1234567", "2", "0", 7, "Result: 1234567x^2 + 2x + 0 = ..."},
        {"1", "2", "-0", 7, "Result: 1x^2 + 2x + 0 = ..."},
    };
    for (const auto& row : rows) {
        const auto lines = calculate(row.a, row.b, row.c);
        // Guards the index used next; a failure here ends the test, so later cases are not run.
        ASSERT_LT(static_cast<std::size_t>(row.row + 1), lines.size())
            << row.a << " " << row.b << " " << row.c << " row " << row.row;
        EXPECT_EQ(lines[static_cast<std::size_t>(row.row + 1)], row.line)
            << row.a << " " << row.b << " " << row.c << " row " << row.row;
    }
}

TEST_F(FactorizeQuadraticsTest, OneFiveSixHasFortyRowsAndTheFurtherResults) {
    // Two leading lines, 40 rows, then 53 lines of further results. With c = 0 the short path ends
    // after 9 rows.
    EXPECT_EQ(calculate("1", "5", "6").size(), 2u + 40u + 53u);
    EXPECT_EQ(calculate("1", "2", "0").size(), 2u + 9u);
    EXPECT_EQ(outcome.c, 0.0);
}

TEST_F(FactorizeQuadraticsTest, NoRealFactorisationEndsInOneUnnumberedRow) {
    // The first triple has the discriminant 1 - 4 = -3.
    for (const auto& [a, b, c] :
         std::vector<std::array<const char*, 3>>{{"1", "1", "1"}, {"1", "1", "0.0000000000001"}}) {
        const auto lines = calculate(a, b, c);
        ASSERT_FALSE(outcome.errorId) << a << " " << b << " " << c;
        // Two leading lines and the closing row. The size is asserted first, so back() has an
        // element to return.
        ASSERT_EQ(lines.size(), 3u) << a << " " << b << " " << c;
        EXPECT_EQ(lines.back(), "No solution: ");
    }
}

TEST_F(FactorizeQuadraticsTest, AnEmptyFieldIsReportedWithItsTag) {
    // The returned lines are not needed; the call is made to fill outcome.
    calculate("1", "5", "");
    EXPECT_EQ(outcome.errorId, std::optional<std::string>("notEnoughInputValues"));
    EXPECT_EQ(outcome.errorTag, cTag);
    EXPECT_FALSE(outcome.solutionSteps);
}

} // namespace
} // namespace quarvel
