/*
 * Checks the Bernoulli experiment model by comparing its written steps, its three charts and its
 * errors with fixed values. The two input texts mean successes and failures in counts mode, and p
 * or q in probability mode. Several tests look at how rounding is handled: values have to come
 * from the exact input, an equals sign is only for exact results, and the two distribution
 * function charts may carry different precision. The last tests call the input template and the
 * chart builders directly, without a calculation before them.
 */
#include "calculators/probability/KivoBernoulliExperiment.h"

#include "ProbabilityTestSupport.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

class BernoulliExperimentTest : public testsupport::ProbabilityModelTest {
protected:
    // The mode comes first here but last in the model's call. In mode 0 the texts p and q hold the
    // numbers of successes and failures; in mode 1 they hold probabilities, of which one may stay
    // empty.
    CalculationResult calculate(std::int64_t mode, const std::string& p, const std::string& q) {
        return KivoBernoulliExperiment(newContext(), style())
            .calculate(p, "pTextField", q, "qTextField", mode);
    }
};

// The steps from expected value to standard deviation for p = 0.3: 0.3 · 0.7 = 0.21, whose root is
// about 0.458. The text begins with a colon because the caller puts the title "Expected value"
// directly before it.
constexpr const char* kCommonFor03 = ": E(X) = p\n"
                                     ": E(X) = 0.3\n"
                                     "Variance: Var(X) = p \\cdot (1 - p)\n"
                                     ": = p \\cdot q\n"
                                     ": = 0.3 \\cdot 0.7\n"
                                     ": Var(X)= 0.21\n"
                                     "Standard deviation: \\sigma = \\sqrt{Var(X)}\n"
                                     ": = \\sqrt{0.21}\n"
                                     ": \\sigma \\approx 0.458\n";

TEST_F(BernoulliExperimentTest, ProbabilityGivenAsP) {
    const auto result = calculate(1, "0.3", "");
    ASSERT_TRUE(result) << errorOf(result);
    EXPECT_EQ(summaryOf(result), "p = 0.3");
    // The whole transcript is compared, so titles, spaces before line ends and the order of steps
    // all count. A line starting with a colon is a step with an empty title.
    EXPECT_EQ(transcript(result),
              std::string("Your Input: p = 0.3\n"
                          "Probability of success in %: p\\% = p \\cdot 100\\%\n"
                          ": = 0.3 \\cdot 100\\% \n"
                          ": p\\% = 30\\% \n"
                          "Probability of failure: q = 1 - p\n"
                          ": = 1 - 0.3\n"
                          ": q = 0.7\n"
                          "Probability of failure in %: q\\% = q \\cdot 100\\% \n"
                          ": = 0.7 \\cdot 100\\% \n"
                          ": q\\% = 70\\% \n"
                          "Expected value") +
                  kCommonFor03 +
                  "Bernoulli distribution: X = 0 \\quad \\hat{=} \\; \\text{Failure as outcome}\n"
                  ": P(X = 0) = q\n"
                  ": P(X = 0) = 0.7\n"
                  ": X = 1 \\quad \\hat{=} \\; \\text{Success as outcome}\n"
                  ": P(X = 1) = p\n"
                  ": P(X = 1) = 0.3\n");

    ASSERT_EQ(result->charts.size(), 3u);
    const auto histogram = chartAt<HistogramChartData>(result, 0);
    ASSERT_TRUE(histogram);
    EXPECT_EQ(histogram->chartTitle, "Histogram");
    EXPECT_EQ(histogram->dataName, "P(X=k)");
    EXPECT_EQ(histogram->xAxisName, "k");
    ASSERT_EQ(histogram->dataSetWithColorTheme.size(), 1u);
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].hexColor, "#aa0004");
    // The points are pairs of outcome and probability: failure at 0 with q = 0.7, success at 1
    // with p = 0.3.
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].dataValues, (ChartPoints{{0, 0.7}, {1, 0.3}}));
    // Charts 1 and 2 have the same data here and differ only in the presentation flag and the
    // frame ratio.
    for (const auto& [row, presentation, ratio] :
         {std::tuple{1u, false, 1.0}, std::tuple{2u, true, 5.0}}) {
        const auto chart = chartAt<DistributionFunctionChartData>(result, row);
        ASSERT_TRUE(chart) << row;
        EXPECT_EQ(chart->isPresentationView, presentation);
        EXPECT_EQ(chart->frameRatio, ratio);
        EXPECT_EQ(chart->dataName, "F(X)");
        EXPECT_EQ(chart->xAxisName, "x");
        EXPECT_EQ(chart->chartColorHexCode, "#aa0004");
        EXPECT_FALSE(chart->isConverse);
        // These values are cumulative: 0.7 at 0, then 0.7 + 0.3 = 1 at 1.
        EXPECT_EQ(chart->dataSet, (ChartPoints{{0, 0.7}, {1, 1}}));
    }
    EXPECT_EQ(histogram->frameRatio, 1.0);
    // The chart builders log an event when a value is missing, so an empty list shows that none of
    // them failed.
    EXPECT_TRUE(events.empty());
}

