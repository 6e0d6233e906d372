/*
 * Checks the model for the six counting modes, without a screen: permutation (0, 1), variation (2,
 * 3) and combination (4, 5), each without and then with repetition. A calculation takes the texts
 * of k and n and gives a summary with steps, or an error with the fields at fault. The helpers
 * flatten the steps into a transcript and split it into lines, so short cases are compared whole
 * and long ones at chosen lines. Mode 1 reads k as a list separated by ";", which brings its own
 * rules for empty entries and for the sum. The last tests cover the limits on both sides and
 * random input.
 */
#include "calculators/combinatorics/KivoCombinatorics.h"

#include "../CalculatorModelFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace quarvel {
namespace {

// The identifier of an unreadable text, as failures and analytics carry it.
const std::string parameterError(rawValue(InputError::inputParameterError));

class CombinatoricsTest : public testsupport::CalculatorModelTest {
protected:
    // Each calculation on a fresh context, as the frame runs it.
    CalculationResult calculate(std::int64_t mode, const std::string& k, const std::string& n) {
        // The old context is dropped before the new run, so no steps carry over. Keeping the new
        // one in the fixture lets the error test look at its output after the call.
        context = std::make_unique<CalculationContext>();
        return KivoCombinatorics(*context).calculate(k, "kTextField", n, "nTextField", mode);
    }
    // The steps of a solution; none for a failure.
    static std::optional<SolutionSteps> steps(const CalculationResult& result) {
        return result ? std::optional(result->steps) : std::nullopt;
    }
    // The steps after the input step; fails the test on an error.
    std::string solved(std::int64_t mode, const std::string& k, const std::string& n) {
        const auto result = calculate(mode, k, n);
        // A fatal ASSERT cannot be used in a function that returns a value, so this records the
        // failure and goes on. The steps helper then passes on an empty optional rather than
        // touching a missing result.
        EXPECT_TRUE(result) << result.error().rawIdentifier();
        return stepTranscript(steps(result), 1);
    }
    // Splits at line breaks and leaves the breaks out: "a\nb\n" gives "a" and "b". Text after the
    // last break would be dropped, which suits transcripts because each step ends with one. An
    // empty transcript gives an empty list.
    static std::vector<std::string> lines(const std::string& transcript) {
        std::vector<std::string> found;
        std::size_t start = 0;
        for (auto end = transcript.find('\n'); end != std::string::npos;
             start = end + 1, end = transcript.find('\n', start)) {
            found.push_back(transcript.substr(start, end - start));
        }
        return found;
    }

