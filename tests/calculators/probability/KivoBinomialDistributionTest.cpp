/*
 * Checks a binomial distribution calculator from its text inputs through to the written solution,
 * the two charts and the errors. Mode 0 asks for P(X <= k) and mode 1 for P(X > k), which the
 * steps derive as one minus the first. The fixture runs a new model for each calculation; a test
 * then compares the whole transcript, put together from shared text blocks, or looks up single
 * formula lines. Chart 0 is the histogram and chart 1 the distribution function. The last test
 * bypasses the fixture's helper and calls the chart builders on a model that has been given no
 * values.
 */
#include "calculators/probability/KivoBinomialDistribution.h"

#include "ProbabilityTestSupport.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

class BinomialDistributionTest : public testsupport::ProbabilityModelTest {
protected:
    // Arguments go in the order k, n, p. Each is passed on with the id of its input field, and
    // those ids come back in the errors, so the names here have to agree with the table in
    // ChecksInTheirOrder.
    CalculationResult calculate(const std::string& k, const std::string& n, const std::string& p,
                                std::int64_t mode) {
        return KivoBinomialDistribution(newContext(), style())
            .calculate(k, "kTextField", n, "nTextField", p, "pTextField", mode);
    }

    // Keeps the formula of each step and drops its title, so the step "Result: E(X) = 1" appears
    // here as "E(X) = 1". Without steps the list is empty, which is why BoundAtZero checks the
    // size before it counts back from the end.
    static std::vector<std::string> latexLines(const CalculationResult& result) {
        std::vector<std::string> lines;
        for (const auto& step : stepsOf(result).value_or(SolutionSteps{})) {
            lines.push_back(step.at("latexString"));
        }
        return lines;
    }
    // Compares whole lines, not parts of them: "E(X) = 1" does not match "E(X) = 1.5", and the
    // double blank after the comma in "P(2, 0.5,  X" has to be written as the model writes it.
    static bool holds(const CalculationResult& result, const std::string& line) {
        const auto lines = latexLines(result);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Expected value, variance and deviation for n = 2, p = 0.5. They do not depend on k or the mode,
// so both full transcripts share this block. Each is first summed over 0.25, 0.5, 0.25 and then
// confirmed by the short formula, for example Var(X) = 1 * 0.25 + 0 * 0.5 + 1 * 0.25 = 2 * 0.5 *
// 0.5 = 0.5.
constexpr const char* kMoments =
    "Expected value#bold: E(X) = \\sum_{k=0}^{n} k \\cdot P(X = k)\n"
    "Insert: E(X) = \\sum_{k=0}^{2} k \\cdot P(X = k)\n"
    ": = 0 \\cdot P(X=0)+ 1 \\cdot P(X=1)+ 2 \\cdot P(X=2)\n"
    ": =  0 \\cdot 0.25+ 1 \\cdot 0.5+ 2 \\cdot 0.25\n"
    "Calculate: =  0+ 0.5+ 0.5\n"
    "Result: E(X) = 1\n"
    ": \n"
    "Quick Solution: E(X) = n \\cdot p\n"
    ": = 2 \\cdot 0.5\n"
    "Result: E(X) = 1\n"
    ": \n"
    "Variance#bold: Var(X) = \\sum_{k=0}^{n} (k - E(X))^2 \\cdot P(X = k)\n"
    "Insert: Var(X) = \\sum_{k=0}^{2} (k - 1)^2 \\cdot P(X = k)\n"
    ": = (0 - 1)^2 \\cdot P(X = 0)+ (1 - 1)^2 \\cdot P(X = 1)+ (2 - 1)^2 \\cdot P(X = 2)\n"
    ": =  (0 - 1)^2 \\cdot 0.25+ (1 - 1)^2 \\cdot 0.5+ (2 - 1)^2 \\cdot 0.25\n"
    "Calculate: =  (-1)^2 \\cdot 0.25+ (0)^2 \\cdot 0.5+ (1)^2 \\cdot 0.25\n"
    ": =  1 \\cdot 0.25+ 0 \\cdot 0.5+ 1 \\cdot 0.25\n"
    ": =  0.25+ 0+ 0.25\n"
    "Result: Var(X) = 0.5\n"
    ": \n"
    "Quick Solution: Var(X) = n \\cdot p \\cdot (1-p)\n"
    ": = 2 \\cdot 0.5 \\cdot (1-0.5)\n"
    "Result: Var(X) = 0.5\n"
    ": \n"
    "Standard deviation#bold: \\sigma = \\sqrt{Var(X)}\n"
    ": = \\sqrt{0.5}\n"
    "Result: \\sigma \\approx 0.70711\n"
    ": \n";

// The sum for k = 1, n = 2, p = 0.5: 0.25 + 0.5 = 0.75. Mode 1 prints the same block, because it
// needs P(X <= 1) before it can subtract it from 1.
constexpr const char* kProbability =
    "Probability#bold: P(n, p,  X\\leq k) = \\sum_{i=0}^{k} \\binom{n}{i} \\cdot p^i \\cdot "
    "(1-p)^{n-i}\n"
    "Insert: P(2, 0.5,  X \\leq 1) = \\sum_{i=0}^{1} \\binom{2}{i} \\cdot 0.5^i \\cdot "
    "(1-0.5)^{2-i}\n"
    "Calculate: = \\binom{2}{0} \\cdot 0.5^0 \\cdot (1-0.5)^{2-0}+ \\binom{2}{1} \\cdot "
    "0.5^{1} \\cdot (1-0.5)^{2-1}\n"
    ": = 0.25+ 0.5\n"
    "Result: P(2, 0.5,  X \\leq 1) = 0.75\n"
    ": \n";

TEST_F(BinomialDistributionTest, AtMostK) {
    const auto result = calculate("1", "2", "0.5", 0);
    ASSERT_TRUE(result) << errorOf(result);
    EXPECT_EQ(summaryOf(result), "p = 0.5 \\quad k = 1 \\quad n = 2 \\quad X \\leq k");
    // The order of the sections is part of the check: input, probability, moments, then the list
    // of F values. A line of ": " is an empty step that separates two sections.
    EXPECT_EQ(transcript(result),
              std::string("Your Input: p = 0.5 \\quad k = 1 \\quad n = 2 \\quad X \\leq k\n"
                          ": \n") +
                  kProbability + kMoments +
                  "More results#bold: F(0) = P(2, 0.5,  X \\leq 0) = 0.25\n"
                  ": F(1) = P(2, 0.5,  X \\leq 1) = 0.75\n"
                  ": F(2) = P(2, 0.5,  X \\leq 2) = 1\n"
                  ": \n");

    ASSERT_EQ(result->charts.size(), 2u);
    const auto histogram = chartAt<HistogramChartData>(result, 0);
    ASSERT_TRUE(histogram);
    EXPECT_EQ(histogram->dataName, "P(2; 0.5; X=k)");
    ASSERT_EQ(histogram->dataSetWithColorTheme.size(), 2u);
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].hexColor, "#aa0004");
    // Entry 0 holds the values that belong to the event and entry 1 the rest, so X = 0 and X = 1
    // come first here.
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].dataValues, (ChartPoints{{0, 0.25}, {1, 0.5}}));
    EXPECT_EQ(histogram->dataSetWithColorTheme[1].hexColor, "#aa0003");
    EXPECT_EQ(histogram->dataSetWithColorTheme[1].dataValues, (ChartPoints{{2, 0.25}}));
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].name, "k ≤ 1");
    EXPECT_EQ(histogram->dataSetWithColorTheme[1].name, "k > 1");
    EXPECT_EQ(histogram->places, 5);
    const auto distribution = chartAt<DistributionFunctionChartData>(result, 1);
    ASSERT_TRUE(distribution);
    EXPECT_EQ(distribution->chartTitle, "Distribution function");
    EXPECT_EQ(distribution->dataName, "F(2; 0.5; X)");
    EXPECT_EQ(distribution->places, 5);
    // Running sums of the histogram: 0.25, then 0.25 + 0.5 = 0.75, then 1.
    EXPECT_EQ(distribution->dataSet, (ChartPoints{{0, 0.25}, {1, 0.75}, {2, 1}}));
    EXPECT_FALSE(distribution->isConverse);
    // A successful run reports no failure events; ChartBuildersReportMissingValues shows the ones
    // that can appear.
    EXPECT_TRUE(events.empty());
}