TEST_F(BernoulliExperimentTest, ProbabilityGivenAsQ) {
    const auto result = calculate(1, "", "0.25");
    ASSERT_TRUE(result) << errorOf(result);
    EXPECT_EQ(summaryOf(result), "q = 0.25");
    const std::string text = transcript(result);
    // Only the part before the expected value differs from the route through p: here q is given
    // and p = 1 - 0.25 = 0.75 is derived. If the title were missing, the whole text would be
    // compared and the check would fail.
    EXPECT_EQ(text.substr(0, text.find("Expected value")),
              "Your Input: q = 0.25\n"
              "Probability of failure in %: q\\% = q \\cdot 100\\%\n"
              ": = 0.25 \\cdot 100\\%\n"
              ": q\\% = 25\\% \n"
              "Probability of success: q = 1 - p \\quad \\quad | + p\n"
              ": q + p = 1 - p + p\n"
              ": q + p = 1 \\quad \\quad | - q\n"
              ": q + p - q = 1 - q\n"
              ": p = 1 - q\n"
              ": p = 1 - 0.25\n"
              ": p = 0.75\n"
              "Probability of success in %: p\\% = p \\cdot 100\\%\n"
              ": = 0.75 \\cdot 100\\%\n"
              ": p\\% = 75\\% \n");
    EXPECT_NE(text.find(": P(X = 1) = 0.75\n"), std::string::npos);
    const auto histogram = chartAt<HistogramChartData>(result, 0);
    ASSERT_TRUE(histogram);
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].dataValues, (ChartPoints{{0, 0.25}, {1, 0.75}}));
}

TEST_F(BernoulliExperimentTest, CountsGiveARoundedP) {
    const auto result = calculate(0, "1", "2");
    ASSERT_TRUE(result) << errorOf(result);
    EXPECT_EQ(summaryOf(result), "Success = 1 \\quad Failure = 2");
    const std::string text = transcript(result);
    // The fraction is reduced to a decimal only in its last step, and 1/3 is written with the
    // approximation sign.
    EXPECT_EQ(text.substr(0, text.find("Probability of success in %")),
              "Your Input: Success = 1 \\quad Failure = 2\n"
              "Probability of success: p = \\frac{Success}{Failure + Success}\n"
              ": = \\frac{1}{2 + 1}\n"
              ": = \\frac{1}{3}\n"
              ": p \\approx 0.333\n");
    const auto histogram = chartAt<HistogramChartData>(result, 0);
    // The chart takes the shares to three places, 2/3 as 0.667 and 1/3 as 0.333.
    ASSERT_TRUE(histogram);
    EXPECT_EQ(histogram->dataSetWithColorTheme[0].dataValues,
              (ChartPoints{{0, 0.667}, {1, 0.333}}));
}

