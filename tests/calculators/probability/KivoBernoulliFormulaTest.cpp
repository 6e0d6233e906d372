/*
 * Checks the binomial probability model: the written solution, the text forms of its results, the
 * order of its input checks and its charts. A successful calculation writes 27 steps in a fixed
 * layout, which lets tests pick single steps by number, with step 0 holding the input. Histogram
 * and distribution function come with every number of trials tested, the probability tree only up
 * to ten. The last test calls the chart builders without a calculation before them.
 */
#include "calculators/probability/KivoBernoulliFormula.h"

#include "ProbabilityTestSupport.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

class BernoulliFormulaTest : public testsupport::ProbabilityModelTest {
protected:
    // The texts go in as k, n, p, while the solution writes them as P(n, p, X=k).
    CalculationResult calculate(const std::string& k, const std::string& n, const std::string& p) {
        return KivoBernoulliFormula(newContext(), style())
            .calculate(k, "kTextField", n, "nTextField", p, "pTextField");
    }

    // Needs a successful result, so callers assert that first. A number past the last step throws
    // instead of reading out of range.
    static std::string step(const CalculationResult& result, std::size_t number) {
        return result->steps.at(number).at("latexString");
    }
};

TEST_F(BernoulliFormulaTest, OneTrialWithoutSuccess) {
    const auto result = calculate("0", "1", "0.5");
    ASSERT_TRUE(result) << errorOf(result);
    EXPECT_EQ(summaryOf(result), "p = 0.5 \\quad k = 0 \\quad n = 1");
    // In each pair of steps the first colour, #ff3333, marks the part worked on next and the
    // second, #009900, the value that replaces it. Here 1 · 0.5^0 · 0.5^1 shrinks from left to
    // right to 0.5. The steps with neither title nor formula are separators and count as steps
    // too.
    EXPECT_EQ(transcript(result),
              "Your Input: p = 0.5 \\quad k = 0 \\quad n = 1\n"
              "Quick Solution#bold: P(1, 0.5,  X=0) = 0.5 \\; \\hat{=} \\; 50 \\%\n"
              ": \n"
              "Full Solution#bold: P(n, p, X=k) = \\binom{n}{k} \\cdot p^k \\cdot (1-p)^{n-k}\n"
              "Insert: P(1, 0.5, X=0) = \\binom{1}{0} \\cdot 0.5^{0} \\cdot (1-0.5)^{1-0}\n"
              "Calculate: = \\binom{1}{0} \\cdot 0.5^{0} \\cdot (1-0.5)^{\\color{#ff3333}{1-0}}\n"
              ": = \\binom{1}{0} \\cdot 0.5^{0} \\cdot (1-0.5)^{\\color{#009900}{1}}\n"
              ": = \\binom{1}{0} \\cdot 0.5^{0} \\cdot \\color{#ff3333}{(1-0.5)}^{1}\n"
              ": = \\binom{1}{0} \\cdot 0.5^{0} \\cdot \\color{#ff3333}{(0.5)}^{1}\n"
              ": = \\binom{1}{0} \\cdot 0.5^{0} \\cdot \\color{#009900}{0.5}^{1}\n"
              ": = \\color{#ff3333}{\\binom{1}{0}} \\cdot 0.5^{0} \\cdot 0.5^{1}\n"
              ": = \\color{#009900}{1} \\cdot 0.5^{0} \\cdot 0.5^{1}\n"
              ": = 1 \\cdot \\color{#ff3333}{0.5^{0}} \\cdot 0.5^{1}\n"
              ": = 1 \\cdot \\color{#009900}{1} \\cdot 0.5^{1}\n"
              ": = 1 \\cdot 1 \\cdot \\color{#ff3333}{0.5^{1}}\n"
              ": = 1 \\cdot 1 \\cdot \\color{#009900}{0.5}\n"
              ": = \\color{#ff3333}{1 \\cdot 1} \\cdot 0.5\n"
              ": = \\color{#009900}{1} \\cdot 0.5\n"
              ": = \\color{#ff3333}{1 \\cdot 0.5}\n"
              ": = \\color{#009900}{0.5}\n"
              "Result: P(1, 0.5, X=0) = 0.5\n"
              ": \n"
              "Chosen Formula: P\\%(n, p, X=k) = P(n, p, X=k) \\cdot 100\\%\n"
              "Insert: P\\%(1, 0.5, X=0) = P(1, 0.5, X=0) \\cdot 100\\%\n"
              ": P\\%(1, 0.5, X=0) = 0.5 \\cdot 100\\%\n"
              "Result: P\\%(1, 0.5, X=0) = 50 \\%\n"
              ": \n");
}

