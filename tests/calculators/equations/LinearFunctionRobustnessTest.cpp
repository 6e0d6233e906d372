/*
 * Feeds random mixes of valid, extreme and malformed texts to the linear equation model and checks
 * rules that hold for whatever comes out, instead of fixed results. A refused mix must leave no
 * steps behind; a solved one must have steps, finite values and a line that stays inside its chart
 * window. The check behind the Calculate button has to agree with each solved mix.
 */
#include "calculators/equations/KivoLinearEquation.h"
#include "tests/calculators/equations/LinearFunctionTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace quarvel {
namespace {

// Any mix of texts ends in an error or in finite values with steps and a finite chart.
TEST(LinearFunctionRobustnessTest, EveryMixOfTextsEndsInAResultOrAnError) {
    // Extremes are there to provoke overflow: 1e308 minus -1e308 no longer fits a double. The
    // empty text leaves a field out, so the number of given values varies too.
    const std::vector<std::string> texts{"",
                                         "-",
                                         "/",
                                         "1/0",
                                         "0",
                                         "-0",
                                         "1e308",
                                         "-1e308",
                                         "1e-308",
                                         "5/",
                                         "/5",
                                         "0.29",
                                         "1/3",
                                         "0.333333",
                                         "2",
                                         "-3/7",
                                         "1e15",
                                         "1e16/3",
                                         "4e-5",
                                         "1.5e7",
                                         "9007199254740993",
                                         "123456789.123",
                                         "0/5",
                                         "3.",
                                         ".5",
                                         "abc"};
    // The fixed seed repeats the same mixes on each run with the same standard library; the
    // distribution may draw differently in another one.
    std::mt19937 random(17);
    // Both bounds are inclusive, hence the size minus one.
    std::uniform_int_distribution<std::size_t> pick(0, texts.size() - 1);
    KivoStringOutput output;
    for (int round = 0; round < 3000; ++round) {
        const test::LinearTexts typed{texts[pick(random)], texts[pick(random)],
                                      texts[pick(random)], texts[pick(random)],
                                      texts[pick(random)], texts[pick(random)]};
        const auto inputs = test::linearInputs(typed);
        // The output is shared by all rounds, so steps from an earlier round must be cleared
        // before the check for an empty list means anything.
        output.reset();
        KivoLinearEquation model(output);
        const auto result = model.calculate(inputs, "#000000");
        // Names the six texts in a failure message, in the order m, n, x1, y1, x2, y2.
        const std::string trace = typed.m + "|" + typed.n + "|" + typed.x1 + "|" + typed.y1 + "|" +
                                  typed.x2 + "|" + typed.y2;
        // The result is an error or steps with values, never both.
        if (!result) {
            EXPECT_TRUE(output.solutionSteps.empty()) << trace;
            continue;
        }
        EXPECT_FALSE(result->steps.empty()) << trace;
        for (const auto& value :
             {model.m(), model.n(), model.x1(), model.y1(), model.x2(), model.y2()}) {
            // A value without numerator was not determined and is skipped. For the others the
            // quotient also exposes a zero denominator, which would give infinity or NaN.
            if (value.z) {
                EXPECT_TRUE(std::isfinite(*value.z / value.n)) << trace;
            }
        }
        // The reference cast and at() throw if the chart is missing or of another type, so a wrong
        // result fails the test.
        const auto& chart = dynamic_cast<const LineChartData&>(*result->charts.at(0).at(0));
        EXPECT_TRUE(std::isfinite(chart.axisLimit) && chart.axisLimit > 0) << trace;
        for (const double coordinate : {chart.startPoint.at(0), chart.startPoint.at(1),
                                        chart.endPoint.at(0), chart.endPoint.at(1)}) {
            EXPECT_TRUE(std::isfinite(coordinate)) << trace;
            // The relative slack allows for rounding where the line meets the border: with a limit
            // of 10, a coordinate may exceed it by about 1e-11.
            EXPECT_LE(std::fabs(coordinate), chart.axisLimit * (1 + 1e-12)) << trace;
        }
        // The checks of the screen run on the same texts.
        EXPECT_TRUE(KivoLinearEquation(output).canSolve(inputs)) << trace;
        // The summary is made from the typed texts alone, without a solved model, and must not be
        // empty for any solved mix.
        EXPECT_FALSE(KivoLinearEquation::summaryLatex(inputs).empty());
    }
}

} // namespace
} // namespace quarvel
