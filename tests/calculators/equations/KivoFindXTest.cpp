#include "calculators/equations/KivoFindX.h"

#include "calculators/equations/RealRoots.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NumberText.h"

#include <gtest/gtest.h>
#include <random>

namespace quarvel {
namespace {

constexpr std::int64_t leftTag = 11;
constexpr std::int64_t rightTag = 12;

// One equation and what is expected of it.
struct Row {
    std::string left;
    std::string right;
    std::string expected;
};

class FindXTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Strings::shared().setLanguage("en");
        platform::setNumberLocale("en_US");
    }
    void TearDown() override { platform::setNumberLocale(""); }

public:
    FindXResult calculate(std::string_view left, std::string_view right) {
        output.reset();
        KivoFindX model(output);
        return model.calculate(left, leftTag, right, rightTag);
    }

    // "identifier@tag", "identifier" without a tag, or "ok".
    std::string errorOf(std::string_view left, std::string_view right) {
        const FindXResult result = calculate(left, right);
        if (!result.error) {
            return "ok";
        }
        std::string text(rawValue(*result.error));
        if (result.errorTag) {
            text += "@" + std::to_string(*result.errorTag);
        }
        return text;
    }

    // The LaTeX of every step after "Your Input", joined by " | ".
    std::string latexOf(std::string_view left, std::string_view right) {
        const FindXResult result = calculate(left, right);
        if (result.error) {
            return std::string("error ") + std::string(rawValue(*result.error));
        }
        std::string joined;
        for (std::size_t i = 1; i < result.steps.size(); ++i) {
            joined += (joined.empty() ? "" : " | ") + result.steps[i].at("latexString");
        }
        return joined;
    }

    // The result steps only: everything after the last simplification step.
    std::string solutionOf(std::string_view left, std::string_view right) {
        const FindXResult result = calculate(left, right);
        if (result.error) {
            return std::string("error ") + std::string(rawValue(*result.error));
        }
        std::string joined;
        for (const auto& step : result.steps) {
            const std::string& title = step.at("title");
            const bool isResult = title.find("Result") != std::string::npos ||
                                  title.find("No solution") != std::string::npos ||
                                  (title.empty() && !joined.empty());
            if (isResult) {
                joined += (joined.empty() ? "" : " | ") + step.at("latexString");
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
        for (const Row& row : rows) {
            EXPECT_EQ((this->*read)(row.left, row.right), row.expected)
                << "left '" << row.left << "', right '" << row.right << "'";
        }
    }

    KivoStringOutput output;
};

TEST_F(FindXTest, SyntaxCheckNamesTheFirstBrokenRuleAndTheSide) {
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
        // Texts the rules pass but no number reads.
        {"1.2.3", "x", "inputParameterError@11"},
        {"x^2.5", "1", "inputParameterError@11"},
        {"x", "x^99999999999999999999", "inputParameterError@12"},
        {std::string(400, '9'), "x", "inputParameterError@11"},
        {"()+1", "x", "inputParameterError@11"},
        // The left side is checked completely before the right side.
        {"x+", "+x", "wrongLastSymbol@11"},
    };
    expectRows(rows, &FindXTest::errorOf);
}

TEST_F(FindXTest, EachStepWritesTheEquationAsItStands) {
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
        {"x/0", "1", "no solution"},
        {"x", "x", "x \\in \\mathbb{R}"},
        {"2", "3", "no solution"},
        // Very high powers are scanned.
        {"x^100", "1", "x_{1} = -1 | x_{2} = 1"},
    };
    expectRows(rows, &FindXTest::solutionOf);
}

TEST_F(FindXTest, TheFirstResultIsTitledTheOthersAreNot) {
    const FindXResult result = calculate("x^2", "4");
    ASSERT_GE(result.steps.size(), 3U);
    EXPECT_EQ(result.steps.front().at("title"), "Your Input");
    EXPECT_EQ(result.steps[result.steps.size() - 2].at("title"), "Step 3    Result");
    EXPECT_EQ(result.steps.back().at("title"), "");
    EXPECT_FALSE(result.withFraction);
}

