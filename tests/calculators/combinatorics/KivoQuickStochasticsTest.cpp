/*
 * Runs the stochastics solver on typed texts and compares the LaTeX steps, summaries and errors it
 * produces. Mode 0 treats the rows as a sample of x values, mode 1 as a distribution of x with
 * P(x). The tests call the model through the fixture's calculate, which yields either a solution
 * with steps and a summary or an error with an identifier and field ids. Fixed examples pin the
 * exact wording of the steps, tables cover rejected and accepted inputs, and seeded runs look for
 * unknown errors and wrong rounding. The helpers for field ids, parsed values and recorded inputs
 * are checked directly.
 */
#include "calculators/combinatorics/KivoQuickStochastics.h"

#include "../CalculatorModelFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>

namespace quarvel {
namespace {

// The identifier of an unreadable text, as failures and analytics carry it.
const std::string parameterError(rawValue(InputError::inputParameterError));

// Holds the context that the model is built on. The model itself is a temporary in calculate, so
// tests work with the returned result and not with the model.
class QuickStochasticsTest : public testsupport::CalculatorModelTest {
protected:
    // Each calculation on a fresh context, as the frame runs it.
    CalculationResult calculate(const QuickStochasticsFields& rows, std::int64_t mode) {
        // Replacing the context before each run keeps state of an earlier calculation out of the
        // next one, which matters in the tests that loop over many inputs.
        context = std::make_unique<CalculationContext>();
        return KivoQuickStochastics(*context).calculate(rows, mode);
    }
    // The steps of a solution; none for a failure.
    static std::optional<SolutionSteps> steps(const CalculationResult& result) {
        return result ? std::optional(result->steps) : std::nullopt;
    }
    // Builds rows with a blank P(x), the shape for mode 0. In mode 1 the blank P(x) would be
    // reported as a missing input.
    static QuickStochasticsFields sample(const std::vector<std::string>& xs) {
        QuickStochasticsFields rows;
        for (const auto& x : xs) {
            rows.push_back({x, ""});
        }
        return rows;
    }
    // The step whose title and LaTeX are given, by its LaTeX.
    static std::string lineOf(const CalculationResult& result, std::size_t step) {
        // Returns a copy, because the optional and its steps are temporaries that end with this
        // statement. For a failure, or a step past the end, at() throws instead of reading outside
        // the list, so the test fails with a clear cause.
        return steps(result).value_or(SolutionSteps{}).at(step).at("latexString");
    }

