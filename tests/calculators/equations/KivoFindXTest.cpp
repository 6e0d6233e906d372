/*
 * Checks the solver for equations in x from typed text to listed roots: the error and side of a
 * refused input, the LaTeX of the steps, and the roots with their "=" or "\approx". The fixture
 * runs a fresh model over one shared output and turns the result into a single string, which
 * tables of rows compare with the expected text. Random tests then build equations whose answer is
 * known another way: from chosen roots, from a small evaluator of the same text, or from sign
 * changes. The language and number locale have to be set before an equation is solved, because
 * titles and digits are compared as text. The last test feeds coefficients straight to the
 * polynomial root finder.
 */
#include "calculators/equations/KivoFindX.h"

#include "calculators/equations/RealRoots.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace quarvel {
namespace {

// The two tags differ so that the text after "@" in errorOf tells which side an error belongs to:
// 11 for the left, 12 for the right.
constexpr std::int64_t leftTag = 11;
constexpr std::int64_t rightTag = 12;

// One equation and what is expected of it.
struct Row {
    std::string left;
    std::string right;
    // Has to match the reader the row goes through: an error text for errorOf, all steps for
    // latexOf, the result steps for solutionOf.
    std::string expected;
};

// Holds the helpers that turn a calculation into comparable text. They are public because a test
// body belongs to a derived class, where taking the address of a protected member as
// &FindXTest::errorOf would not compile.
class FindXTest : public ::testing::Test {
protected:
    // solutionOf searches for English titles and the rows expect numbers like "2,500,000", so both
    // settings are fixed here rather than taken from the machine.
    void SetUp() override {
        platform::Strings::shared().setLanguage("en");
        platform::setNumberLocale("en_US");
    }
    // Drops the number locale a test chose, such as the German one in
    // ResultsFollowTheNumberLocale. The language stays as SetUp set it.
    void TearDown() override { platform::setNumberLocale(""); }

public:
    // Clears the shared output first, since one test sends many equations through it. The model
    // ends with this call, so a test that needs it afterwards, for solve() or evaluate(), has to
    // build its own.
    CalculationResult calculate(std::string_view left, std::string_view right) {
        output.reset();
        KivoFindX model(output);
        return model.calculate(left, leftTag, right, rightTag);
    }

    // Call it for a failed result only. The leading "error " keeps an unexpected refusal
    // recognizable among the LaTeX texts of latexOf and solutionOf.
    static std::string errorText(const CalculationResult& result) {
        return std::string("error ") + std::string(result.error().identifier());
    }

    // The steps of a solution; none for an error.
    static SolutionSteps stepsOf(const CalculationResult& result) {
        // The conditional tests for success before it touches the steps, so a failed result is
        // never dereferenced.
        return result ? result->steps : SolutionSteps{};
    }

    // "identifier@tag", "identifier" without a tag, or "ok".
    std::string errorOf(std::string_view left, std::string_view right) {
        const CalculationResult result = calculate(left, right);
        if (result) {
            return "ok";
        }
        std::string text(result.error().identifier());
        // Only the first tag is written. An error that names no side stays a bare identifier, as
        // "notEnoughInputValues" does for two empty sides.
        if (const auto tags = result.error().tags(); !tags.empty()) {
            text += "@" + std::to_string(tags.front());
        }
        return text;
    }

    // The LaTeX of every step after "Your Input", joined by " | ".
    std::string latexOf(std::string_view left, std::string_view right) {
        const CalculationResult result = calculate(left, right);
        if (!result) {
            return errorText(result);
        }
        std::string joined;
        // Starts at 1 to leave out "Your Input". A result with no steps skips the loop and gives
        // an empty text.
        for (std::size_t i = 1; i < result->steps.size(); ++i) {
            joined += (joined.empty() ? "" : " | ") + result->steps[i].at("latexString");
        }
        return joined;
    }

    // The result steps only: everything after the last simplification step.
    std::string solutionOf(std::string_view left, std::string_view right) {
        const CalculationResult result = calculate(left, right);
        if (!result) {
            return errorText(result);
        }
        std::string joined;
        for (const auto& step : result->steps) {
            const std::string& title = step.at("title");
            // A later root has an empty title, so an untitled step counts only once a result has
            // been collected. For x^2 = 4 the titled step brings x_{1} and the untitled one after
            // it x_{2}; an untitled step before the first result is left out.
            const bool isResult = title.find("Result") != std::string::npos ||
                                  title.find("No solution") != std::string::npos ||
                                  (title.empty() && !joined.empty());
            if (isResult) {
                joined += (joined.empty() ? "" : " | ") + step.at("latexString");
                // The step for "No solution" may have no LaTeX at all. Writing the words keeps it
                // apart from an equation for which no result step was found.
                if (step.at("latexString").empty()) {
                    joined += "no solution";
                }
            }
        }
        return joined;
    }

    // Every row through one of the readers above; a failing row names its equation.
    void expectRows(const std::vector<Row>& rows,
                    std::string (FindXTest::*read)(std::string_view, std::string_view)) {
        // The reader is a pointer to a member function, so one loop serves errorOf, latexOf and
        // solutionOf. EXPECT_EQ lets the remaining rows run after a mismatch.
        for (const Row& row : rows) {
            EXPECT_EQ((this->*read)(row.left, row.right), row.expected)
                << "left '" << row.left << "', right '" << row.right << "'";
        }
    }