TEST_F(BinomialDistributionTest, MoreThanK) {
    const auto result = calculate("1", "2", "0.5", 1);
    ASSERT_TRUE(result) << errorOf(result);
    EXPECT_EQ(transcript(result),
              std::string("Your Input: p = 0.5 \\quad k = 1 \\quad n = 2 \\quad X > k\n"
                          ": P(n, p,  X > k) = 1 - P(n, p,  X\\leq k)\n"
                          ": \n") +
                  kProbability +
                  "Complementary probability#bold: P(n, p,  X > k) = 1 - P(n, p,  X\\leq k)\n"
                  "Insert: P(2, 0.5,  X > 1) = 1 - P(2, 0.5,  X\\leq 1)\n"
                  "Calculate: P(2, 0.5,  X > 1) = 1 - 0.75\n"
                  "Result: P(2, 0.5,  X > 1) = 0.25\n"
                  ": \n" +
                  kMoments +
                  // F(x) is P(X <= x): the falling values go by their own name.
                  "More results: P(X > 0) = P(2, 0.5,  X > 0) = 0.75\n"
                  ": P(X > 1) = P(2, 0.5,  X > 1) = 0.25\n"
                  ": P(X > 2) = P(2, 0.5,  X > 2) = 0\n"
                  ": \n");
    const auto histogram = chartAt<HistogramChartData>(result, 0);
    ASSERT_TRUE(histogram);
    // The event still comes first in mode 1, so the two groups of points change places compared
    // with mode 0.
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].dataValues, (ChartPoints{{2, 0.25}}));
    EXPECT_EQ(histogram->dataSetWithColorTheme[1].dataValues, (ChartPoints{{0, 0.25}, {1, 0.5}}));
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].name, "k > 1");
    EXPECT_EQ(histogram->dataSetWithColorTheme[1].name, "k ≤ 1");
    const auto distribution = chartAt<DistributionFunctionChartData>(result, 1);
    ASSERT_TRUE(distribution);
    EXPECT_EQ(distribution->chartTitle, "Probability P(X > x)");
    EXPECT_EQ(distribution->dataName, "P(2; 0.5; X > x)");
    // Each value is one minus the running sum: 1 - 0.25 = 0.75, 1 - 0.75 = 0.25, 1 - 1 = 0. The
    // curve therefore falls, and isConverse is set.
    EXPECT_EQ(distribution->dataSet, (ChartPoints{{0, 0.75}, {1, 0.25}, {2, 0}}));
    EXPECT_TRUE(distribution->isConverse);
}

