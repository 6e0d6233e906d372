/*
 * Checks the model behind the factorial (mode 0) and the binomial coefficient (mode 1), without a
 * screen. Each call passes the texts of k and n with their field identifiers and gets either a
 * summary with solution steps or an error naming the fields at fault. Most tests turn the steps
 * into one transcript, a "title: formula" line per step, and compare it literally, so spacing and
 * number format count as behaviour. A closing random run checks that odd input ends in a result or
 * a listed error.
 */
#include "calculators/combinatorics/KivoBinomialCoefficient.h"

#include "../CalculatorModelFixture.h"
#include "platform/foundation/NumberText.h"

#include <gtest/gtest.h>
#include <memory>

namespace quarvel {
namespace {

// The identifier of an unreadable text, as failures and analytics carry it.
const std::string parameterError(rawValue(InputError::inputParameterError));

class BinomialCoefficientTest : public testsupport::CalculatorModelTest {
protected:
    // Each calculation on a fresh context, as the frame runs it.
    CalculationResult calculate(const std::string& k, const std::string& n, std::int64_t mode) {
        // Replacing the context drops whatever the previous calculation left in it. The fixture
        // owns the new one, so it lives on after this call returns.
        context = std::make_unique<CalculationContext>();
        return KivoBinomialCoefficient(*context).calculate(k, "kTextField", n, "nTextField", mode);
    }
    // The steps of a solution; none for a failure.
    static std::optional<SolutionSteps> steps(const CalculationResult& result) {
        return result ? std::optional(result->steps) : std::nullopt;
    }
    // Step 0 is the input step. A failed calculation becomes an empty list here, so at() throws
    // and the test fails instead of reading a step that does not exist.
    static std::string latexOf(const CalculationResult& result, std::size_t step) {
        return steps(result).value_or(SolutionSteps{}).at(step).at("latexString");
    }