    std::unique_ptr<CalculationContext> context;
};

// The input line serves as both the summary and the first step. Mode 0 leaves out the "9" given
// for k because it plays no part, and mode 1 shows the list as typed, with its closing ";".
TEST_F(CombinatoricsTest, InputLineStartsEverySolution) {
    const std::vector<std::tuple<std::int64_t, const char*, const char*, const char*>> rows{
        {0, "9", "5", R"(\text{Permutation without repetition} \\ n = 5)"},
        {1, "2;3;", "5", R"(\text{Permutation with repetition} \\ n = 5 \quad k = [2;3;])"},
        {2, "2", "5", R"(\text{Variation without repetition} \\ n = 5 \quad k = 2)"},
        {5, "2", "3", R"(\text{Combination with repetition} \\ n = 3 \quad k = 2)"},
    };
    for (const auto& [mode, k, n, line] : rows) {
        const auto result = calculate(mode, k, n);
        ASSERT_TRUE(result) << result.error().rawIdentifier();
        EXPECT_EQ(result->summary, line);
        EXPECT_EQ(result->steps.front().at("title"), "Your Input");
        EXPECT_EQ(result->steps.front().at("latexString"), line);
    }
}

// This mode has no quick solution, so its three lines are formula, insertion and result. Index 1
// is therefore the insertion, which for n = 1 has the single factor 1.
TEST_F(CombinatoricsTest, PermutationWithoutRepetition) {
    EXPECT_EQ(solved(0, "", "5"),
              "Chosen Formula: n! = \\prod\\limits_{i = 1}^{n}i = 1 \\cdot \\ldots \\cdot n\n"
              "Insert: 5! = \\prod\\limits_{i = 1}^{5}i = 1\\cdot 2\\cdot 3\\cdot 4\\cdot 5\n"
              "Result: 5! = 120\n");
    EXPECT_EQ(lines(solved(0, "", "0")).back(), "Result: 0! = 1");
    EXPECT_EQ(lines(solved(0, "", "1")).at(1), "Insert: 1! = \\prod\\limits_{i = 1}^{1}i = 1");
    EXPECT_EQ(lines(solved(0, "", "100")).back(),
              "Result: 100! \\approx 9.3326215444 \\cdot 10^{157}");
}

// Works out 5! / (5 - 2)! as 120 / 6 = 20. The difference is written "3" here, while the
// combination modes write theirs with a decimal, as in "3.0".
TEST_F(CombinatoricsTest, VariationWithoutRepetition) {
    EXPECT_EQ(solved(2, "2", "5"), "Quick Solution#bold: \\frac{5!}{(5-2)!} = 20\n"
                                   ": \n"
                                   "Full Solution#bold: \\frac{n!}{(n-k)!}\n"
                                   "Insert: = \\frac{5!}{(5-2)!}\n"
                                   "Subtraction: = \\frac{5!}{\\color{#ff3333}{(5-2)}!}\n"
                                   ": = \\frac{5!}{\\color{#009900}{3}!}\n"
                                   "Factorial: = \\frac{\\color{#ff3333}{5!}}{3!}\n"
                                   ": = \\frac{\\color{#009900}{120}}{3!}\n"
                                   ": = \\frac{120}{\\color{#ff3333}{3!}}\n"
                                   ": = \\frac{120}{\\color{#009900}{6}}\n"
                                   "Division: = \\color{#ff3333}{\\frac{120}{6}}\n"
                                   ": = \\color{#009900}{20}\n"
                                   "Result: \\frac{5!}{(5-2)!} = 20\n");
    // Exact quotients of factorials beyond the double's digits; k = n counts n!.
    EXPECT_EQ(lines(solved(2, "3", "100")).back(), "Result: \\frac{100!}{(100-3)!} = 970200");
    EXPECT_EQ(lines(solved(2, "4", "4")).back(), "Result: \\frac{4!}{(4-4)!} = 24");
}

// The insertion writes the power as k factors, so 2^3 becomes 2 * 2 * 2. The expected text has no
// space before "=", and the comparison is literal.
TEST_F(CombinatoricsTest, VariationWithRepetition) {
    EXPECT_EQ(solved(3, "3", "2"), "Chosen Formula: n^k\n"
                                   "Insert: 2^{3}= 2\\cdot 2\\cdot 2\n"
                                   "Result: 2^{3}= 8\n");
    EXPECT_EQ(lines(solved(3, "1", "2")).at(1), "Insert: 2^{1}= 2");
    // n^0 is the empty product.
    EXPECT_EQ(lines(solved(3, "0", "7")), (std::vector<std::string>{
                                              "Chosen Formula: n^k",
                                              "Insert: 7^{0}= 1",
                                              "Result: 7^{0}= 1",
                                          }));
    const auto largest = lines(solved(3, "1000", "2"));
    // A thousand factors have 999 signs between them. Each sign is a "\cdot" with one backslash,
    // and the line has no other backslash, so counting them counts the factors.
    EXPECT_EQ(std::count(largest.at(1).begin(), largest.at(1).end(), '\\'), 999);
}

// Follows 5 over 2: 5 - 2 = 3, the factorials 120, 2 and 6, then 2 * 6 = 12 and 120 / 12 = 10.
// Each factorial is replaced by its value in one step, without a line for its factors.
TEST_F(CombinatoricsTest, CombinationWithoutRepetition) {
    EXPECT_EQ(solved(4, "2", "5"),
              "Quick Solution#bold: \\binom{5}{2} = 10\n"
              ": \n"
              "Full Solution#bold: \\binom{n}{k} = \\frac{n!}{k! \\cdot \\left( n - k \\right) !}\n"
              "Insert: \\binom{5}{2} = \\frac{5!}{2! \\cdot \\left( 5 - 2 \\right) !}\n"
              "Subtraction: = \\frac{5!}{2! \\cdot \\color{#ff3333}{\\left( 5 - 2 \\right)} !}\n"
              ": = \\frac{5!}{2! \\cdot \\color{#009900}{3.0} !}\n"
              "Factorial: = \\frac{\\color{#ff3333}{5!}}{2! \\cdot 3.0 !}\n"
              ": = \\frac{\\color{#009900}{120}}{2! \\cdot 3.0 !}\n"
              ": = \\frac{120}{\\color{#ff3333}{2!} \\cdot 3.0 !}\n"
              ": = \\frac{120}{\\color{#009900}{2} \\cdot 3.0 !}\n"
              ": = \\frac{120}{2 \\cdot \\color{#ff3333}{3.0 !}}\n"
              ": = \\frac{120}{2 \\cdot \\color{#009900}{6 }}\n"
              "Multiplication: = \\frac{120}{\\color{#ff3333}{2 \\cdot 6 }}\n"
              ": = \\frac{120}{\\color{#009900}{12 }}\n"
              "Division: = \\color{#ff3333}{\\frac{120}{12 }}\n"
              ": = \\color{#009900}{10}\n"
              "Result: \\binom{5}{2} = 10\n");
    // With k = 0 the formula is 6! / (0! * 6!), so 0! has to count as 1 to give the single empty
    // choice.
    EXPECT_EQ(lines(solved(4, "0", "6")).back(), "Result: \\binom{6}{0} = 1");
}

// Reduces the task to a plain coefficient over m = n + k - 1. For n = 3 and k = 2, m is 4 and the
// result is 4! / (2! * 2!) = 24 / 4 = 6. The first lines replace n + k - 1 by m and the rest
// follow the plain formula, but the result line goes back to the unreduced form.
TEST_F(CombinatoricsTest, CombinationWithRepetition) {
    const auto steps = lines(solved(5, "2", "3"));
    ASSERT_EQ(steps.size(), 21U);
    EXPECT_EQ(steps[4], "Calculate: \\binom{\\color{#ff3333}{3 + 2 - 1}}{2}");
    EXPECT_EQ(steps[5], ": \\binom{\\color{#009900}{4}}{2}");
    EXPECT_EQ(steps[7], "Insert: \\binom{4}{2} = \\frac{4!}{2! \\cdot \\left( 4 - 2 \\right) !}");
    EXPECT_EQ(steps[10], "Factorial: = \\frac{\\color{#ff3333}{4!}}{2! \\cdot 2.0 !}");
    EXPECT_EQ(steps.back(), "Result: \\binom{3 + 2 - 1}{2} = 6");
    // m = 2 and m − k = −1, whose factorial counts as 1: 2!/3! rounds to no way at all.
    const auto none = lines(solved(5, "3", "0"));
    // The step count is the same as for the ordinary case, so n = 0 takes the full path and no
    // shortcut.
    ASSERT_EQ(none.size(), 21U);
    EXPECT_EQ(none[5], ": \\binom{\\color{#009900}{2}}{3}");
    EXPECT_EQ(none[9], ": = \\frac{2!}{3! \\cdot \\color{#009900}{-1.0} !}");
    // The quotient is 2 / (6 * 1), about 0.33, and shows as 0.
    EXPECT_EQ(none.back(), "Result: \\binom{0 + 3 - 1}{3} = 0");
}

// The list gives the sizes of the groups of equal items, and s is their number. For "2;3" the sum
// is 5 = n and the result is 5! / (2! * 3!) = 120 / 12 = 10. The step showing 120 has a green
// colour nested in a red one, and the transcript expects exactly that.
TEST_F(CombinatoricsTest, PermutationWithRepetition) {
    EXPECT_EQ(solved(1, "2;3", "5"),
              "Sample Size: s = 2\n"
              "Quick Solution#bold: \\frac{5!}{\\prod_{i=1}^{2}k_i!} = 10\n"
              ": \n"
              "Full Solution#bold: \\frac{n!}{\\prod_{i=1}^{s}k_i!}\n"
              "Insert: = \\frac{5!}{\\prod_{i=1}^{2}k_i!}\n"
              ": = \\frac{5!}{k_1!\\cdot k_2!}\n"
              ": = \\frac{5!}{2!\\cdot 3!}\n"
              "Factorial: = \\frac{\\color{#ff3333}{5!}}{2!\\cdot 3!}\n"
              ": = \\frac{\\color{#ff3333}{\\color{#009900}{120}}}{2!\\cdot 3!}\n"
              ": = \\frac{120}{\\color{#ff3333}{2!}\\cdot 3!}\n"
              ": = \\frac{120}{\\color{#009900}{2}\\cdot 3!}\n"
              ": = \\frac{120}{2\\cdot \\color{#ff3333}{3!}}\n"
              ": = \\frac{120}{2\\cdot \\color{#009900}{6}}\n"
              "Multiplication: =\\frac{120}{\\color{#ff3333}{2\\cdot 6}}\n"
              ": =\\frac{120}{\\color{#009900}{12}}\n"
              "Division: =\\color{#ff3333}{\\frac{120}{12}}\n"
              ": = \\color{#009900}{10}\n"
              "Result: \\frac{5!}{\\prod_{i=1}^{2}k_i!} = 10; \\quad k = [2;3]\n");
    // A single group holding all the items leaves one arrangement, 5! / 5! = 1.
    EXPECT_EQ(solved(1, "5", "5"), "Sample Size: s = 1\n"
                                   "Quick Solution#bold: \\frac{5!}{\\prod_{i=1}^{1}k_i!} = 1\n");

    // Twelve values: every factor stands for its own value, the walk writes 24 steps.
    const auto twelve = lines(solved(1, "1;1;1;1;1;1;1;1;1;1;1;1", "12"));
    // Nine lines come before the walk through the factorials, two belong to each of the twelve
    // values, and five close the solution. The two-value case above fits the same count: 9 + 4 + 5
    // = 18.
    ASSERT_EQ(twelve.size(), 9U + 24U + 5U);
    // Index 5 is the line with the numbered factors. From 10 on the index needs braces, since a
    // LaTeX subscript without them takes only the first digit.
    EXPECT_NE(twelve[5].find(R"(k_9!\cdot k_{10}!\cdot k_{11}!\cdot k_{12}!})"), std::string::npos)
        << twelve[5];
    EXPECT_EQ(twelve.back(), "Result: \\frac{12!}{\\prod_{i=1}^{12}k_i!} = 479001600; \\quad k = "
                             "[1;1;1;1;1;1;1;1;1;1;1;1]");

    // 0! is 1; the quick value above 10^12 is written large, the result exactly.
    EXPECT_EQ(lines(solved(1, "0;5", "5")).back(),
              "Result: \\frac{5!}{\\prod_{i=1}^{2}k_i!} = 1; \\quad k = [0;5]");
    // The value is 25! divided by 120 five times over, about 6.23 * 10^14. It has more digits than
    // are shown, so the approximation sign is expected.
    EXPECT_EQ(lines(solved(1, "5;5;5;5;5", "25")).back(),
              "Result: \\frac{25!}{\\prod_{i=1}^{5}k_i!} \\approx 6.2336074313 \\cdot 10^{14}; "
              "\\quad k = "
              "[5;5;5;5;5]");
}

// Each row pins the error and the ordered field list, so it also pins which check wins when
// several could apply. A k of ";;" holds no value at all and counts as missing input, not as an
// empty entry. For "2;3" with n = 6 the k field is named twice before n. In "100;1" the sum
// matches n = 101, and the limit on factorials is then reported for k. A limit is part of the
// identifier, after the "§".
TEST_F(CombinatoricsTest, ErrorsNameTheFieldsAtFault) {
    struct Row {
        std::int64_t mode;
        const char* k;
        const char* n;
        std::string error;
        std::vector<std::string> ids;
    };
    // The order matters because the lists are compared element by element. Here k comes first,
    // whereas two missing inputs are reported with n first.
    const std::vector<std::string> both{"kTextField", "nTextField"};
    const std::vector<Row> rows{
        {0, "3", "", "notEnoughInputValues", {"nTextField"}},
        {2, "", "", "notEnoughInputValues", {"nTextField", "kTextField"}},
        {1, ";;", "5", "notEnoughInputValues", {"kTextField"}},
        {4, "()", "5", "notEnoughInputValues", {"kTextField"}},
        // An empty entry is refused rather than skipped; one ";" at the end only closes the list.
        {1, "2;;3", "5", "emptyListEntry", {"kTextField"}},
        {1, ";2;3", "5", "emptyListEntry", {"kTextField"}},
        {1, "2;3;;", "5", "emptyListEntry", {"kTextField"}},
        {0, "", "101", "factorialBiggerThan100", {"nTextField"}},
        {1, "2;3", "6", "sumOfAllKMustBeEqualToN", {"kTextField", "kTextField", "nTextField"}},
        {1, "100;1", "101", "factorialBiggerThan100", {"kTextField"}},
        {1, "101", "101", "factorialBiggerThan100", {"kTextField"}},
        {2, "7", "5", "binomialCoefficientKBiggerThanN", both},
        {4, "7", "5", "binomialCoefficientKBiggerThanN", both},
        {4, "101", "150", "factorialBiggerThan100", {"kTextField"}},
        {2, "3", "101", "factorialBiggerThan100", {"nTextField"}},
        // The limits are inclusive, and the message says so.
        {3, "1001", "2", "mustBeAtMostX§1000", {"kTextField"}},
        {3, "1000", "3", "valuesToBig", both},
        {5, "0", "0", "mustBeGreatherThanX§0", {"kTextField"}},
        {5, "51", "5", "mustBeAtMostX§50", {"kTextField"}},
        {5, "5", "51", "mustBeAtMostX§50", {"nTextField"}},
        {0, "", "-3", "mustNotBeNegative", {"nTextField"}},
        {1, "-1;6", "5", "mustNotBeNegative", {"kTextField"}},
        {3, "-2", "2", "mustNotBeNegative", {"kTextField"}},
        {3, "2", "-2", "mustNotBeNegative", {"nTextField"}},
        {5, "1", "5/2", "mustBeWholeNumber", {"nTextField"}},
        {2, "2;3", "5", parameterError, {"kTextField"}},
        {4, "2", "5--", parameterError, {"nTextField"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + ": " + row.k + " | " + row.n);
        const auto result = calculate(row.mode, row.k, row.n);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().rawIdentifier(), row.error);
        EXPECT_EQ(result.error().ids(), row.ids);
        // No step of a refused calculation stands in the collector.
        EXPECT_TRUE(context->output.solutionSteps.empty());
    }
    // The limits themselves pass.
    for (const auto& [mode, k, n] :
         std::vector<std::tuple<std::int64_t, const char*, const char*>>{{0, "", "100"},
                                                                         {2, "5", "5"},
                                                                         {4, "100", "100"},
                                                                         {3, "1000", "2"},
                                                                         {5, "0", "5"},
                                                                         {5, "50", "50"},
                                                                         {1, "2;3;", "5"}}) {
        EXPECT_TRUE(calculate(mode, k, n)) << mode << " " << k << " " << n;
    }
}

// Runs 5000 inputs from a fixed seed, so a failing one comes up again in the next run. A new error
// identifier in the model has to be added to the known list, or this test fails when an input
// reaches it.
TEST_F(CombinatoricsTest, RandomKeypadTextsGiveAResultOrAKnownError) {
    const std::vector<std::string> known{"notEnoughInputValues",
                                         parameterError,
                                         "binomialCoefficientKBiggerThanN",
                                         "factorialBiggerThan100",
                                         "sumOfAllKMustBeEqualToN",
                                         "mustBeAtMostX§1000",
                                         "mustBeAtMostX§50",
                                         "emptyListEntry",
                                         "mustBeGreatherThanX§0",
                                         "valuesToBig",
                                         "mustNotBeNegative",
                                         "mustBeWholeNumber"};
    std::uint32_t seed = 31;
    const auto next = [&seed] {
        seed = seed * 1664525U + 1013904223U;
        // The upper half of the 32-bit state is used, and the wrap of the unsigned product is part
        // of the generator.
        return seed >> 16;
    };
    // The ";" stands twice, so it is drawn in 2 of 13 cases instead of 1. That yields more lists,
    // including ones with empty entries.
    const std::string keys = "0123456789-;;";
    const auto text = [&] {
        std::string typed;
        // Lengths run from 0 to 5, which includes missing input and numbers far above each limit.
        for (auto length = next() % 6; length > 0; --length) {
            typed += keys[next() % keys.size()];
        }
        return typed;
    };
    for (int round = 0; round < 5000; ++round) {
        const auto k = text();
        const auto n = text();
        // Modes 0 to 6 are drawn, one more than exist, so the unknown mode 6 is covered as well.
        const auto mode = static_cast<std::int64_t>(next() % 7);
        const auto result = calculate(mode, k, n);
        if (!result) {
            const auto error = result.error().rawIdentifier();
            EXPECT_NE(std::find(known.begin(), known.end(), error), known.end())
                << error << " for mode " << mode << " k " << k << " n " << n;
        } else {
            // The summary is the input line, the first step (empty for an unknown mode).
            ASSERT_FALSE(result->steps.empty()) << "mode " << mode << " k " << k << " n " << n;
            // The front step may be read only because the ASSERT before it ends the test when
            // there are no steps.
            EXPECT_EQ(result->steps.front().at("latexString"), result->summary);
        }
    }
}

} // namespace
} // namespace quarvel