TEST_F(BinomialDistributionTest, BoundAtZero) {
    const auto result = calculate("0", "2", "0.5", 0);
    ASSERT_TRUE(result) << errorOf(result);
    // With k = 0 the sum has a single term, so the line must end without a trailing plus sign.
    EXPECT_TRUE(holds(result, "= \\binom{2}{0} \\cdot 0.5^0 \\cdot (1-0.5)^{2-0}"));
    EXPECT_TRUE(holds(result, "P(2, 0.5,  X \\leq 0) = 0.25"));
    // The distribution list stops after F(0).
    const auto lines = latexLines(result);
    ASSERT_GE(lines.size(), 2u);
    // The very last line is the empty separator step, so the last F value is the one before it.
    EXPECT_EQ(lines[lines.size() - 2], "F(0) = P(2, 0.5,  X \\leq 0) = 0.25");

    // P(X > 0) with n = 3 leaves only X = 0 outside the event, with 0.5^3 = 0.125; the other three
    // values belong to it.
    const auto converse = calculate("0", "3", "0.5", 1);
    const auto histogram = chartAt<HistogramChartData>(converse, 0);
    ASSERT_TRUE(histogram);
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].dataValues.size(), 3u);
    EXPECT_EQ(histogram->dataSetWithColorTheme[1].dataValues, (ChartPoints{{0, 0.125}}));
}