TEST_F(FindXTest, ResultsFollowTheNumberLocale) {
    platform::setNumberLocale("de_DE");
    EXPECT_EQ(solutionOf("2x", "1"), "x_{1} = 0,5");
    EXPECT_EQ(solutionOf("x", "1234567"), "x_{1} = 1.234.567");
}

TEST_F(FindXTest, DivisionsByABracketAreRefusedWithoutSteps) {
    for (const char* left : {"6/(x+1)", "(x+1)/(x-1)", "2/-(x)"}) {
        const FindXResult result = calculate(left, "2");
        ASSERT_TRUE(result.error.has_value()) << left;
        EXPECT_EQ(*result.error, FindXError::unexpectedOperation) << left;
        EXPECT_FALSE(result.errorTag.has_value()) << left;
        EXPECT_TRUE(result.steps.empty()) << left;
    }
}

TEST_F(FindXTest, BracketProductsAndFactorsAfterBracketsAreMultipliedOut) {
    const std::vector<Row> rows{
        {"(x+1)*3*(x+2)", "0", "x_{1} = -2 | x_{2} = -1"},
        {"(x+1)*(x+2)*(x+3)", "0", "x_{1} = -3 | x_{2} = -2 | x_{3} = -1"},
        {"(x+1)*2/4", "1", "x_{1} = 1"},
        {"((x+1)*2)*(x-1)", "0", "x_{1} = -1 | x_{2} = 1"},
        {"x*(1+2*(x+1))", "0", "x_{1} = -1.5 | x_{2} = 0"},
        {"-(-(x))", "5", "x_{1} = 5"},
        {"2x-(3-x)", "0", "x_{1} = 1"},
        {"(2x+1)*(2x+1)", "(x+2)*(x+2)", "x_{1} = -1 | x_{2} = 1"},
    };
    expectRows(rows, &FindXTest::solutionOf);
}

TEST_F(FindXTest, AbsurdInputsEndWithAnAnswerOrAnError) {
    const std::string deep = std::string(300, '(') + "x" + std::string(300, ')');
    EXPECT_EQ(solutionOf(deep, "2"), "x_{1} = 2");
    EXPECT_EQ(errorOf("x^9223372036854775807*x", "1"), "unexpectedOperation");
    EXPECT_EQ(errorOf("x^x", "1"), "powerOfError@11");
    std::string product;
    for (int i = 0; i < 40; ++i) {
        product += (i == 0 ? "" : "*") + std::string("(x^") + std::to_string(i + 1) + "+x)";
    }
    EXPECT_EQ(errorOf(product, "1"), "unexpectedOperation");
}

// Random texts of keypad keys: every one ends with steps or an error identifier.
TEST_F(FindXTest, RandomKeypadTextsNeverCrashOrHang) {
    const std::string keys = "0123456789.x+-*/^()";
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::size_t> key(0, keys.size() - 1);
    std::uniform_int_distribution<int> length(0, 14);
    for (int round = 0; round < 3000; ++round) {
        std::string sides[2];
        for (auto& side : sides) {
            for (int i = length(random); i > 0; --i) {
                side += keys[key(random)];
            }
        }
        const FindXResult result = calculate(sides[0], sides[1]);
        EXPECT_TRUE(result.error.has_value() || !result.steps.empty())
            << "'" << sides[0] << "' = '" << sides[1] << "'";
    }
}

TEST(RealRootsTest, RootsComeFromTheCoefficients) {
    struct RootsRow {
        std::vector<double> coefficients;
        std::vector<double> roots;
    };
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
        ASSERT_EQ(roots.size(), row.roots.size());
        for (std::size_t i = 0; i < roots.size(); ++i) {
            EXPECT_NEAR(roots[i], row.roots[i], 1e-9 * std::max(1.0, std::abs(row.roots[i])));
        }
    }
}

} // namespace
} // namespace quarvel