// Every value comes from the counts, not from the rounded p, and "=" only where it is exact.
TEST_F(BernoulliExperimentTest, CountsGiveEveryValueFromTheShares) {
    struct Row {
        const char *successes, *failures;
        std::vector<std::string> lines;
    };
    // For 1 : 3 the share 0.25 is exact and gets an equals sign, while the variance 0.1875 is
    // rounded to 0.188 and does not. For 1001 : 999 the shares are 0.5005 and 0.4995, shown as
    // 0.501 and 0.5; taking q from the rounded p would give 0.499 instead.
    const Row rows[] = {
        {"1",
         "2",
         {": p\\% \\approx 33.3\\% ", ": q \\approx 0.667", ": Var(X)\\approx 0.222",
          ": \\sigma \\approx 0.471", ": P(X = 0) \\approx 0.667"}},
        {"1",
         "3",
         {": p = 0.25", ": q = 0.75", ": q\\% = 75\\% ", ": Var(X)\\approx 0.188",
          ": \\sigma \\approx 0.433"}},
        {"1", "1", {": p = 0.5", ": Var(X)= 0.25", ": \\sigma = 0.5"}},
        // 10^15 : 1 is no certainty: p is no exact 1, q no exact 0.
        {"1000000000000000",
         "1",
         {": = \\frac{1000000000000000}{1000000000000001}", ": p \\approx 1",
          ": q \\approx 1 \\cdot 10^{-15}", ": Var(X)\\approx 1 \\cdot 10^{-15}",
          ": P(X = 0) \\approx 1 \\cdot 10^{-15}"}},
        {"0", "5", {": p = 0", ": q = 1", ": \\sigma = 0"}},
        // Ties at the last place round away from zero, though 0.5005 · 1000 is 500.4999... as
        // doubles.
        {"1001", "999", {": p \\approx 0.501", ": p\\% \\approx 50.1\\% ", ": q \\approx 0.5"}},
    };
    for (const auto& row : rows) {
        const auto result = calculate(0, row.successes, row.failures);
        ASSERT_TRUE(result) << errorOf(result);
        const std::string text = transcript(result);
        for (const auto& line : row.lines) {
            // The line break is part of the search, so ": p = 0.5" cannot match the beginning of a
            // longer number.
            EXPECT_NE(text.find(line + "\n"), std::string::npos)
                << row.successes << " : " << row.failures << ": " << line << "\n"
                << text;
        }
    }
}

// The typeset distribution function writes q itself (and says when it rounds it); the step
// chart draws q to the places of the steps.
TEST_F(BernoulliExperimentTest, TypesetFunctionTakesQItself) {
    // The field drawn is the value at 0 expected in chart 1, typeset the one expected in chart 2.
    struct Row {
        std::int64_t mode;
        const char* p;
        const char* q;
        double drawn;
        double typeset;
    };
    // For 7 : 9, q is 9/16 = 0.5625, drawn as 0.563. In the last row q is so small that three
    // places leave 0, while the typeset chart still has to carry 1e-12.
    const Row rows[] = {
        {KivoBernoulliExperiment::countsMode, "7", "9", 0.563, 0.5625},
        {KivoBernoulliExperiment::probabilityMode, "1/3", "", 0.667, 2.0 / 3},
        {KivoBernoulliExperiment::probabilityMode, "0.999999999999", "", 0, 1e-12},
    };
    for (const Row& row : rows) {
        const auto result = calculate(row.mode, row.p, row.q);
        ASSERT_TRUE(result) << row.p << ": " << errorOf(result);
        const auto drawn = chartAt<DistributionFunctionChartData>(result, 1);
        const auto typeset = chartAt<DistributionFunctionChartData>(result, 2);
        ASSERT_TRUE(drawn && typeset) << row.p;
        EXPECT_EQ(drawn->dataSet, (ChartPoints{{0, row.drawn}, {1, 1}})) << row.p;
        ASSERT_FALSE(typeset->dataSet.empty());
        // Reads the y value of the first point, which is q. The comparison allows only a few units
        // in the last place, so q cannot come from subtracting doubles: 1 - 0.999999999999 gives
        // about 1.00009e-12.
        EXPECT_DOUBLE_EQ(typeset->dataSet.front().back(), row.typeset) << row.p;
    }
}