    std::unique_ptr<CalculationContext> context;
};

// Follows the whole path for 5 over 3: 5 - 3 = 2, then 120, 6 and 2 for the factorials, 6 * 2 = 12
// and 120 / 12 = 10. The difference is written "2.0" until its factorial is worked out, and the
// transcript pins that form.
TEST_F(BinomialCoefficientTest, CoefficientOfFiveOverThree) {
    const auto result = calculate("3", "5", 1);
    // The message after << is evaluated only when the assertion fails, which is the one case where
    // error() has something to return.
    ASSERT_TRUE(result) << result.error().rawIdentifier();
    EXPECT_EQ(result->summary, R"(n = 5 \quad k = 3)");
    ASSERT_EQ(result->steps.size(), 26U); // the input step and 25
    EXPECT_EQ(latexOf(result, 0), R"(n = 5 \quad k = 3)");
    EXPECT_EQ(stepTranscript(steps(result), 1),
              "Quick Solution#bold: \\binom{5}{3} = 10\n"
              ": \n"
              "Full Solution#bold: \\binom{n}{k} = \\frac{n!}{k! \\cdot \\left( n - k \\right) !}\n"
              "Insert: \\binom{5}{3} = \\frac{5!}{3! \\cdot \\left( 5 - 3 \\right) !}\n"
              "Subtraction: = \\frac{5!}{3! \\cdot \\color{#ff3333}{\\left( 5 - 3 \\right)} !}\n"
              ": = \\frac{5!}{3! \\cdot \\color{#ff3333}{\\left( 2.0 \\right)} !}\n"
              ": = \\frac{5!}{3! \\cdot \\color{#009900}{2.0} !}\n"
              "Chosen Formula: n! = \\prod\\limits_{i = 1}^{n}i = 1 \\cdot \\ldots \\cdot n\n"
              "Insert: 5! = \\prod\\limits_{i = 1}^{5}i = 1\\cdot 2\\cdot 3\\cdot 4\\cdot 5\n"
              ": 3! = \\prod\\limits_{i = 1}^{3}i = 1\\cdot 2\\cdot 3\n"
              ": 2.0! = \\prod\\limits_{i = 1}^{2.0}i = 1\\cdot 2\n"
              "Calculate: \\binom{5}{3} = \\frac{\\color{#ff3333}{5!}}{3! \\cdot 2.0 !}\n"
              ": = \\frac{\\color{#ff3333}{1\\cdot 2\\cdot 3\\cdot 4\\cdot 5}}{3! \\cdot 2.0 !}\n"
              ": = \\frac{\\color{#009900}{120}}{3! \\cdot 2.0 !}\n"
              ": = \\frac{120}{\\color{#ff3333}{3!} \\cdot 2.0 !}\n"
              ": = \\frac{120}{\\color{#ff3333}{1\\cdot 2\\cdot 3} \\cdot 2.0 !}\n"
              ": = \\frac{120}{\\color{#009900}{6} \\cdot 2.0 !}\n"
              ": = \\frac{120}{6 \\cdot \\color{#ff3333}{2.0 !}}\n"
              ": = \\frac{120}{6 \\cdot \\color{#ff3333}{1\\cdot 2 }}\n"
              ": = \\frac{120}{6 \\cdot \\color{#009900}{2 }}\n"
              "Multiplication: = \\frac{120}{\\color{#ff3333}{6 \\cdot 2 }}\n"
              ": = \\frac{120}{\\color{#009900}{12 }}\n"
              "Division: = \\color{#ff3333}{\\frac{120}{12 }}\n"
              ": = \\color{#009900}{10}\n"
              "Result: \\binom{5}{3} = 10\n");
}

// The number of product steps depends on n. For 0 and 1 the result follows the insertion at once,
// 2 needs one line, and 5 is multiplied from the left: 2 * 3 = 6, 6 * 4 = 24, 24 * 5 = 120.
TEST_F(BinomialCoefficientTest, FactorialSteps) {
    struct Row {
        const char* n;
        std::string afterInsert; // the steps after "Insert"
    };
    const std::vector<Row> rows{
        {"0", "Result: 0! = 1\n"},
        {"1", "Result: 1! = 1\n"},
        {"2", ": = 2\nResult: 2! = 2\n"},
        {"5", "Multiplication: = 2\\cdot 3\\cdot 4\\cdot 5\n"
              ": = 6\\cdot 4\\cdot 5\n"
              ": = 24\\cdot 5\n"
              ": = 120\n"
              "Result: 5! = 120\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.n);
        const auto result = calculate("", row.n, 0);
        ASSERT_TRUE(result) << result.error().rawIdentifier();
        EXPECT_EQ(result->summary, std::string("n = ") + row.n);
        const auto all = stepTranscript(steps(result), 0);
        const auto insert = all.find("Insert: ");
        ASSERT_NE(insert, std::string::npos);
        // Cuts the transcript behind the line break that ends the "Insert" line, so each row lists
        // only the part that varies with n.
        EXPECT_EQ(all.substr(all.find('\n', insert) + 1), row.afterInsert);
        EXPECT_TRUE(stepTranscript(steps(result), 1)
                        .starts_with(std::string("Quick Solution#bold: ") + row.n + "! = "));
    }
    // Step 4 is the insertion. For n = 0 there are no factors to write out, so the line ends after
    // the product sign and its "i = 1" stands alone.
    EXPECT_EQ(latexOf(calculate("", "0", 0), 4), R"(0! = \prod\limits_{i = 1}^{0}i = 1)");
}

TEST_F(BinomialCoefficientTest, LargeFactorialsAreWrittenScientifically) {
    // 10! has seven digits, 13! ten; a German number locale keeps the point.
    platform::setNumberLocale("de_DE");
    EXPECT_EQ(latexOf(calculate("", "10", 0), 1), "10! = 3628800");
    // 13! is 6227020800, which the shown digits give in full, hence "=". 100! has more digits than
    // are shown, hence the approximation sign.
    EXPECT_EQ(latexOf(calculate("", "13", 0), 1), "13! = 6.2270208 \\cdot 10^{9}");
    EXPECT_EQ(latexOf(calculate("", "100", 0), 1), "100! \\approx 9.3326215444 \\cdot 10^{157}");
    // The number locale is global state, so it is reset for the tests that follow. The checks
    // above use EXPECT, which lets the test run on to this line after a mismatch.
    platform::setNumberLocale("");
}

// Covers the edges k = n, k = 0 and 0 over 0, each giving 1. The pair 3 and 97 of 100 must agree
// by symmetry: 100 * 99 * 98 / 6 = 161700.
TEST_F(BinomialCoefficientTest, Results) {
    const std::vector<std::tuple<const char*, const char*, const char*>> rows{
        {"5", "5", "= 1"},        {"0", "5", "= 1"},
        {"0", "0", "= 1"},        {"50", "100", "\\approx 1.0089134455 \\cdot 10^{29}"},
        {"3", "100", "= 161700"}, {"97", "100", "= 161700"},
    };
    for (const auto& [k, n, expected] : rows) {
        const auto result = calculate(k, n, 1);
        ASSERT_TRUE(result) << k << " " << n << ": " << result.error().rawIdentifier();
        EXPECT_EQ(result->steps.back().at("latexString"),
                  std::string("\\binom{") + n + "}{" + k + "} " + expected);
    }
}

// Both the error and the exact list of field identifiers are compared, order included. With both
// texts empty even the factorial names k and n, but a filled k leaves only n at fault. For 101
// over 150 both values exceed 100, yet only k is named. "5/2", "e" and "2π" can be read but are
// not whole, whereas "5-" cannot be read at all.
TEST_F(BinomialCoefficientTest, ErrorsNameTheFieldsAtFault) {
    struct Row {
        const char* k;
        const char* n;
        std::int64_t mode;
        std::string error;
        std::vector<std::string> ids;
    };
    const std::vector<Row> rows{
        {"", "5", 1, "notEnoughInputValues", {"kTextField"}},
        {"", "", 0, "notEnoughInputValues", {"kTextField", "nTextField"}},
        {"3", "", 0, "notEnoughInputValues", {"nTextField"}},
        {"4", "3", 1, "binomialCoefficientKBiggerThanN", {"kTextField", "nTextField"}},
        {"", "101", 0, "factorialBiggerThan100", {"nTextField"}},
        {"3", "101", 1, "factorialBiggerThan100", {"nTextField"}},
        {"101", "150", 1, "factorialBiggerThan100", {"kTextField"}},
        {"", "-3", 0, "mustNotBeNegative", {"nTextField"}},
        {"-1", "5", 1, "mustNotBeNegative", {"kTextField"}},
        {"", "5/2", 0, "mustBeWholeNumber", {"nTextField"}},
        {"1.5", "5", 1, "mustBeWholeNumber", {"kTextField"}},
        {"", "e", 0, "mustBeWholeNumber", {"nTextField"}},
        {"", "2π", 0, "mustBeWholeNumber", {"nTextField"}},
        {"", "5-", 0, parameterError, {"nTextField"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.k) + " | " + row.n);
        const auto result = calculate(row.k, row.n, row.mode);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().rawIdentifier(), row.error);
        EXPECT_EQ(result.error().ids(), row.ids);
    }
}

// The fixed seed makes each run use the same 5000 inputs, so a failure can be repeated. Any change
// to the order or number of draws changes every input after it.
TEST_F(BinomialCoefficientTest, FiveThousandRandomKeypadTextsGiveAResultOrAKnownError) {
    const std::vector<std::string> known{
        "notEnoughInputValues",   parameterError,      "binomialCoefficientKBiggerThanN",
        "factorialBiggerThan100", "mustNotBeNegative", "mustBeWholeNumber"};
    std::uint32_t seed = 31;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on. The
        // upper 16 bits are returned, a value from 0 to 65535.
        seed = seed * 1664525U + 1013904223U;
        return seed >> 16;
    };
    const std::string keys = "0123456789-";
    const auto text = [&] {
        std::string typed;
        // Lengths run from 0 to 4, so empty texts occur, as do misplaced minus signs and numbers
        // above 100.
        for (auto length = next() % 5; length > 0; --length) {
            typed += keys[next() % keys.size()];
        }
        return typed;
    };
    for (int round = 0; round < 5000; ++round) {
        const auto k = text();
        const auto n = text();
        const auto mode = static_cast<std::int64_t>(next() % 2);
        const auto result = calculate(k, n, mode);
        if (!result) {
            const auto error = result.error().rawIdentifier();
            EXPECT_NE(std::find(known.begin(), known.end(), error), known.end())
                << error << " for k " << k << " n " << n;
        } else {
            EXPECT_FALSE(result->summary.empty()) << "k " << k << " n " << n;
        }
    }
}

} // namespace
} // namespace quarvel