    // Stays alive after calculate returns, until the next call replaces it or the test ends.
    std::unique_ptr<CalculationContext> context;
};

// Pins the whole chain of 24 steps where the mean is whole: 15 / 3 = 5, differences -3, -1 and 4,
// squares 9 + 1 + 16 = 26, variance 26 / 2 = 13. The root of 13 is the first rounded value, so the
// approximate sign first appears in the last line.
TEST_F(QuickStochasticsTest, SampleOfTwoFourNine) {
    const auto result = calculate(sample({"2", "4", "9"}), 0);
    ASSERT_TRUE(result) << result.error().rawIdentifier();
    EXPECT_EQ(result->summary, "x_i = [2;4;9] ");
    EXPECT_EQ(stepTranscript(steps(result), 0),
              "Your Input: x_i = [2;4;9] \n"
              "Sample Size: n = 3\n"
              ": \n"
              "Mean: \\bar{x} = \\frac{1}{n} \\cdot \\sum_{i=1}^{n} x_i\n"
              "Insert: = \\frac{1}{3} \\cdot \\sum_{i=1}^{3} x_i\n"
              ": = \\frac{1}{3} \\cdot (x_1 +x_2 +x_3 )\n"
              ": = \\frac{1}{3} \\cdot (2 +4 +9 )\n"
              "Calculate: = \\frac{1}{3} \\cdot (15)\n"
              ": = \\frac{1}{3} \\cdot 15\n"
              "Result: \\bar{x} = 5\n"
              ": \n"
              "Empirical Variance: s^2 = \\frac{1}{n - 1} \\cdot \\sum_{i=1}^{n} (x_i - "
              "\\bar{x})^2\n"
              "Insert: = \\frac{1}{3 - 1} \\cdot \\sum_{i=1}^{3} (x_i - 5)^2\n"
              ": = \\frac{1}{3 - 1} \\cdot ((x_1 - 5)^2 +(x_2 - 5)^2 +(x_3 - 5)^2 )\n"
              ": = \\frac{1}{3 - 1} \\cdot ((2 - 5)^2 +(4 - 5)^2 +(9 - 5)^2 )\n"
              "Calculate: =\\frac{1}{2} \\cdot ((-3)^2 +(-1)^2 +(4)^2 )\n"
              ": =\\frac{1}{2} \\cdot (9 +1 +16 )\n"
              ": = \\frac{1}{2} \\cdot (26)\n"
              ": = \\frac{1}{2} \\cdot 26\n"
              "Result: s^2 = 13\n"
              ": \n"
              "Standard deviation: s = \\sqrt{ \\frac{1}{n - 1} \\cdot \\sum_{i=1}^{n} (x_i - "
              "\\bar{x})^2 }\n"
              "Insert: = \\sqrt{ 13 }\n"
              "Result: s \\approx 3.60555\n");
}

// With 1, 2 and 4 the mean is 7/3, so rounding starts at step 9 and the later lines checked here
// carry the approximate sign. The squares add up to 42/9 = 4.66667, and half of that is 2.33333.
// Mean and variance share this value by coincidence of the sample, so steps 9 and 19 are told
// apart by their left side.
TEST_F(QuickStochasticsTest, RoundedMeanMakesTheRestOfTheChainApproximate) {
    const auto result = calculate(sample({"1", "2", "4"}), 0);
    ASSERT_TRUE(result) << result.error().rawIdentifier();
    // The step numbers below hold only for this layout of 24 steps. A step added or removed in the
    // solver fails here first, before the lines are compared.
    ASSERT_EQ(result->steps.size(), 24U);
    EXPECT_EQ(lineOf(result, 9), "\\bar{x} \\approx 2.33333");
    EXPECT_EQ(lineOf(result, 15),
              "\\approx\\frac{1}{2} \\cdot ((-1.33333)^2 +(-0.33333)^2 +(1.66667)^2 )");
    EXPECT_EQ(lineOf(result, 17), "\\approx \\frac{1}{2} \\cdot (4.66667)");
    EXPECT_EQ(lineOf(result, 19), "s^2 \\approx 2.33333");
    EXPECT_EQ(lineOf(result, 22), "\\approx \\sqrt{ 2.33333 }");
    EXPECT_EQ(lineOf(result, 23), "s \\approx 1.52753");
}

// An inserted value gets parentheses only when it is negative, as in (-3) +3 at step 6. At step 15
// each computed difference has them, so the positive one reads (3)^2. The mean is 0 and n - 1 is
// 1, and both are still written out.
TEST_F(QuickStochasticsTest, NegativeValueStandsInParentheses) {
    const auto result = calculate(sample({"-3", "3"}), 0);
    ASSERT_TRUE(result) << result.error().rawIdentifier();
    EXPECT_EQ(lineOf(result, 6), "= \\frac{1}{2} \\cdot ((-3) +3 )");
    EXPECT_EQ(lineOf(result, 14), "= \\frac{1}{2 - 1} \\cdot (((-3) - 0)^2 +(3 - 0)^2 )");
    EXPECT_EQ(lineOf(result, 15), "=\\frac{1}{1} \\cdot ((-3)^2 +(3)^2 )");
}

// Both products are exact, 0.5 + 1.5 = 2, and the variance is 1 * 0.5 + 1 * 0.5 = 1, so the chain
// has no approximate sign.
TEST_F(QuickStochasticsTest, DistributionOfTwoHalves) {
    const auto result = calculate({{"1", "0.5"}, {"3", "0.5"}}, 1);
    ASSERT_TRUE(result) << result.error().rawIdentifier();
    EXPECT_EQ(result->summary, "x_i = [1;3] \\\\ P(X = x_i) = [0.5;0.5]");
    // Counts back 22 steps from the end, one for each expected line. The size is unsigned, so a
    // solution with fewer steps would wrap round to a huge start index.
    EXPECT_EQ(stepTranscript(steps(result), result->steps.size() - 22),
              "Your Input: x_i = [1;3] \\\\ P(X = x_i) = [0.5;0.5]\n"
              "Sample Size: n = 2\n"
              ": \n"
              "Expected value: E(X) = \\sum_{i=1}^{n} x_i \\cdot P(X = x_i)\n"
              "Insert: = \\sum_{i=1}^{2} x_i \\cdot P(X = x_i)\n"
              ": = x_1 \\cdot P(X = x_1) +x_2 \\cdot P(X = x_2) \n"
              ": = 1 \\cdot 0.5 +3 \\cdot 0.5 \n"
              "Calculate: =0.5 +1.5 \n"
              "Result: E(X) = 2\n"
              ": \n"
              "Variance: \\sigma^2 = \\sum_{i=1}^{n} (x_i - E(X))^2 \\cdot P(X=x_i)\n"
              "Insert: = \\sum_{i=1}^{2} (x_i - 2)^2 \\cdot P(X=x_i)\n"
              ": = (x_1 - 2)^2 \\cdot P(X=x_1) +(x_2 - 2)^2 \\cdot P(X=x_2) \n"
              ": = (1 - 2)^2 \\cdot 0.5 +(3 - 2)^2 \\cdot 0.5 \n"
              "Calculate: =(-1)^2 \\cdot 0.5 +(1)^2 \\cdot 0.5 \n"
              ": =1 \\cdot 0.5 +1 \\cdot 0.5 \n"
              ": =0.5 +0.5 \n"
              ": \\sigma^2 = 1\n"
              ": \n"
              "Standard deviation: \\sigma = \\sqrt{ \\sum_{i=1}^{n} (x_i - E(X))^2 \\cdot "
              "P(X=x_i) }\n"
              "Insert: = \\sqrt{ 1 }\n"
              "Result: \\sigma = 1\n");
}

// The products 1/3, 2/3 and 4/3 are shown with five decimals, but the expected value 7/3 with ten.
// The sample mean of the same numbers is shown as 2.33333, so the two modes must not share one
// format for this line. The three thirds must also pass as a sum of 1.
TEST_F(QuickStochasticsTest, ThirdsShowTheUnroundedExpectedValue) {
    const auto result = calculate({{"1", "1/3"}, {"2", "1/3"}, {"4", "1/3"}}, 1);
    ASSERT_TRUE(result) << result.error().rawIdentifier();
    const auto transcript = stepTranscript(steps(result), 0);
    EXPECT_NE(transcript.find("Calculate: \\approx0.33333 +0.66667 +1.33333 \n"), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("Result: E(X) \\approx 2.3333333333\n"), std::string::npos)
        << transcript;
}

// Each entry pairs an input with the identifier and the field ids of its error. The ids decide
// which fields the screen marks, so their order and number are compared as well.
TEST_F(QuickStochasticsTest, Errors) {
    struct Row {
        const char* name;
        QuickStochasticsFields rows;
        std::int64_t mode;
        std::string error;
        // Left empty in the table when the error names too many fields to list. The loop below
        // then checks the ids by count and last element.
        std::vector<std::string> ids;
    };
    // The identifier carries its bounds, 0 and 1, after the separator signs, so the comparison
    // also covers the permitted range.
    const std::string between = "mustBeBetweenXAndYInclusive§0§1";
    // Some entries make sure that one rule wins over another. The probabilities -0.5 and 1.5 add
    // up to 1, so the range has to be reported and not the sum. With no rows at all, event0 and
    // event1 are named, because at least two values are needed. In the last entry each x is 2^53,
    // and 1025 of them make 2^63 + 2^53, more than a signed 64-bit number holds.
    const std::vector<Row> rows{
        {"empty x beside a P(x) in sample mode",
         {{"1", ""}, {"", "0.5"}},
         0,
         "notEnoughInputValues",
         {"event1"}},
        {"empty P(x)", {{"1", "1"}, {"2", ""}}, 1, "notEnoughInputValues", {"probability1"}},
        {"one row", {{"1", ""}}, 0, "notEnoughInputValues", {"event1"}},
        {"no rows", {}, 1, "notEnoughInputValues", {"event0", "event1"}},
        {"incomplete fraction", {{"3/", ""}, {"2", ""}}, 0, "fractionIncomplete", {"event0"}},
        {"probability out of range",
         {{"1", "-0.5"}, {"2", "1.5"}},
         1,
         between,
         {"probability0", "probability1"}},
        {"sum below 1",
         {{"1", "0.5"}, {"2", "0.4"}},
         1,
         "sumOfProbabilitiesMustBe1",
         {"probability0", "probability1"}},
        {"fraction x", {{"7/2", ""}, {"2", ""}}, 0, "mustBeWholeNumber", {"event0"}},
        {"constant x", {{"1", ""}, {"π", ""}}, 0, "mustBeWholeNumber", {"event1"}},
        {"x beyond 2^53", {{"10000000000000000", ""}, {"1", ""}}, 0, "valuesToBig", {"event0"}},
        {"sum beyond 64 bits",
         QuickStochasticsFields(1025, {"9007199254740992", ""}),
         0,
         "valuesToBig",
         {}},
    };
    // The asserts in this loop end the whole test, so after a wrong outcome the later entries
    // don't run. The trace adds the name of the entry to the failure.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculate(row.rows, row.mode);
        // A failure has neither steps nor a summary.
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().rawIdentifier(), row.error);
        const auto ids = result.error().ids();
        if (!row.ids.empty()) {
            EXPECT_EQ(ids, row.ids);
        } else {
            // Rows count from 0, so 1025 rows end with event1024. Checking that the list isn't
            // empty comes first, because back() on an empty list is undefined.
            ASSERT_FALSE(ids.empty());
            EXPECT_EQ(ids.size(), row.rows.size());
            EXPECT_EQ(ids.back(), "event1024");
        }
    }
}