TEST_F(BernoulliFormulaTest, ResultsInTheirTextForms) {
    // The last four texts belong to steps 1, 19, 20 and 25: the quick solution, the end of the
    // working, the result and the percentage.
    struct Row {
        const char* name;
        std::string k, n, p;
        std::string quick, last, result, percent;
    };
    // With p = 0 and k = 0 the factor 0^0 has to count as 1, which makes the failure certain. A
    // certain result is written "1" in the quick solution but "1.0" in the working. For k = 2, n =
    // 7 the value 21 · 0.09 · 0.16807 = 0.3176523 is cut to five places, so the approximation sign
    // appears in all four texts.
    const std::vector<Row> rows{
        {"certain success", "3", "3", "1", "P(3, 1,  X=3) = 1 \\; \\hat{=} \\; 100 \\%",
         "= \\color{#009900}{1.0}", "P(3, 1, X=3) = 1.0", "P\\%(3, 1, X=3) = 100 \\%"},
        {"certain failure", "0", "4", "0", "P(4, 0,  X=0) = 1 \\; \\hat{=} \\; 100 \\%",
         "= \\color{#009900}{1.0}", "P(4, 0, X=0) = 1.0", "P\\%(4, 0, X=0) = 100 \\%"},
        {"below 0.0001: all of its digits", "1", "1", "0.00004",
         "P(1, 0.00004,  X=1) = 0.00004 \\; \\hat{=} \\; 0.004 \\%", "= \\color{#009900}{0.00004}",
         "P(1, 0.00004, X=1) = 0.00004", "P\\%(1, 0.00004, X=1) = 0.004 \\%"},
        {"rounded", "1", "3", "0.3", "P(3, 0.3,  X=1) = 0.441 \\; \\hat{=} \\; 44.1 \\%",
         "= \\color{#009900}{0.441}", "P(3, 0.3, X=1) = 0.441", "P\\%(3, 0.3, X=1) = 44.1 \\%"},
        {"rounded away", "2", "7", "0.3",
         "P(7, 0.3,  X=2) \\approx 0.31765 \\; \\hat{=} \\; 31.765 \\%",
         "\\approx \\color{#009900}{0.31765}", "P(7, 0.3, X=2) \\approx 0.31765",
         "P\\%(7, 0.3, X=2) \\approx 31.765 \\%"},
        // p by its value, not by its numerator: (2/3)^2 = 4/9.
        {"a typed fraction", "2", "2", "2/3",
         "P(2, \\frac{2}{3},  X=2) \\approx 0.44444 \\; \\hat{=} \\; 44.444 \\%",
         "\\approx \\color{#009900}{0.44444}", "P(2, \\frac{2}{3}, X=2) \\approx 0.44444",
         "P\\%(2, \\frac{2}{3}, X=2) \\approx 44.444 \\%"},
    };
    for (const Row& row : rows) {
        const auto result = calculate(row.k, row.n, row.p);
        ASSERT_TRUE(result) << row.name << ": " << errorOf(result);
        // The layout must not depend on the numbers, because the step numbers below rely on it.
        ASSERT_EQ(result->steps.size(), 27u) << row.name;
        EXPECT_EQ(step(result, 1), row.quick) << row.name;
        EXPECT_EQ(step(result, 19), row.last) << row.name;
        EXPECT_EQ(step(result, 20), row.result) << row.name;
        EXPECT_EQ(step(result, 25), row.percent) << row.name;
    }
    const auto tiny = calculate("1", "1", "0.00004");
    // The small value also keeps its plain decimal form in the step that multiplies by 100, with
    // no power of ten.
    EXPECT_EQ(step(tiny, 24), "P\\%(1, 0.00004, X=1) = 0.00004 \\cdot 100\\%");
}