    // GoogleTest builds a new fixture for each test, so it starts fresh there; within a test it is
    // reset before each further calculation.
    KivoStringOutput output;
};

TEST_F(FindXTest, SyntaxCheckNamesTheFirstBrokenRuleAndTheSide) {
    // Neighbouring rows differ by a character or two to pin down where one rule ends and the next
    // begins: "2*-3" passes, "2-*3" is an operatorFailure and "2*--3" has toManyOperators. Where a
    // text breaks several rules, the expected identifier also fixes which one is reported, so
    // reordering the checks changes these results.
    const std::vector<Row> rows{
        {"", "", "notEnoughInputValues"},
        {"", "3x", "ok"},
        {"0", "-0", "ok"},
        {"+x", "1", "wrongFirstSymbol@11"},
        {"x", "*2", "wrongFirstSymbol@12"},
        {"/2", "1", "wrongFirstSymbol@11"},
        {"-x", "1", "ok"},
        {")x", "1", "toManyBrackets@11"},
        {"2-)", "1", "toManyBrackets@11"},
        {"(2-)", "1", "inputParameterError@11"},
        {"2..5", "1", "toManyDots@11"},
        {"2*-3", "x", "ok"},
        {"2-*3", "x", "operatorFailure@11"},
        {"2**3", "x", "operatorFailure@11"},
        {"2-+3", "x", "operatorFailure@11"},
        {"2*--3", "x", "toManyOperators@11"},
        {"(+2)", "x", "inputParameterError@11"},
        {"(-2)", "x", "ok"},
        {"(--2)", "x", "inputParameterError@11"},
        {"(-.5)", "x", "inputParameterError@11"},
        {"(-(x))", "1", "ok"},
        {"2^2", "x", "powerOfError@11"},
        {"x^", "1", "powerOfError@11"},
        {"x^-2", "1", "powerOfError@11"},
        {"x^(2)", "1", "powerOfError@11"},
        {"x^2", "4", "ok"},
        {"3x^10", "3", "ok"},
        {"2(x+1)", "1", "unclearDigitBracketCombination@11"},
        {"(x+1)2", "1", "unclearDigitBracketCombination@11"},
        {"x", "(x+1)x", "unclearDigitBracketCombination@12"},
        {"2*(x+1)", "(x+1)(x-1)", "ok"},
        {"xx", "1", "toManyX@11"},
        {"x*x", "1", "ok"},
        {"x2", "1", "digitBehindX@11"},
        {"x.5", "1", "digitBehindX@11"},
        {"x^2x", "1", "ok"},
        {"2+", "1", "wrongLastSymbol@11"},
        {"x", "2.", "wrongLastSymbol@12"},
        {"(2+3))", "x", "toManyBrackets@11"},
        {"((2+3)", "x", "missingBrackets@11"},
        {"x+(", "1", "wrongLastSymbol@11"},
        {"(x+(x)", "1", "missingBrackets@11"},
        // Texts the rules pass but no number reads, and numbers too long to keep exactly.
        {"1.2.3", "x", "inputParameterError@11"},
        {"x^2.5", "1", "inputParameterError@11"},
        {"x", "x^99999999999999999999", "valuesToBig@12"},
        {std::string(400, '9'), "x", "valuesToBig@11"},
        {"0." + std::string(40, '0') + "1", "x", "valuesToBig@11"},
        // A divisor of 0 is refused on its side, whatever stands around it.
        {"3/0", "", "inputZeroInDenominator@11"},
        {"27590315319", "2.9/0", "inputZeroInDenominator@12"},
        {"x/0", "1", "inputZeroInDenominator@11"},
        {"x/0.00", "1", "inputZeroInDenominator@11"},
        {"x/0x", "1", "inputZeroInDenominator@11"},
        {"1", "(x+1)/-0", "inputZeroInDenominator@12"},
        {"1/0*(x+1)", "2", "inputZeroInDenominator@11"},
        {"()+1", "x", "inputParameterError@11"},
        // The left side is checked completely before the right side.
        {"x+", "+x", "wrongLastSymbol@11"},
    };
    expectRows(rows, &FindXTest::errorOf);
}

TEST_F(FindXTest, EachStepWritesTheEquationAsItStands) {
    // The rows fix the order of the steps as well as their text. Brackets are multiplied out and
    // opened first, then the right side moves over, then like terms merge, and the merged term
    // stands where the last of them stood: x^2+x+x^2+x becomes x+2x^2+x and then 2x^2+2x. With 0
    // on the right nothing has to move, so 2+3x = 0 goes straight to its root.
    const std::vector<Row> rows{
        {"2x+3", "7", "2x+3 = 7 | 2x+3-7 = 0 | 2x-4 = 0 | x_{1} = 2"},
        {"x*x", "4", "x\\cdot x = 4 | x^{2} = 4 | x^{2}-4 = 0 | x_{1} = -2 | x_{2} = 2"},
        {"6/x", "3", "6/x = 3 | 6x^{-1} = 3 | 6x^{-1}-3 = 0 | x_{1} = 2"},
        {"3-3", "x", "3-3 = x | 0 = x | -x = 0 | x_{1} = 0"},
        {"x", "x", "x = x | x-x = 0 | 0 = 0 | x \\in \\mathbb{R}"},
        {"2+3x", "0", "2+3x = 0 | x_{1} \\approx -0.66667"},
        {"0", "x", "0 = x | -x = 0 | x_{1} = 0"},
        {"", "3x", "0 = 3x | -3x = 0 | x_{1} = 0"},
        {"2*(x+1)", "0", "2\\cdot (x+1) = 0 | (2x+2) = 0 | 2x+2 = 0 | x_{1} = -1"},
        {"-(x-3)", "1", "-(x-3) = 1 | (-x+3) = 1 | -x+3 = 1 | -x+3-1 = 0 | -x+2 = 0 | x_{1} = 2"},
        {"(x+1)(x-1)", "3",
         "(x+1)\\cdot (x-1) = 3 | (x^{2}-x+x-1) = 3 | (x^{2}+0-1) = 3 | (x^{2}-1) = 3 | "
         "x^{2}-1 = 3 | x^{2}-1-3 = 0 | x^{2}-4 = 0 | x_{1} = -2 | x_{2} = 2"},
        {"3*2*(x+1)", "0",
         "3\\cdot 2\\cdot (x+1) = 0 | 3\\cdot (2x+2) = 0 | (6x+6) = 0 | 6x+6 = 0 | x_{1} = -1"},
        {"(x+1)/2", "1",
         "(x+1)/2 = 1 | (0.5x+0.5) = 1 | 0.5x+0.5 = 1 | 0.5x+0.5-1 = 0 | "
         "0.5x-0.5 = 0 | x_{1} = 1"},
        {"((x))", "2", "((x)) = 2 | (x) = 2 | x = 2 | x-2 = 0 | x_{1} = 2"},
        {"x^2+x+x^2+x", "0",
         "x^{2}+x+x^{2}+x = 0 | x+2x^{2}+x = 0 | 2x^{2}+2x = 0 | "
         "x_{1} = -1 | x_{2} = 0"},
        {"2*-(x+1)", "4",
         "2\\cdot -(x+1) = 4 | (-2x-2) = 4 | -2x-2 = 4 | -2x-2-4 = 0 | "
         "-2x-6 = 0 | x_{1} = -3"},
    };
    expectRows(rows, &FindXTest::latexOf);
}

TEST_F(FindXTest, ResultsListEveryRealSolutionOnceWithItsMark) {
    // A root is listed once however often it occurs, and the list ascends. Simplifying must not
    // forget a pole: x*x/x = 0 reduces to x = 0, but 0 was a divisor in the typed text, so there
    // is no solution. For the same reason x/x = 1 holds for all x except 0.
    const std::vector<Row> rows{
        {"x^2", "4", "x_{1} = -2 | x_{2} = 2"},
        {"x", "-50", "x_{1} = -50"},
        // Whole numbers are exact however long their text is.
        {"x", "-100000", "x_{1} = -100,000"},
        {"x", "2500000", "x_{1} = 2,500,000"},
        {"x^2", "0", "x_{1} = 0"},
        {"(x-1)*(x-1)", "0", "x_{1} = 1"},
        {"x^3-3x^2+3x", "1", "x_{1} = 1"},
        {"(x-0.1)*(x-0.1)", "0", "x_{1} = 0.1"},
        {"(x-1)*(x-1.001)", "0", "x_{1} = 1 | x_{2} = 1.001"},
        {"0.1x", "0.3", "x_{1} = 3"},
        {"3x", "1", "x_{1} \\approx 0.33333"},
        {"x^2", "2", "x_{1} \\approx -1.41421 | x_{2} \\approx 1.41421"},
        {"x^2+1", "0", "no solution"},
        {"x^4-5x^2", "-4", "x_{1} = -2 | x_{2} = -1 | x_{3} = 1 | x_{4} = 2"},
        {"-x", "0", "x_{1} = 0"},
        // Poles and divisions by zero are never solutions.
        {"6/x", "3", "x_{1} = 2"},
        {"x/x", "1", "x \\in \\mathbb{R} \\setminus \\{0\\}"},
        {"x*x/x", "0", "no solution"},
        {"x", "x", "x \\in \\mathbb{R}"},
        {"2", "3", "no solution"},
        // Very high powers are scanned.
        {"x^100", "1", "x_{1} = -1 | x_{2} = 1"},
    };
    expectRows(rows, &FindXTest::solutionOf);
}

// Typed decimals are exact fractions: identities and contradictions stay what they are, and a
// root is "=" only when the shown value is exact, visible however small or large it is.
TEST_F(FindXTest, DecimalsAreExactAndRootsAreShownAsWhatTheyAre) {
    // Several rows fail if doubles creep in. 0.1 and 0.1000000000000000001 are the same double, so
    // the contradiction would look like an identity. The mark depends on what is shown: 0.00012
    // fits five places and gets "=", while 0.000123 is shown as 0.00012 and needs "\approx".
    const std::vector<Row> rows{
        // Identities and contradictions with decimal coefficients.
        {"0.1*x+0.2*x", "0.3*x", "x \\in \\mathbb{R}"},
        {"0.1x+0.2x", "0.3x+1", "no solution"},
        {"1.1x-0.1x", "x", "x \\in \\mathbb{R}"},
        {"0.7x+0.1", "0.7x+0.10000000000000000000", "x \\in \\mathbb{R}"},
        {"0.7x+0.1", "0.7x+0.1000000000000000001", "no solution"},
        {"0.1/x+0.2/x", "0.3/x", "x \\in \\mathbb{R} \\setminus \\{0\\}"},
        {"(x+0.1)*(x+0.2)", "x^2+0.3x+0.02", "x \\in \\mathbb{R}"},
        // Roots below 10^-5 stay visible; "=" only where nothing was rounded.
        {"1/x", "1000000", "x_{1} = 1 \\cdot 10^{-6}"},
        {"1/x", "3000000", "x_{1} \\approx 3.33333 \\cdot 10^{-7}"},
        {"x", "0.00000000000000000025", "x_{1} = 2.5 \\cdot 10^{-19}"},
        {"x^2", "0.000000000001", "x_{1} = -1 \\cdot 10^{-6} | x_{2} = 1 \\cdot 10^{-6}"},
        {"x", "0.00012", "x_{1} = 0.00012"},
        {"x", "0.000123", "x_{1} \\approx 0.00012"},
        {"x", "0.0001", "x_{1} = 0.0001"},
        // Roots above 10^6.
        {"x", "2500000", "x_{1} = 2,500,000"},
        {"x/3", "1000000", "x_{1} = 3,000,000"},
        {"3x", "10000000", "x_{1} \\approx 3,333,333.33333"},
        {"x", "100000000000000000000", "x_{1} = 1 \\cdot 10^{20}"},
        {"7x", "123456789000000000000", "x_{1} \\approx 1.763668414 \\cdot 10^{19}"},
        {"1/x", "0.00000000000000000001", "x_{1} = 1 \\cdot 10^{20}"},
        // Decimal roots that are exact, and ones that were rounded.
        {"8x", "7", "x_{1} = 0.875"},
        {"7x", "17", "x_{1} \\approx 2.42857"},
        {"0.1x", "0.3", "x_{1} = 3"},
        {"0.3x+0.2", "0.1x+0.6", "x_{1} = 2"},
        {"x", "0.123456", "x_{1} \\approx 0.12346"},
        {"x^2", "0.7656250000", "x_{1} = -0.875 | x_{2} = 0.875"},
        {"(x-0.000001)*(x-2)", "0", "x_{1} = 1 \\cdot 10^{-6} | x_{2} = 2"},
        {"x^2", "1000000000000", "x_{1} = -1,000,000 | x_{2} = 1,000,000"},
    };
    expectRows(rows, &FindXTest::solutionOf);
}

// What the steps write: typed numbers exactly as they stand, never in e-notation, and a
// fraction before a bracket is a factor like a whole number.
TEST_F(FindXTest, StepsWriteNumbersInFullOrWithPowersOfTen) {
    // Steps round to ten places, results to five, and neither rounding may flow back into the
    // calculation. x/3 = 1 shows 0.3333333333x but keeps 1/3, so the root is exactly 3; dividing
    // by the shown number would give about 3.0000000003. In the last row 1/2-1/3 leaves 1/6 beside
    // 3, hence -18, marked "=" although the steps before it carry "\approx".
    const std::vector<Row> rows{
        {"27590315319", "2x", "27590315319 = 2x | 27590315319-2x = 0 | x_{1} = 13,795,157,659.5"},
        {"0.0001x", "1", "0.0001x = 1 | 0.0001x-1 = 0 | x_{1} = 10,000"},
        {"0.000001x", "1", "0.000001x = 1 | 0.000001x-1 = 0 | x_{1} = 1,000,000"},
        {"0.00000001x", "1", "0.00000001x = 1 | 0.00000001x-1 = 0 | x_{1} = 100,000,000"},
        {"x/3", "1", "x/3 = 1 | 0.3333333333x \\approx 1 | 0.3333333333x-1 \\approx 0 | x_{1} = 3"},
        {"x/3000000", "1",
         "x/3000000 = 1 | 0.0000003333x \\approx 1 | 0.0000003333x-1 \\approx 0 | "
         "x_{1} = 3,000,000"},
        {"1/2*(x+4)", "1/3*(x-3)",
         "1/2\\cdot (x+4) = 1/3\\cdot (x-3) | 1\\cdot (0.5x+2) = 1/3\\cdot (x-3) | "
         "(0.5x+2) = 1/3\\cdot (x-3) | (0.5x+2) \\approx 1\\cdot (0.3333333333x-1) | "
         "(0.5x+2) \\approx (0.3333333333x-1) | 0.5x+2 \\approx (0.3333333333x-1) | "
         "0.5x+2 \\approx 0.3333333333x-1 | 0.5x+2-0.3333333333x+1 \\approx 0 | "
         "2+0.1666666667x+1 \\approx 0 | 0.1666666667x+3 \\approx 0 | x_{1} = -18"},
    };
    expectRows(rows, &FindXTest::latexOf);
    // These rows look only at the roots, to show that the factors before a bracket are taken from
    // left to right. 2*3/4*(x-1) = 3 means 1.5*(x-1) = 3, so x = 3; with the bracket drawn into
    // the divisor it would be 1.5.
    const std::vector<Row> solutions{
        {"1/2*(x+4)", "1/3*(x-3)", "x_{1} = -18"},
        {"2*3/4*(x-1)", "3", "x_{1} = 3"},
        {"6/x*(x+1)", "12", "x_{1} = 1"},
        {"-1/2*(x+4)", "0", "x_{1} = -4"},
        {"x/2*(x-4)", "0", "x_{1} = 0 | x_{2} = 4"},
        {"3/2*2*(x+1)", "0", "x_{1} = -1"},
    };
    expectRows(solutions, &FindXTest::solutionOf);
}

TEST_F(FindXTest, TheFirstResultIsTitledTheOthersAreNot) {
    // Built here instead of through calculate(), because withFraction() is asked of the model
    // after the calculation.
    KivoFindX model(output);
    const CalculationResult result = model.calculate("x^2", leftTag, "4", rightTag);
    ASSERT_TRUE(result);
    const SolutionSteps& steps = result->steps;
    // Stops the test before the indexing below: with fewer than two steps, size() - 2 would wrap
    // around to a huge index.
    ASSERT_GE(steps.size(), 3U);
    EXPECT_EQ(steps.front().at("title"), "Your Input");
    // x^2 = 4 has two roots, so the last two steps are its results. solutionOf relies on this
    // pattern of one titled result followed by untitled ones.
    EXPECT_EQ(steps[steps.size() - 2].at("title"), "Step 3    Result");
    EXPECT_EQ(steps.back().at("title"), "");
    EXPECT_FALSE(model.withFraction());
}

TEST_F(FindXTest, ResultsFollowTheNumberLocale) {
    // Replaces the locale from SetUp for this test only. The language remains English, so
    // solutionOf still finds its titles while the comma and the point swap roles.
    platform::setNumberLocale("de_DE");
    EXPECT_EQ(solutionOf("2x", "1"), "x_{1} = 0,5");
    EXPECT_EQ(solutionOf("x", "1234567"), "x_{1} = 1.234.567");
    EXPECT_EQ(solutionOf("1/x", "3000000"), "x_{1} \\approx 3,33333 \\cdot 10^{-7}");
}

TEST_F(FindXTest, DivisionsByABracketAreRefusedWithoutSteps) {
    // The third text has a minus between the division and the bracket, which must not hide that
    // the divisor is a bracket.
    for (const char* left : {"6/(x+1)", "(x+1)/(x-1)", "2/-(x)"}) {
        const CalculationResult result = calculate(left, "2");
        // Ends the test if the input was accepted, since the lines after it read the error.
        ASSERT_FALSE(result) << left;
        EXPECT_EQ(result.error().error, InputError::unexpectedOperation) << left;
        // The refusal names no side, which is why errorOf would give its identifier without "@".
        EXPECT_TRUE(result.error().fields.empty()) << left;
        EXPECT_TRUE(stepsOf(result).empty()) << left;
    }
}

TEST_F(FindXTest, BracketProductsAndFactorsAfterBracketsAreMultipliedOut) {
    // Most rows can be checked by hand. (2x+1)*(x-3) = x-3 must keep both 0 and 3, since dividing
    // both sides by x-3 would lose the 3. In the last row the left side is -(10x+45)/x, so 17x =
    // -45 and x is about -2.64706.
    const std::vector<Row> rows{
        {"(x+1)*3*(x+2)", "0", "x_{1} = -2 | x_{2} = -1"},
        {"(x+1)*(x+2)*(x+3)", "0", "x_{1} = -3 | x_{2} = -2 | x_{3} = -1"},
        {"(x+1)*2/4", "1", "x_{1} = 1"},
        {"((x+1)*2)*(x-1)", "0", "x_{1} = -1 | x_{2} = 1"},
        {"x*(1+2*(x+1))", "0", "x_{1} = -1.5 | x_{2} = 0"},
        {"-(-(x))", "5", "x_{1} = 5"},
        {"2x-(3-x)", "0", "x_{1} = 1"},
        {"(2x+1)*(2x+1)", "(x+2)*(x+2)", "x_{1} = -1 | x_{2} = 1"},
        {"(2x+1)*(x-3)", "x-3", "x_{1} = 0 | x_{2} = 3"},
        {"((x+1)*2)*(x-1)", "x^2+1", "x_{1} \\approx -1.73205 | x_{2} \\approx 1.73205"},
        {"2*(x+3)-4*(x-1)", "x", "x_{1} \\approx 3.33333"},
        {"(x-2000000)*(x+3)", "0", "x_{1} = -3 | x_{2} = 2,000,000"},
        // A factor after a bracket that holds another belongs to the outer one.
        {"(x^2+(3))*x", "0", "x_{1} = 0"},
        {"(x)*-(5*(x+9+x))/x^2", "7", "x_{1} \\approx -2.64706"},
    };
    expectRows(rows, &FindXTest::solutionOf);
}

TEST_F(FindXTest, AbsurdInputsEndWithAnAnswerOrAnError) {
    // 300 nested brackets around a single x: the depth alone must neither stop the solver nor
    // change the root.
    const std::string deep = std::string(300, '(') + "x" + std::string(300, ')');
    EXPECT_EQ(solutionOf(deep, "2"), "x_{1} = 2");
    // The exponent is the largest 64-bit signed value, so one more factor x would overflow it.
    EXPECT_EQ(errorOf("x^9223372036854775807*x", "1"), "valuesToBig@11");
    // The same limit from below: x/x^n still fits with 1-n, but dividing by x^n once more gives
    // 1-2n, which is under the smallest 64-bit value.
    EXPECT_EQ(errorOf("1", "x/x^9223372036854775807/x^9223372036854775807"), "valuesToBig@12");
    EXPECT_EQ(errorOf("x^x", "1"), "powerOfError@11");
    // Products beyond the exact fractions go on in doubles, until a double overflows or
    // vanishes.
    const std::string huge = "100000000000000000000";
    const std::string tiny = "0.00000000000000000001";
    // The coefficient 10^40 is beyond the exact fractions, so its reciprocal is marked "\approx"
    // although the shown digits look round.
    EXPECT_EQ(solutionOf(huge + "*" + huge + "*x", "1"), "x_{1} \\approx 1 \\cdot 10^{-40}");
    std::string product = "x";
    std::string quotient = "x";
    // Twenty factors of 10^20 make 10^400, above the largest double of about 1.8 * 10^308. Twenty
    // divisions make 10^-400, which a double can only hold as 0. Both have to end as valuesToBig
    // rather than as an infinite or vanished coefficient.
    for (int i = 0; i < 20; ++i) {
        product += "*" + huge;
        quotient += "/" + huge;
    }
    EXPECT_EQ(errorOf("1", product), "valuesToBig@12");
    EXPECT_EQ(errorOf(quotient, "1"), "valuesToBig@11");
    EXPECT_EQ(errorOf(tiny + "*" + tiny + "*" + tiny + "*" + quotient, "1"), "valuesToBig@11");
    std::string brackets;
    // Forty brackets of two terms each would give 2^40, more than 10^12, products if multiplied
    // out without merging. The expected answer is a refusal that names no side.
    for (int i = 0; i < 40; ++i) {
        brackets += (i == 0 ? "" : "*") + std::string("(x^") + std::to_string(i + 1) + "+x)";
    }
    EXPECT_EQ(errorOf(brackets, "1"), "unexpectedOperation");
}

// Products of random factors (x - a): the roots are the distinct a, exact.
TEST_F(FindXTest, ProductsOfLinearFactorsGiveTheirRoots) {
    // The fixed seed repeats the same equations on each run with a given standard library. The
    // results of uniform_int_distribution are left to the implementation, so another library may
    // draw other ones.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> root(-9, 9);
    std::uniform_int_distribution<int> count(1, 4);
    for (int round = 0; round < 200; ++round) {
        std::string product;
        // The set drops repeated roots and iterates in ascending order, which is how the solver is
        // expected to list them.
        std::set<int> roots;
        for (int i = count(random); i > 0; --i) {
            const int a = root(random);
            roots.insert(a);
            // Writes x - a with the sign worked in: 4 gives "(x-4)", -3 gives "(x+3)" and 0 gives
            // "(x+0)".
            product += std::string(product.empty() ? "" : "*") + "(x" + (a <= 0 ? "+" : "-") +
                       std::to_string(std::abs(a)) + ")";
        }
        std::string expected;
        int number = 1;
        // For "(x-4)*(x+3)*(x-4)" this builds "x_{1} = -3 | x_{2} = 4".
        for (const int a : roots) {
            expected += std::string(expected.empty() ? "" : " | ") + "x_{" +
                        std::to_string(number++) + "} = " + std::to_string(a);
        }
        EXPECT_EQ(solutionOf(product, "0"), expected) << product;
    }
}

// A random side as typed, and its value at x with the reader's meaning: a coefficient with its
// x^n is one factor, "-" negates the next factor, "*" and "/" go before "+" and "-", left to right.
class RandomSide {
public:
    // Keeps a reference, so the generator must outlive this object.
    explicit RandomSide(std::mt19937& random) : random_(random) {}