TEST_F(BinomialDistributionTest, BoundAtN) {
    const auto atMost = calculate("2", "2", "0.5", 0);
    ASSERT_TRUE(atMost) << errorOf(atMost);
    EXPECT_TRUE(holds(atMost, "P(2, 0.5,  X \\leq 2) = 1"));
    const auto histogram = chartAt<HistogramChartData>(atMost, 0);
    ASSERT_TRUE(histogram);
    // Both entries are handed over; the one outside the event has no points.
    ASSERT_EQ(histogram->dataSetWithColorTheme.size(), 2u);
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].dataValues.size(), 3u);
    EXPECT_TRUE(histogram->dataSetWithColorTheme[1].dataValues.empty());

    // Nothing lies above n, so the event is empty: its probability is exactly 0 and its histogram
    // entry has no points.
    const auto moreThan = calculate("2", "2", "0.5", 1);
    EXPECT_TRUE(holds(moreThan, "P(2, 0.5,  X > 2) = 0"));
    EXPECT_TRUE(
        chartAt<HistogramChartData>(moreThan, 0)->dataSetWithColorTheme[0].dataValues.empty());
}

TEST_F(BinomialDistributionTest, CertainOutcomes) {
    // p = 0 puts all the weight on X = 0. The term 0^0 * 1^3 has to count as 1, otherwise the sum
    // would be 0.
    const auto never = calculate("0", "3", "0", 0);
    ASSERT_TRUE(never) << errorOf(never);
    EXPECT_TRUE(holds(never, "P(3, 0,  X \\leq 0) = 1"));
    EXPECT_EQ(chartAt<HistogramChartData>(never, 0)->dataSetWithColorTheme[0].dataValues,
              (ChartPoints{{0, 1}}));
    // p = 1 is the mirror case, with all the weight on X = 3. A value with probability 0, such as
    // X = 2, still gets its point in the chart.
    const auto always = calculate("1", "3", "1", 0);
    ASSERT_TRUE(always) << errorOf(always);
    EXPECT_TRUE(holds(always, "P(3, 1,  X \\leq 1) = 0"));
    EXPECT_TRUE(holds(always, "E(X) = 3"));
    EXPECT_EQ(chartAt<HistogramChartData>(always, 0)->dataSetWithColorTheme[1].dataValues,
              (ChartPoints{{2, 0}, {3, 1}}));
}

TEST_F(BinomialDistributionTest, RoundedTermsAndSums) {
    const auto result = calculate("2", "5", "0.3", 0);
    ASSERT_TRUE(result) << errorOf(result);
    // 0.16807 + 0.36015 + 0.3087, none rounded; their sum keeps no floating-point rest.
    EXPECT_TRUE(holds(result, "= 0.16807+ 0.36015+ 0.3087"));
    EXPECT_TRUE(holds(result, "P(5, 0.3,  X \\leq 2) = 0.83692"));
    EXPECT_TRUE(holds(result, "E(X) = 1.5"));
    // With p = 0.1234 the terms have more digits than are shown: 0.8766^3 is about 0.6736031.
    const auto rounded = calculate("1", "3", "0.1234", 0);
    ASSERT_TRUE(rounded) << errorOf(rounded);
    const auto lines = latexLines(rounded);
    // Index 5 is the line of worked-out terms, after the input, the separator, the formula, the
    // inserted values and the written-out sum. The rfind with position 0 tests for a prefix.
    EXPECT_EQ(lines[5].rfind("\\approx ", 0), 0u) << lines[5];
    // The last line of the distribution list always shows "=".
    EXPECT_EQ(lines[lines.size() - 2].find("F(3) = P(3, 0.1234,  X \\leq 3) = "), 0u);
}

// The moments come from the unrounded distribution, not from the sums of the rounded terms
// that the steps show on the way.
TEST_F(BinomialDistributionTest, MomentsOfTheUnroundedDistribution) {
    // Lines that must all appear for one input. The bound k has no influence on them.
    struct Row {
        const char *k, *n, *p;
        std::vector<std::string> lines;
    };
    // The 1/3 row tells the two ways apart: terms rounded to 0.2963, 0.22222 and 0.03704 would
    // give a variance of 0.2963 + 0.22222 + 4 * 0.03704 = 0.66668 instead of 0.66667. The row with
    // n = 4 has an exact root, so its deviation is written with "=".
    const Row rows[] = {
        {"10",
         "10",
         "0.5",
         {"E(X) = 5", "Var(X) = 2.5", "= \\sqrt{2.5}", "\\sigma \\approx 1.58114"}},
        {"2",
         "5",
         "0.3",
         {"E(X) = 1.5", "Var(X) = 1.05", "= \\sqrt{1.05}", "\\sigma \\approx 1.0247"}},
        {"1",
         "3",
         "1/3",
         {"E(X) = 1", "Var(X) \\approx 0.66667", "\\approx \\sqrt{0.66667}",
          "\\sigma \\approx 0.8165"}},
        {"4", "4", "0.5", {"E(X) = 2", "Var(X) = 1", "\\sigma = 1"}},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.k, row.n, row.p, 0);
        ASSERT_TRUE(result) << errorOf(result);
        for (const auto& line : row.lines) {
            EXPECT_TRUE(holds(result, line)) << row.n << " " << row.p << ": " << line << "\n"
                                             << transcript(result);
        }
    }
}