TEST_F(BernoulliExperimentTest, BoundsOfTheProbability) {
    struct Row {
        const char* name;
        std::int64_t mode;
        std::string p, q;
        const char* sigmaLine;
    };
    // Both ends of the range from 0 to 1 are valid input. One outcome is then certain, so p · q
    // and with it the deviation are 0, and the three charts are still built.
    for (const Row& row :
         {Row{"p 0", 1, "0", "", ": \\sigma = 0\n"}, Row{"p 1", 1, "1", "", ": \\sigma = 0\n"},
          Row{"no successes", 0, "0", "5", ": \\sigma = 0\n"}}) {
        const auto result = calculate(row.mode, row.p, row.q);
        ASSERT_TRUE(result) << row.name << ": " << errorOf(result);
        EXPECT_NE(transcript(result).find(row.sigmaLine), std::string::npos) << row.name << "\n"
                                                                             << transcript(result);
        EXPECT_EQ(result->charts.size(), 3u) << row.name;
    }
}

TEST_F(BernoulliExperimentTest, ErrorsNameTheirFields) {
    struct Row {
        const char* name;
        std::int64_t mode;
        std::string p, q;
        std::string error;
        std::vector<std::string> fields;
    };
    // The text after each § in an identifier is an argument of the message, such as the limits 0
    // and 1.
    const std::vector<Row> rows{
        // Only the field out of range is marked, not the empty or valid other one.
        {"p above 1", 1, "1.5", "", "mustBeBetweenXAndYInclusive§0§1", {"pTextField"}},
        {"q below 0", 1, "", "-0.5", "mustBeBetweenXAndYInclusive§0§1", {"qTextField"}},
        {"q above 1", 1, "0.3", "1.5", "mustBeBetweenXAndYInclusive§0§1", {"qTextField"}},
        {"both outside",
         1,
         "2",
         "-1",
         "mustBeBetweenXAndYInclusive§0§1",
         {"pTextField", "qTextField"}},
        {"both counts 0", 0, "0", "0", "mustBeGreatherThanX§0", {"pTextField", "qTextField"}},
        {"one count empty", 0, "3", "", "notEnoughInputValues", {"qTextField"}},
        {"nothing in probability mode",
         1,
         "",
         "",
         "notEnoughInputValues",
         {"pTextField", "qTextField"}},
        {"negative successes", 0, "-1", "3", "mustNotBeNegative", {"pTextField"}},
        {"negative failures", 0, "1", "-1", "mustNotBeNegative", {"qTextField"}},
        {"a sum of zero", 0, "-2", "2", "mustNotBeNegative", {"pTextField"}},
        {"not a number", 1, "0.3.", "", "inputParameterError", {"pTextField"}},
    };
    for (const Row& row : rows) {
        const auto result = calculate(row.mode, row.p, row.q);
        // This has to stop the test when a result exists, because the error is read right after
        // it.
        ASSERT_FALSE(result) << row.name;
        EXPECT_EQ(result.error().rawIdentifier(), row.error) << row.name;
        // The ids are compared as an ordered list, with the p field before the q field when both
        // are at fault.
        EXPECT_EQ(result.error().ids(), row.fields) << row.name;
    }
}

TEST_F(BernoulliExperimentTest, InputTemplates) {
    // The number after the percent sign is the position of the text in the list. When both are
    // given, p wins.
    EXPECT_EQ(KivoBernoulliExperiment::bernoulliInputFormat(1, {"0.2", "0.8"}), "p = %0");
    EXPECT_EQ(KivoBernoulliExperiment::bernoulliInputFormat(1, {"", "0.8"}), "q = %1");
    EXPECT_EQ(KivoBernoulliExperiment::bernoulliInputFormat(1, {"", ""}), "");
    // A mode that is neither 0 nor 1 gives an empty template, even with both texts filled.
    EXPECT_EQ(KivoBernoulliExperiment::bernoulliInputFormat(7, {"1", "2"}), "");
}

TEST_F(BernoulliExperimentTest, ChartBuildersReportMissingValues) {
    // No calculation has run on this model, so p and q are not set. Each builder then returns
    // nothing and logs one event, in the order of the calls.
    KivoBernoulliExperiment model(context(), style());
    EXPECT_FALSE(model.histogramChart());
    EXPECT_FALSE(model.distributionFunctionCharts());
    EXPECT_EQ(events, (std::vector<std::string>{"be_histogramFailedForP",
                                                "be_distributionFunctionFailedForQ"}));
}

} // namespace
} // namespace quarvel