    // The make functions only append to it, so build one sum per object.
    std::string text;

    // Reads the finished text again instead of computing along while it is built, so the value
    // follows from the same characters the solver gets.
    double value(double x) const { return evaluate(text, x); }

    // Appends one to three products. The depth is how many levels of brackets may still open: 2
    // allows a bracket inside a bracket, 0 allows none.
    void makeSum(int depth) {
        for (int count = pick(1, 3), i = 0; i < count; ++i) {
            if (i > 0) {
                text += pick(0, 1) == 0 ? "+" : "-";
            }
            makeProduct(depth);
        }
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void makeProduct(int depth) {
        for (int count = pick(1, 3), i = 0; i < count; ++i) {
            if (i > 0) {
                // Nothing divides by a bracket: that is refused, not computed.
                text += pick(0, 2) == 0 ? "/" : "*";
            }
            // The check of i comes first because the text can still be empty at the first factor,
            // where back() must not be called.
            makeFactor(depth, i > 0 && text.back() == '/');
        }
    }

    void makeFactor(int depth, bool isDivisor) {
        // Kinds 4 and 5 are brackets. A divisor or a depth of 0 stops at 3, which keeps brackets
        // out of divisors and ends the recursion.
        const int kind = pick(0, isDivisor || depth == 0 ? 3 : 5);
        // From 1 to 9, with ".5" in one case out of four. It cannot be 0, so no generated text
        // divides by a plain zero.
        const std::string number = std::to_string(pick(1, 9)) + (pick(0, 3) == 0 ? ".5" : "");
        switch (kind) {
        case 0:
            text += number;
            break;
        case 1:
            text += number + "x";
            break;
        case 2:
            text += "x";
            break;
        case 3:
            // The exponent is a single digit, and factor() below depends on that when it reads the
            // text back.
            text += (pick(0, 1) == 0 ? "x^" : number + "x^") + std::to_string(pick(2, 3));
            break;
        default:
            text += kind == 5 ? "-(" : "(";
            makeSum(depth - 1);
            text += ")";
        }
    }

    // A small reader of the same texts: sum of products of signed factors.
    static double evaluate(const std::string& text, double x) {
        // The position is passed by reference through all the functions below, and each leaves it
        // on the first character it did not use. They do not check the text, so they suit only
        // what the make functions write.
        std::size_t at = 0;
        return sum(text, at, x);
    }
    static double sum(const std::string& text, std::size_t& at, double x) {
        double total = product(text, at, x);
        while (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            const bool minus = text[at++] == '-';
            const double next = product(text, at, x);
            total += minus ? -next : next;
        }
        return total;
    }
    // Works strictly from left to right: 6/2*3 is 9, not 1.
    static double product(const std::string& text, std::size_t& at, double x) {
        double total = factor(text, at, x);
        while (at < text.size() && (text[at] == '*' || text[at] == '/')) {
            const bool divide = text[at++] == '/';
            const double next = factor(text, at, x);
            total = divide ? total / next : total * next;
        }
        return total;
    }
    static double factor(const std::string& text, std::size_t& at, double x) {
        // The minus takes in just the next factor, so -(x+1)*2 negates the bracket before the
        // multiplication.
        if (text[at] == '-') {
            ++at;
            return -factor(text, at, x);
        }
        if (text[at] == '(') {
            ++at;
            const double inner = sum(text, at, x);
            ++at; // ")"
            return inner;
        }
        // Stays 1 for a bare x. Since the coefficient and its power form one factor, 6/2x is read
        // as 6/(2x).
        double coefficient = 1.0;
        if (text[at] != 'x') {
            std::size_t length = 0;
            // std::stod stops at the first character that is not part of the number and reports
            // how many it used: for "2.5x^3" that is 3, which leaves the position on the x.
            coefficient = std::stod(text.substr(at), &length);
            at += length;
        }
        if (at < text.size() && text[at] == 'x') {
            ++at;
            double power = 1.0;
            if (at < text.size() && text[at] == '^') {
                ++at;
                // Takes exactly one digit, which is enough for the exponents 2 and 3 that
                // makeFactor writes.
                power = text[at++] - '0';
            }
            return coefficient * std::pow(x, power);
        }
        return coefficient;
    }

    // A reference, so that the left and right sides continue one sequence. With copies, both sides
    // would start from the same draws.
    std::mt19937& random_;
};

// Every listed root makes the terms vanish (up to their rounding), and every sign change of the
// terms between -20 and 20 away from the pole at 0 holds a listed root.
void expectRootsFound(const KivoFindX& model, const std::string& equation) {
    // The model must have finished a successful calculate() before this, since solve() and
    // evaluate() work on the terms it left.
    const KivoFindX::Solutions solutions = model.solve();
    // When all x are solutions there is no list of roots to compare.
    if (solutions.everyX) {
        return;
    }
    // Gives the size of the terms at x, to measure the rounding error against. It uses |x|, so the
    // sign of x plays no part.
    const auto scale = [&model](double x) {
        double sum = 0.0;
        for (const auto& [index, digit] : model.allDigits()) {
            sum += digit.value.toDouble() *
                   std::pow(std::abs(x), static_cast<double>(digit.powerOfVariable));
        }
        return sum;
    };
    for (const FindXNumber& exact : solutions.roots) {
        const double root = exact.toDouble();
        // The tolerance grows with the terms: where they add up to 1000, a remainder of 10^-6
        // still counts as zero, while a fixed limit would be too strict for large roots.
        EXPECT_LE(std::abs(model.evaluate(root)), 1e-9 * scale(root))
            << equation << " at the root " << root;
    }
    // 0.125 is a power of two, so adding it is exact here and the grid hits whole numbers such as
    // 2 precisely.
    for (double x = -20.0; x < 20.0; x += 0.125) {
        const double low = model.evaluate(x);
        const double high = model.evaluate(x + 0.125);
        if (x < 0.0 && x + 0.125 > 0.0) {
            continue;
        }
        // A negative product means that the sign changed between the two ends. A root lying
        // exactly on a grid point gives 0 and is not demanded here, nor is one the curve touches
        // without crossing. Values that are not finite say nothing about a crossing and are
        // skipped.
        if (std::isfinite(low) && std::isfinite(high) && low * high < 0.0) {
            EXPECT_TRUE(std::any_of(solutions.roots.begin(), solutions.roots.end(),
                                    [x](const FindXNumber& root) {
                                        return root.toDouble() >= x && root.toDouble() <= x + 0.125;
                                    }))
                << equation << " changes sign in [" << x << ", " << x + 0.125 << "]";
        }
    }
}

// What the simplification leaves on the left is the typed left side minus the typed right side,
// at every x: no step loses, doubles or misplaces a term.
TEST_F(FindXTest, TheSimplifiedEquationIsTheTypedOne) {
    std::mt19937 random(7);
    // Counts the equations that were really solved, for the check after the loop.
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        RandomSide left(random);
        RandomSide right(random);
        left.makeSum(2);
        right.makeSum(1);
        output.reset();
        // A model of its own, because its terms are evaluated after the calculation; the output is
        // shared and therefore reset just before.
        KivoFindX model(output);
        const CalculationResult result = model.calculate(left.text, leftTag, right.text, rightTag);
        if (!result) {
            // The texts are well formed and their divisors are not zero, so an error about syntax
            // or a zero divisor would be a failure.
            EXPECT_EQ(result.error().error, InputError::unexpectedOperation)
                << left.text << " = " << right.text;
            continue;
        }
        ++compared;
        // Both signs occur, but not 0, where a term with a negative power has its pole.
        for (const double x : {-3.7, -1.3, 0.6, 2.2, 5.1}) {
            // For 2x+3 = 7 at x = 0.6 this is 4.2-7 = -2.8, the same as the simplified 2x-4 gives
            // there.
            const double expected = left.value(x) - right.value(x);
            // Allows 10^-9 absolutely for small values and relative to the expected value above 1.
            EXPECT_NEAR(model.evaluate(x), expected, 1e-9 * std::max(1.0, std::abs(expected)))
                << left.text << " = " << right.text << " at x = " << x;
        }
        expectRootsFound(model, left.text + " = " + right.text);
    }
    // Refusals skip the comparison, so without this the test would pass even if nearly everything
    // were refused. More than half of the 400 rounds must be solved.
    EXPECT_GT(compared, 200);
}

// Random sides: every other one of keypad keys at random, the others well formed, with numbers
// at the extremes.
class RandomKeypadText {
public:
    // Owns its generator, unlike RandomSide, so a seed is all it needs.
    explicit RandomKeypadText(std::uint32_t seed) : random_(seed) {}