TEST_F(BernoulliFormulaTest, ChecksInTheirOrder) {
    struct Row {
        const char* name;
        std::string k, n, p;
        std::string error;
        std::vector<std::string> fields;
    };
    // Some rows break two rules at once to fix which check comes first. With k = 201 and n = 300
    // both are above 200, and k is reported; with k = 5 and n = 0 the zero is reported, not that k
    // exceeds n. When k exceeds n, both fields are marked, since either could be the wrong one.
    const std::vector<Row> rows{
        {"k above 200 before n", "201", "300", "0.5", "mustBeAtMostX§200", {"kTextField"}},
        {"n above 200", "5", "201", "0.5", "mustBeAtMostX§200", {"nTextField"}},
        {"n 0 before k above n", "5", "0", "0.5", "mustBeGreatherThanX§0", {"nTextField"}},
        {"k above n",
         "5",
         "3",
         "0.5",
         "binomialCoefficientKBiggerThanN",
         {"kTextField", "nTextField"}},
        {"p above 1", "1", "3", "1.2", "mustBeBetweenXAndYInclusive§0§1", {"pTextField"}},
        {"p below 0", "1", "3", "-0.2", "mustBeBetweenXAndYInclusive§0§1", {"pTextField"}},
        {"negative k", "-1", "3", "0.5", "mustNotBeNegative", {"kTextField"}},
        {"fractional k", "1.5", "3", "0.5", "mustBeWholeNumber", {"kTextField"}},
        {"fractional n", "1", "2.5", "0.5", "mustBeWholeNumber", {"nTextField"}},
        {"one empty", "1", "", "0.5", "notEnoughInputValues", {"nTextField"}},
        {"two empty", "", "", "0.5", "notEnoughInputValues", {"kTextField", "nTextField"}},
    };
    for (const Row& row : rows) {
        const auto result = calculate(row.k, row.n, row.p);
        ASSERT_FALSE(result) << row.name;
        EXPECT_EQ(result.error().rawIdentifier(), row.error) << row.name;
        EXPECT_EQ(result.error().ids(), row.fields) << row.name;
        // Nothing but the parser's input step is written.
        EXPECT_LE(context().output.solutionSteps.size(), 1u) << row.name;
    }
    // The limit of 200 is inclusive for k and for n.
    EXPECT_TRUE(calculate("200", "200", "0.5"));
}