TEST_F(BinomialDistributionTest, ChecksInTheirOrder) {
    struct Row {
        const char* name;
        std::string k, n, p;
        std::string error;
        std::vector<std::string> fields;
    };
    // Several rows break two rules at once to fix which one is reported. With k = 201 and n = 300
    // both exceed 200 and k is named; with k = 5 and n = 0 the error is about n, not about k being
    // above n. Limits follow the identifier after "§".
    const std::vector<Row> rows{
        {"k above 200 before n", "201", "300", "0.5", "mustBeAtMostX§200", {"kTextField"}},
        {"n above 200", "1", "201", "0.5", "mustBeAtMostX§200", {"nTextField"}},
        {"n 0", "5", "0", "0.5", "mustBeGreatherThanX§0", {"nTextField"}},
        {"k above n",
         "5",
         "3",
         "0.5",
         "binomialCoefficientKBiggerThanN",
         {"kTextField", "nTextField"}},
        {"p above 1", "1", "3", "1.2", "mustBeBetweenXAndYInclusive§0§1", {"pTextField"}},
        {"negative k", "-1", "3", "0.5", "mustNotBeNegative", {"kTextField"}},
        {"fractional k", "0.5", "3", "0.5", "mustBeWholeNumber", {"kTextField"}},
        {"fractional n", "1", "3.5", "0.5", "mustBeWholeNumber", {"nTextField"}},
        {"empty p", "1", "3", "", "notEnoughInputValues", {"pTextField"}},
    };
    for (const std::int64_t mode : {0, 1}) {
        for (const Row& row : rows) {
            const auto result = calculate(row.k, row.n, row.p, mode);
            ASSERT_FALSE(result) << row.name;
            EXPECT_EQ(result.error().rawIdentifier(), row.error) << row.name;
            EXPECT_EQ(result.error().ids(), row.fields) << row.name;
            // One step at most may exist after a failure, so the checks must stop the run before
            // the solution is written.
            EXPECT_LE(context().output.solutionSteps.size(), 1u) << row.name;
        }
    }
    // 200 itself is still allowed, for k as well as for n.
    EXPECT_TRUE(calculate("200", "200", "0.5", 0));
}

TEST_F(BinomialDistributionTest, TwoHundredTrials) {
    const auto result = calculate("100", "200", "0.5", 1);
    ASSERT_TRUE(result) << errorOf(result);
    const auto distribution = chartAt<DistributionFunctionChartData>(result, 1);
    ASSERT_TRUE(distribution);
    // One point for each value from 0 to 200. The last one is P(X > 200), which is 0; the
    // tolerance leaves room for a rest from summing 201 terms.
    ASSERT_EQ(distribution->dataSet.size(), 201u);
    EXPECT_NEAR(distribution->dataSet.back()[1], 0.0, 1e-4);
    EXPECT_TRUE(holds(result, "E(X) = 100"));
    EXPECT_TRUE(holds(result, "Var(X) = 50"));
}

TEST_F(BinomialDistributionTest, ChartBuildersReportMissingValues) {
    // No calculation has run on this model, so k and n are unset. Each builder must return nothing
    // and report its own event, in the order of the calls.
    KivoBinomialDistribution model(context(), style());
    EXPECT_FALSE(model.histogramChart(0));
    EXPECT_FALSE(model.distributionFunctionChart(0));
    EXPECT_EQ(events, (std::vector<std::string>{"bd_histogramFailedForK",
                                                "bd_distributionFunctionFailedForN"}));
}

} // namespace
} // namespace quarvel