    // Well formed means built by makeSum with up to two levels of brackets; such a text can still
    // be refused, for example for dividing by 0 or by a bracket.
    std::string next(bool wellFormed) {
        std::string text;
        if (wellFormed) {
            makeSum(text, 2);
        } else {
            for (int i = pick(1, 40); i > 0; --i) {
                text += keys[static_cast<std::size_t>(pick(0, keys.size() - 1))];
            }
        }
        return text;
    }

private:
    // Strings rather than characters, because "π" takes more than one byte in UTF-8.
    static constexpr std::array<const char*, 19> keys{"0", "1", "2", "3", "4", "5", "6",
                                                      "7", "8", "9", ".", "-", "/", "x",
                                                      "π", "e", "(", ")", "^"};
    // Chosen for the edges of the number handling: 0 as a possible divisor, values whose products
    // soon leave the exact range, and 9007199254740993, which is 2^53 + 1 and has no exact double.
    static constexpr std::array<const char*, 10> numbers{"0",
                                                         "1",
                                                         "7",
                                                         "0.1",
                                                         "2.5",
                                                         "100000000000000000000",
                                                         "0.00000000000000000001",
                                                         "0.3",
                                                         "3",
                                                         "9007199254740993"};

    // Takes std::size_t so that container sizes can be passed directly. Both ends are included,
    // hence the size() - 1 in the calls.
    int pick(std::size_t low, std::size_t high) {
        return std::uniform_int_distribution<int>(static_cast<int>(low),
                                                  static_cast<int>(high))(random_);
    }
    // Joins the factors with all four operators at equal odds, so unlike RandomSide it also
    // divides by brackets and by 0.
    void makeSum(std::string& text, int depth) {
        for (int count = pick(1, 3), i = 0; i < count; ++i) {
            if (i > 0) {
                text += "+-*/"[pick(0, 3)];
            }
            makeFactor(text, depth);
        }
    }
    void makeFactor(std::string& text, int depth) {
        const std::string number = numbers[static_cast<std::size_t>(pick(0, numbers.size() - 1))];
        // Draws 4 and 5 open a bracket and are possible only while depth remains, so the recursion
        // ends.
        switch (pick(0, depth > 0 ? 5 : 3)) {
        case 0:
            text += number;
            break;
        case 1:
            text += number + "x";
            break;
        case 2:
            text += "x^" + std::to_string(pick(1, 3));
            break;
        case 3:
            text += "-x";
            break;
        default:
            text += pick(0, 1) == 0 ? "(" : "-(";
            makeSum(text, depth - 1);
            text += ")";
        }
    }