TEST_F(BernoulliFormulaTest, Charts) {
    // With a single trial the histogram is just q and p, and the distribution function adds them
    // up to 1.
    const auto one = calculate("1", "1", "0.3");
    ASSERT_TRUE(one) << errorOf(one);
    ASSERT_EQ(one->charts.size(), 3u);
    const auto histogram = chartAt<HistogramChartData>(one, 0);
    const auto distribution = chartAt<DistributionFunctionChartData>(one, 1);
    const auto tree = chartAt<BernoulliDistributionTreeChartData>(one, 2);
    ASSERT_TRUE(histogram && distribution && tree);
    ASSERT_EQ(histogram->dataSetWithColorTheme.size(), 1u);
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].hexColor, "#aa0004");
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].dataValues, (ChartPoints{{0, 0.7}, {1, 0.3}}));
    EXPECT_EQ(distribution->dataSet, (ChartPoints{{0, 0.7}, {1, 1}}));
    EXPECT_EQ(distribution->chartColorHexCode, "#aa0004");
    EXPECT_FALSE(distribution->isConverse);
    EXPECT_FALSE(distribution->isPresentationView);
    EXPECT_EQ(tree->chartTitle, "Probability Tree");
    EXPECT_EQ(tree->probabilityOfSuccess, 0.3);
    EXPECT_EQ(tree->hits, 1);
    EXPECT_EQ(tree->trials, 1);

    // Ten is the largest number of trials that still gets a tree.
    const auto ten = calculate("0", "10", "0.5");
    ASSERT_TRUE(ten) << errorOf(ten);
    ASSERT_EQ(ten->charts.size(), 3u);
    const auto tenTree = chartAt<BernoulliDistributionTreeChartData>(ten, 2);
    ASSERT_TRUE(tenTree);
    EXPECT_EQ(tenTree->hits, 0);
    EXPECT_EQ(tenTree->trials, 10);
    const auto tenHistogram = chartAt<HistogramChartData>(ten, 0);
    ASSERT_TRUE(tenHistogram);
    // Ten trials have eleven possible counts, 0 to 10.
    EXPECT_EQ(tenHistogram->dataSetWithColorTheme[0].dataValues.size(), 11u);

    // One trial more and the tree is left out, so the list has two charts; the other two keep
    // their positions.
    const auto eleven = calculate("3", "11", "0.5");
    ASSERT_TRUE(eleven) << errorOf(eleven);
    ASSERT_EQ(eleven->charts.size(), 2u);
    EXPECT_TRUE(chartAt<HistogramChartData>(eleven, 0));
    EXPECT_TRUE(chartAt<DistributionFunctionChartData>(eleven, 1));

    const auto named = calculate("2", "8", "0.25");
    // The data name carries n and p, in that order.
    EXPECT_EQ(chartAt<HistogramChartData>(named, 0)->dataName, "P(8; 0.25; X=k)");
    EXPECT_EQ(chartAt<DistributionFunctionChartData>(named, 1)->dataName, "F(8; 0.25; X)");

    // With p = 0 all of the probability sits on k = 0. The other bars are still listed with 0, and
    // the distribution function is 1 from the first point on.
    const auto never = calculate("0", "3", "0");
    EXPECT_EQ(chartAt<HistogramChartData>(never, 0)->dataSetWithColorTheme[0].dataValues,
              (ChartPoints{{0, 1}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(chartAt<DistributionFunctionChartData>(never, 1)->dataSet,
              (ChartPoints{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    EXPECT_TRUE(events.empty());
}

TEST_F(BernoulliFormulaTest, LargeNumbersOfTrials) {
    // The binomial coefficient of 200 over 100 is about 9 · 10^58 and 0.5^200 about 6 · 10^-61, so
    // this checks that very large and very small factors still combine to 0.05635.
    const auto result = calculate("100", "200", "0.5");
    ASSERT_TRUE(result) << errorOf(result);
    EXPECT_EQ(step(result, 1), "P(200, 0.5,  X=100) \\approx 0.05635 \\; \\hat{=} \\; 5.635 \\%");
    EXPECT_EQ(step(result, 20), "P(200, 0.5, X=100) \\approx 0.05635");
    const auto distribution = chartAt<DistributionFunctionChartData>(result, 1);
    ASSERT_TRUE(distribution);
    // One point for each count from 0 to 200.
    ASSERT_EQ(distribution->dataSet.size(), 201u);
    // The last point covers every possible count, so it has to reach 1, with 0.001 allowed for
    // rounding in the sum.
    EXPECT_NEAR(distribution->dataSet.back()[1], 1.0, 1e-3);
}

TEST_F(BernoulliFormulaTest, ChartBuildersReportMissingValues) {
    // The model has had no calculation, so k, n and p are not set. Each of the three builders
    // returns nothing and logs its own event; the order of the events is the order of the calls.
    KivoBernoulliFormula model(context(), style());
    EXPECT_FALSE(model.histogramChart());
    EXPECT_FALSE(model.distributionFunctionChart());
    EXPECT_FALSE(model.probabilityTreeChart());
    EXPECT_EQ(events, (std::vector<std::string>{"bef_histogramFailedForN",
                                                "bef_distributionFunctionFailedForN",
                                                "bef_treeChartFailedForK"}));
}

} // namespace
} // namespace quarvel