// Inputs near a limit that must still be solved. Only the last line is compared, the standard
// deviation, which depends on the steps before it.
TEST_F(QuickStochasticsTest, AcceptedInputs) {
    struct Row {
        const char* name;
        QuickStochasticsFields rows;
        std::int64_t mode;
        std::string lastLine;
    };
    // In binary, 0.7 + 0.2 + 0.1 and ten times 0.1 don't add up to exactly 1, so a strict
    // comparison of the sum would reject both. For two sample values s is their distance divided
    // by the root of 2: 2 and 4 give 1.41421, and a distance of 1000000000000022 gives 7.071067812
    // * 10^14. In the last entry the distance is 52 and the smaller probability 10^-12, so sigma
    // is about 52 * 10^-6, shown as 0.00005.
    const std::vector<Row> rows{
        {"0.7, 0.2, 0.1 within rounding of 1",
         {{"1", "0.7"}, {"2", "0.2"}, {"3", "0.1"}},
         1,
         "\\sigma \\approx 0.66332"},
        {"ten rows of 0.1", QuickStochasticsFields(10, {"5", "0.1"}), 1, "\\sigma = 0"},
        {"4/2 is 2", {{"4/2", ""}, {"4", ""}}, 0, "s \\approx 1.41421"},
        {"P(x) text ignored in sample mode", {{"1", "3/"}, {"3", "x"}}, 0, "s \\approx 1.41421"},
        // A root beyond 15 digits is rounded, though its digits end with the point.
        {"large s",
         {{"-1000000000000000", ""}, {"22", ""}},
         0,
         "s \\approx 7.071067812 \\cdot 10^{14}"},
        // A tiny spread keeps its size, never 0.
        {"nearly certain",
         {{"-21", "0.999999999999"}, {"31", "0.000000000001"}},
         1,
         "\\sigma \\approx 0.00005"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculate(row.rows, row.mode);
        ASSERT_TRUE(result) << result.error().rawIdentifier();
        EXPECT_EQ(result->steps.back().at("latexString"), row.lastLine);
    }
}

// The mode comes first here, while calculate takes it last. Mode 0 leaves out the probabilities
// although the rows have them, and its text ends with a space that the comparison includes.
TEST_F(QuickStochasticsTest, SummaryInBothModes) {
    const QuickStochasticsFields rows{{"4", "0.3"}, {"5", "0.7"}};
    CalculationContext own;
    EXPECT_EQ(KivoQuickStochastics(own).writeInputStep(1, rows),
              "x_i = [4;5] \\\\ P(X = x_i) = [0.3;0.7]");
    EXPECT_EQ(KivoQuickStochastics(own).writeInputStep(0, rows), "x_i = [4;5] ");
}

// The history record keeps both texts of every row with an x; the kept inputs also the rows with
// a P(x) alone. Rows past 9, 10 and 100 sort by their text, not their number.
TEST_F(QuickStochasticsTest, RecordedInputs) {
    // The counts lie on both sides of the places where row numbers gain a digit. In a sorted map
    // event10 comes before event2, so a result put together in row order would go wrong from 11
    // rows on.
    for (const std::size_t count : std::vector<std::size_t>{0, 1, 2, 10, 11, 101, 1234}) {
        QuickStochasticsFields rows(count);
        for (std::size_t row = 0; row < count; ++row) {
            // The two conditions overlap to give each kind of row: row 0 has only an x, row 1 only
            // a P(x), row 3 both and row 4 neither.
            if (row % 3 != 1) {
                rows[row].event = std::to_string(row);
            }
            if (row % 2 == 1) {
                rows[row].probability = "1/" + std::to_string(row);
            }
        }
        for (const bool keepProbabilityRows : {false, true}) {
            std::map<std::string, std::string> expected;
            for (std::size_t row = 0; row < count; ++row) {
                // An odd row number stands for a filled P(x), as set above. Row 1 is therefore
                // expected only when probability rows are kept, and row 4 in neither case. A row
                // that is kept brings both keys, even if one text is empty.
                if (!rows[row].event.empty() || (keepProbabilityRows && row % 2 == 1)) {
                    expected["event" + std::to_string(row)] = rows[row].event;
                    expected["probability" + std::to_string(row)] = rows[row].probability;
                }
            }
            EXPECT_EQ(quickstochastics::recordedInputs(rows, keepProbabilityRows), expected)
                << count << " rows, " << keepProbabilityRows;
        }
    }
}

// Positions count from 0, so the odd ones of five elements are 1 and 3. A field id needs a known
// prefix followed by nothing but digits. A sign, a letter or a trailing space makes it invalid.
TEST_F(QuickStochasticsTest, FieldIdsAndOddPositions) {
    EXPECT_EQ(elementsAtOddPositions({"a", "b", "c", "d", "e"}),
              (std::vector<std::string>{"b", "d"}));
    EXPECT_TRUE(elementsAtOddPositions({"a"}).empty());
    const auto probability = quickstochastics::parseFieldId("probability12");
    ASSERT_TRUE(probability);
    EXPECT_TRUE(probability->isProbability);
    EXPECT_EQ(probability->row, 12U);
    for (const auto* bad : {"event", "event-1", "eventx", "probability", "other3", "event1 "}) {
        EXPECT_FALSE(quickstochastics::parseFieldId(bad)) << bad;
    }
    QuickStochasticsValues values;
    // The first value creates row 0 and the second fills in its probability as 1/4 = 0.25. The
    // list may grow by the next row only, so the value for row 5 leaves the size at 1.
    storeParsedValue({false, 0}, Digit(-4, 1), values);
    storeParsedValue({true, 0}, Digit(1, 4), values);
    storeParsedValue({false, 5}, Digit(9, 1), values); // a row further on is skipped
    ASSERT_EQ(values.size(), 1U);
    EXPECT_EQ(values[0].x, -4);
    EXPECT_EQ(values[0].p, 0.25);
}

// Feeds arbitrary keypad texts to the solver, most of them malformed, and accepts a solution or
// one of the listed errors. This catches identifiers the screens wouldn't know as well as crashes
// in parsing.
TEST_F(QuickStochasticsTest, RandomKeypadTextsGiveAResultOrAKnownError) {
    const std::vector<std::string> keys{"0", "1", "2", "5", "9", ".", "/", "-"};
    const std::vector<std::string> known{
        "notEnoughInputValues",      parameterError,
        "fractionIncomplete",        "inputZeroInDenominator",
        "mustBeWholeNumber",         "valuesToBig",
        "sumOfProbabilitiesMustBe1", "mustBeBetweenXAndYInclusive§0§1"};
    // The seed is fixed and the numbers are reduced with %, not with a library distribution, so
    // the same texts come up on each platform and a failure can be repeated.
    std::mt19937 random(32);
    std::set<std::string> unknown;
    for (int run = 0; run < 400; ++run) {
        // Gives 2 to 5 rows, enough for the minimum of two values, with texts of 0 to 4 keys.
        QuickStochasticsFields rows(2 + random() % 4);
        for (auto& row : rows) {
            for (auto* text : {&row.event, &row.probability}) {
                const auto length = random() % 5;
                for (std::size_t i = 0; i < length; ++i) {
                    *text += keys[random() % keys.size()];
                }
            }
        }
        const auto result = calculate(rows, static_cast<std::int64_t>(random() % 2));
        // A solution always has its summary.
        if (result) {
            EXPECT_FALSE(result->summary.empty());
        } else if (const auto error = result.error().rawIdentifier();
                   std::find(known.begin(), known.end(), error) == known.end()) {
            unknown.insert(error);
        }
    }
    // The message is evaluated only when the expectation fails. The set then has an element, so
    // reading its first one is valid.
    EXPECT_TRUE(unknown.empty()) << *unknown.begin();
}

// Seeded samples against a reference in whole-number ratios: each result is the exact value
// rounded to five places (a negative mean in parentheses), and "=" stands only before an exact
// value.
TEST_F(QuickStochasticsTest, SampleResultsAreTheExactValuesRounded) {
    using Wide = long double;
    std::mt19937 random(20260303);
    // The results of this distribution differ between standard libraries, so the seed repeats the
    // samples only within one of them.
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Captures the quantity, the sign and the number without its optional parentheses. Powers of
    // ten don't match, but values up to 10000 in size keep the variance far too small for them.
    static const std::regex line(R"(^(\\bar\{x\}|s\^2|s) (=|\\approx) \(?(-?[0-9.]+)\)?$)");
    for (int round = 0; round < 40; ++round) {
        const int count = pick(2, 8);
        // About one round in three uses the wide range. The narrow one makes repeated values and
        // whole results more frequent, which exercises the "=" lines.
        const int size = pick(0, 2) == 0 ? 10000 : 20;
        std::vector<std::string> texts;
        Wide sum = 0;
        Wide squares = 0;
        for (int i = 0; i < count; ++i) {
            const int x = pick(-size, size);
            texts.push_back(std::to_string(x));
            sum += x;
            squares += static_cast<Wide>(x) * x;
        }
        const Wide mean = sum / count;
        // Uses sums of whole numbers, so rounding enters only with the division. For 2, 4 and 9 it
        // gives (3 * 101 - 225) / (3 * 2) = 13. At least two values are drawn, which keeps the
        // divisor above 0.
        const Wide variance = (count * squares - sum * sum) / (count * (count - 1.0L));
        const std::map<std::string, Wide> exact{
            {"\\bar{x}", mean}, {"s^2", variance}, {"s", std::sqrt(variance)}};
        const auto result = calculate(sample(texts), 0);
        ASSERT_TRUE(result) << result.error().rawIdentifier();
        int checked = 0;
        for (const auto& step : result->steps) {
            std::smatch match;
            const std::string& latex = step.at("latexString");
            if (step.at("title") != "Result" || !std::regex_match(latex, match, line)) {
                continue;
            }
            const Wide value = exact.at(match[1]);
            const Wide shown = std::stold(match[3]);
            const Wide scaled = value * 100000;
            // Leaves out values that lie almost halfway between two five-place numbers, where a
            // tiny error in either calculation decides the direction of rounding.
            if (std::fabs(scaled - std::floor(scaled) - 0.5L) > 1e-6L) {
                EXPECT_NEAR(static_cast<double>(shown),
                            static_cast<double>(std::round(scaled) / 100000), 1e-9)
                    << latex;
            }
            // The bound is relative to the value, so for an exact 0 the shown number has to be 0
            // too.
            if (match[2] == "=") {
                EXPECT_LE(std::fabs(shown - value), 1e-15L * std::fabs(value)) << latex;
            }
            ++checked;
        }
        // Mean, variance and deviation must each have been compared. Without this count, a line
        // that no longer fits the pattern would be skipped unnoticed.
        EXPECT_EQ(checked, 3) << ::testing::PrintToString(texts);
    }
}

} // namespace
} // namespace quarvel