    std::mt19937 random_;
};

// Every text ends with steps or an error that has a message, and no step writes a number in
// machine notation or as infinite.
TEST_F(FindXTest, RandomKeypadTextsGiveAResultOrAKnownError) {
    RandomKeypadText texts(20261214);
    for (int round = 0; round < 6000; ++round) {
        const bool wellFormed = round % 2 == 0;
        // The elements of a braced list are evaluated in order, so the left side is always drawn
        // before the right one.
        const std::string sides[2] = {texts.next(wellFormed), texts.next(wellFormed)};
        const std::string equation = "'" + sides[0] + "' = '" + sides[1] + "'";
        const CalculationResult result = calculate(sides[0], sides[1]);
        if (!result) {
            const std::string identifier(result.error().identifier());
            // An error counts as known if looking up its identifier gives something other than the
            // identifier itself, that is, a message to show.
            EXPECT_NE(platform::Strings::shared().localized(identifier), identifier) << equation;
            continue;
        }
        ASSERT_FALSE(result->steps.empty()) << equation;
        for (const auto& step : result->steps) {
            // Searches all fields of a step, titles included, so a title containing "inf" or "nan"
            // would fail here too.
            for (const auto& [name, text] : step) {
                for (const char* machine : {"nan", "inf", "e+", "e-", "\\infty"}) {
                    EXPECT_EQ(text.find(machine), std::string::npos)
                        << equation << " writes " << text;
                }
            }
        }
    }
}

TEST(RealRootsTest, RootsComeFromTheCoefficients) {
    struct RootsRow {
        // Constant term first: {-4, 0, 1} stands for x^2-4.
        std::vector<double> coefficients;
        std::vector<double> roots;
    };
    // Covers a double root listed once, a quadratic without real roots, and roots far apart:
    // {2e-6, -2.000001, 1} is (x-0.000001)*(x-2). A constant other than 0 and an empty list both
    // have no roots.
    const std::vector<RootsRow> rows{
        {{-4, 0, 1}, {-2, 2}},
        {{1, -2, 1}, {1}},
        {{0, 0, 1}, {0}},
        {{1, 0, 1}, {}},
        {{-2e12, 1}, {2e12}},
        {{2e-6, -2.000001, 1}, {1e-6, 2}},
        {{-6, 11, -6, 1}, {1, 2, 3}},
        {{5}, {}},
        {{}, {}},
    };
    for (const RootsRow& row : rows) {
        const std::vector<double> roots = realPolynomialRoots(row.coefficients);
        // Has to stop the test on a mismatch, since the loop uses one index for both lists.
        ASSERT_EQ(roots.size(), row.roots.size());
        for (std::size_t i = 0; i < roots.size(); ++i) {
            // Absolute up to a root of size 1 and relative beyond it: for 2e12 the allowed
            // difference is 2000.
            EXPECT_NEAR(roots[i], row.roots[i], 1e-9 * std::max(1.0, std::abs(row.roots[i])));
        }
    }
}

} // namespace
} // namespace quarvel
