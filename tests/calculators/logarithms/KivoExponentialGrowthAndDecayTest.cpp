/*
 * Tests the model that solves N(t) = N_0 · a^t for whichever of its four texts is left empty. In
 * mode 0 the growth text is the factor a itself, in mode 1 a rate r with a = 1 + r, and in mode 2
 * a percentage p with a = 1 + p/100. A run goes through one helper that returns the input summary,
 * the steps, the chart and any error together. Tables of inputs check the full wording of the
 * steps, the digits of the result and the refusals; the remaining tests cover the plotted curve
 * and the templates behind the summary.
 */
#include "calculators/logarithms/KivoExponentialGrowthAndDecay.h"

#include "../CalculatorModelFixture.h"
#include "../powers/ModelRun.h"

#include <array>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

// The refusals by their case names.
using enum InputError;

// Texts in the order growth, N_0, N(t), t.
using Texts = std::array<std::string, 4>;
// Same order as Texts: the id at an index belongs to the text at that index. The model reports
// errors by these ids, so a changed order here would blame the wrong fields.
const std::vector<std::string> kIds{"arpTextField", "n0TextField", "nTTextField", "tTextField"};

class ExponentialGrowthAndDecayTest : public testsupport::CalculatorModelTest {
protected:
    // An empty text marks the value to solve for. The others are passed on as typed, so fractions
    // such as "1/2" reach the model unparsed.
    static testsupport::ModelRun calculate(const Texts& texts, std::int64_t mode) {
        return testsupport::ModelRun([&](CalculationContext& context) {
            return KivoExponentialGrowthAndDecay(context).calculate(
                texts[0], kIds[0], texts[1], kIds[1], texts[2], kIds[2], texts[3], kIds[3], mode);
        });
    }
    // A step becomes one line made of its title, a colon and its LaTeX. A step without a title
    // starts with the colon, as the intermediate lines of a division do in the rows below.
    static std::string transcript(const testsupport::ModelRun& result) {
        return stepTranscript(result.solutionSteps(), 1);
    }
    // The pointer refers into the result, which must therefore outlive it; callers keep the run in
    // a named variable for that reason. It is null if there is not exactly one chart, or if the
    // chart is of another type, so callers assert it before use.
    static const CommonSplineChartData* chart(const testsupport::ModelRun& result) {
        if (result.chartSteps().size() != 1 || result.chartSteps()[0].size() != 1) {
            ADD_FAILURE() << "not one row of one chart";
            return nullptr;
        }
        return dynamic_cast<const CommonSplineChartData*>(result.chartSteps()[0][0].get());
    }
};

TEST_F(ExponentialGrowthAndDecayTest, WholeSolutions) {
    struct Row {
        const char* name;
        Texts texts;
        std::int64_t mode;
        std::string input;
        std::string transcript;
    };
    // When a rate or percentage is sought, the model first finds a and then solves back: 81 / 100
    // = 0.81, its square root is 0.9, 0.9 - 1 = -0.1, and times 100 that is -10. When it is given,
    // a is worked out first. The same 5 percent is then written in two ways: as 1.05 when N(t) is
    // sought, giving 100 · 1.1025 = 110.25, and as 21/20 when N_0 is sought, giving 441 /
    // (441/400) = 400.
    const std::vector<Row> rows{
        {"N(t) sought",
         {"2", "100", "", "3"},
         0,
         "N(t) = 100 \\cdot 2^{3}",
         "Calculate power: N(3) = 100 \\cdot 2^{3}\n"
         "Multiplication: N(3) = 100 \\cdot 8\n"
         "Result: N(3) = 800\n"},
        {"a sought",
         {"", "100", "800", "3"},
         0,
         "800 = 100 \\cdot a^{3}",
         "Division: 800 = 100 \\cdot a^{3} \\quad| :100\n"
         ": \\frac{800}{100} = \\frac{100}{100} \\cdot a^{3}\n"
         ": 8 = a^{3}\n"
         "Extract a root: 8 = a^{3} \\quad| \\sqrt[3]{}\n"
         ": \\sqrt[3]{8} = \\sqrt[3]{a^{3}}\n"
         ": \\sqrt[3]{8} = a\n"
         "Result: 2 = a\n"},
        {"t sought",
         {"2", "100", "800", ""},
         0,
         "800 = 100 \\cdot 2^{t}",
         "Division: 800 = 100 \\cdot 2^t \\quad| :100\n"
         ": \\frac{800}{100} = \\frac{100}{100} \\cdot 2^t\n"
         ": 8 = 2^t\n"
         "Calculate logarithm: 8 = 2^t \\quad|\\log_{2}\n"
         ": \\log_{2}(8) = \\log_{2}(2^t)\n"
         ": \\log_{2}(8) = t \\cdot \\log_{2}(2)\n"
         ": \\log_{2}(8) = t\n"
         "Result: 3 = t\n"},
        {"N_0 sought",
         {"2", "", "800", "3"},
         0,
         "800 = N_0 \\cdot 2^{3}",
         "Calculate power: 800 = N_0 \\cdot 2^{3}\n"
         ": 800 = N_0 \\cdot 8\n"
         "Division: 800 = N_0 \\cdot 8 \\quad| :8\n"
         ": \\frac{800}{8} = N_0 \\cdot \\frac{8}{8}\n"
         ": \\frac{800}{8} = N_0\n"
         "Result: 100 = N_0\n"},
        {"r sought",
         {"", "100", "121", "2"},
         1,
         "121 = 100 \\cdot a^{2} \\quad a = 1 + r",
         "Division: 121 = 100 \\cdot a^{2} \\quad| :100\n"
         ": \\frac{121}{100} = \\frac{100}{100} \\cdot a^{2}\n"
         ": \\frac{121}{100} = a^{2}\n"
         "Extract a root: \\frac{121}{100} = a^{2} \\quad| \\sqrt[2]{}\n"
         ": \\sqrt[2]{\\frac{121}{100}} = \\sqrt[2]{a^{2}}\n"
         ": \\sqrt[2]{\\frac{121}{100}} = a\n"
         ": 1.1 = a\n"
         "Chosen Formula: a = 1 + r\n"
         "Subtraction: 1.1 = 1 + r \\quad |-1\n"
         ": 1.1 - 1 = 1 - 1 + r\n"
         ": 1.1 - 1 = r\n"
         "Result: 0.1 = r\n"},
        {"N(t) sought from a rate",
         {"1/2", "4", "", "2"},
         1,
         "N(t) = 4 \\cdot a^{2} \\quad a = 1 + \\frac{1}{2}",
         "Chosen Formula: a = 1 + r\n"
         "Addition: a = 1 + \\frac{1}{2}\n"
         ": a = \\frac{3}{2}\n"
         "Chosen Formula: N(t) = N_0 \\cdot a^t\n"
         "Calculate power: N(2) = 4 \\cdot \\left(\\frac{3}{2}\\right)^{2}\n"
         "Multiplication: N(2) = 4 \\cdot \\frac{9}{4}\n"
         "Result: N(2) = 9\n"},
        {"N(t) sought from a percentage: decimals",
         {"5", "100", "", "2"},
         2,
         "N(t) = 100 \\cdot a^{2} \\quad a = 1 + \\frac{5}{100}",
         "Chosen Formula: a = 1 + \\frac{p}{100}\n"
         "Division: a = 1 + \\frac{5}{100}\n"
         "Addition: a = 1 + 0.05\n"
         ": a = 1.05\n"
         "Chosen Formula: N(t) = N_0 \\cdot a^t\n"
         "Calculate power: N(2) = 100 \\cdot 1.05^{2}\n"
         "Multiplication: N(2) = 100 \\cdot 1.1025\n"
         "Result: N(2) = 110.25\n"},
        {"N_0 sought from a percentage: fractions",
         {"5", "", "441", "2"},
         2,
         "441 = N_0 \\cdot a^{2} \\quad a = 1 + \\frac{5}{100}",
         "Chosen Formula: a = 1 + \\frac{p}{100}\n"
         "Division: a = 1 + \\frac{5}{100}\n"
         "Addition: a = 1 + \\frac{1}{20}\n"
         ": a = \\frac{21}{20}\n"
         "Chosen Formula: N(t) = N_0 \\cdot a^t\n"
         "Calculate power: 441 = N_0 \\cdot \\left(\\frac{21}{20}\\right)^{2}\n"
         ": 441 = N_0 \\cdot \\frac{441}{400}\n"
         "Division: 441 = N_0 \\cdot \\frac{441}{400} \\quad| :\\frac{441}{400}\n"
         ": \\frac{441}{\\frac{441}{400}} = N_0 \\cdot \\frac{\\frac{441}{400}}{\\frac{441}{400}}\n"
         ": \\frac{441}{\\frac{441}{400}} = N_0\n"
         "Result: 400 = N_0\n"},
        {"p sought: decay",
         {"", "100", "81", "2"},
         2,
         "81 = 100 \\cdot a^{2} \\quad a = 1 + \\frac{p}{100}",
         "Division: 81 = 100 \\cdot a^{2} \\quad| :100\n"
         ": \\frac{81}{100} = \\frac{100}{100} \\cdot a^{2}\n"
         ": \\frac{81}{100} = a^{2}\n"
         "Extract a root: \\frac{81}{100} = a^{2} \\quad| \\sqrt[2]{}\n"
         ": \\sqrt[2]{\\frac{81}{100}} = \\sqrt[2]{a^{2}}\n"
         ": \\sqrt[2]{\\frac{81}{100}} = a\n"
         ": 0.9 = a\n"
         "Chosen Formula: a = 1 + \\frac{p}{100}\n"
         "Subtraction: 0.9 = 1 + \\frac{p}{100} \\quad |-1\n"
         ": 0.9 - 1 = 1 - 1 + \\frac{p}{100}\n"
         ": 0.9 - 1 = \\frac{p}{100}\n"
         "Multiplication: (-0.1) = \\frac{p}{100} \\quad| \\cdot 100\n"
         ": (-0.1) \\cdot 100 = \\frac{p \\cdot100}{100}\n"
         ": (-0.1) \\cdot 100 = p \\cdot \\frac{100}{100}\n"
         ": (-0.1) \\cdot 100 = p\n"
         "Result: (-10) = p\n"},
        {"t sought from a rate",
         {"1", "1", "8", ""},
         1,
         "8 = 1 \\cdot a^{t} \\quad a = 1 + 1",
         "Chosen Formula: a = 1 + r\n"
         "Addition: a = 1 + 1\n"
         ": a = 2\n"
         "Chosen Formula: N(t) = N_0 \\cdot a^t\n"
         "Division: 8 = 1 \\cdot 2^t \\quad| :1\n"
         ": \\frac{8}{1} = \\frac{1}{1} \\cdot 2^t\n"
         ": 8 = 2^t\n"
         "Calculate logarithm: 8 = 2^t \\quad|\\log_{2}\n"
         ": \\log_{2}(8) = \\log_{2}(2^t)\n"
         ": \\log_{2}(8) = t \\cdot \\log_{2}(2)\n"
         ": \\log_{2}(8) = t\n"
         "Result: 3 = t\n"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts, row.mode);
        // A refused run has no steps worth comparing, so the test stops here and prints the error
        // text instead.
        ASSERT_FALSE(result.error()) << row.name << ": " << result.errorText();
        EXPECT_EQ(result.inputLatex(), row.input) << row.name;
        EXPECT_EQ(transcript(result), row.transcript) << row.name;
    }
}

TEST_F(ExponentialGrowthAndDecayTest, LastStepShowsEveryDigit) {
    struct Row {
        Texts texts;
        std::int64_t mode;
        std::string last;
    };
    // The last line says "=" for an exact value and "\\approx" for one cut to ten decimals; a
    // fraction may carry both, as 4/9 does. The row with rate -0.68 shows the exact path: a =
    // 8/25, and 5205 · 8^9 / 25^9 loses a common factor 5, which leaves 139720654848 /
    // 762939453125. With -32 percent the factor is 0.68 and the decimal ends, 5 · 0.4624 = 2.312.
    // In the rows with factor -1 the sign follows the parity of t: the huge time is even and gives
    // 5, while t = 3 gives -5.
    const std::vector<Row> rows{
        // log_10 1000 is 3, though ln 1000 / ln 10 falls just below it; log_2 3 is rounded.
        {{"10", "1", "1000", ""}, 0, "3 = t"},
        {{"2", "1", "3", ""}, 0, "1.5849625007 \\approx t"},
        // The real odd root of a negative quotient.
        {{"", "1", "-8", "3"}, 0, "(-2) = a"},
        {{"", "1", "8", "-3"}, 0, "0.5 = a"},
        // The power of 1 + r is exp(t · log1p(r)), so a tiny rate keeps its digits, and a
        // rounded power says \\approx.
        {{"0.000001", "1000", "", "1000000"}, 2, "N(1000000) \\approx 1010.0501670337"},
        {{"0.00000001", "1000", "", "1000000"}, 1, "N(1000000) \\approx 1010.0501670337"},
        {{"1.1", "1", "", "2"}, 0, "N(2) = 1.21"},
        {{"1.5", "1", "", "0.5"}, 0, "N(0.5) \\approx 1.2247448714"},
        {{"20", "1000", "", "2"}, 2, "N(2) = 1440"},
        // A decay rate gives a fraction as factor, and its power is exact; a fraction is
        // followed by its decimal value.
        {{"-0.68", "5205", "", "9"},
         1,
         "N(9) = \\frac{139720654848}{762939453125} \\approx 0.1831346567"},
        {{"2/3", "1", "", "2"}, 0, "N(2) = \\frac{4}{9} \\approx 0.4444444444"},
        // 1 + 1.50 is 5/2: the exact 50279235.83984375 has more digits than are shown.
        {{"1.50", "32951", "", "8"},
         1,
         "N(8) = \\frac{12871484375}{256} \\approx 50279235.8398438"},
        {{"5/2", "1", "", "3"}, 0, "N(3) = \\frac{125}{8} = 15.625"},
        {{"-32", "5", "", "2"}, 2, "N(2) = 2.312"},
        // Factors 1 and -1 raised to a huge whole time: worked out at once.
        {{"1", "5", "", "9007199254740990"}, 0, "N(9007199254740990) = 5"},
        {{"-1", "5", "", "9007199254740990"}, 0, "N(9007199254740990) = 5"},
        {{"-1", "5", "", "3"}, 0, "N(3) = -5"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts, row.mode);
        // The steps must exist before the last one is read, so this check has to end the test and
        // not just record a failure.
        ASSERT_TRUE(result.solutionSteps()) << row.last << ": " << result.errorText();
        EXPECT_EQ(result.solutionSteps()->back().at("latexString"), row.last);
    }
}

TEST_F(ExponentialGrowthAndDecayTest, ErrorsNameTheirFields) {
    struct Row {
        const char* name;
        Texts texts;
        std::int64_t mode;
        InputError error;
        std::vector<std::string> fields;
    };
    // Rates and percentages are judged by the factor they lead to: -100 percent gives a = 0, whose
    // power cannot be a divisor, -150 percent gives a = -0.5, which is no base for a logarithm,
    // and r = -3 gives a = -2, which has no real power 0.5. If the quotient N(t) / N_0 is at
    // fault, both of its fields are named, N(t) first. 10^400 exceeds a double, and 0 to the power
    // -1 is refused in the same way. Too few inputs name the empty fields; too many name none.
    const std::vector<Row> rows{
        {"two fields", {"2", "", "", "3"}, 0, notEnoughInputValues, {"n0TextField", "nTTextField"}},
        {"all four given", {"2", "100", "800", "3"}, 0, nothingToCalculate, {}},
        {"a letter", {"2", "x", "", "3"}, 0, inputParameterError, {"n0TextField"}},
        {"a constant", {"e", "1", "", "3"}, 0, inputParameterError, {"arpTextField"}},
        {"a parse error", {"2", "1/0", "", "3"}, 0, inputZeroInDenominator, {"n0TextField"}},
        {"root: N_0 = 0", {"", "0", "8", "3"}, 0, inputZeroInDenominator, {"n0TextField"}},
        {"root: t = 0", {"", "1", "8", "0"}, 1, inputZeroInDenominator, {"tTextField"}},
        {"root of a negative quotient, even",
         {"", "1", "-8", "2"},
         2,
         noSolution,
         {"nTTextField", "n0TextField"}},
        {"root of a negative quotient, not whole",
         {"", "-1", "8", "1.5"},
         0,
         noSolution,
         {"nTTextField", "n0TextField"}},
        {"negative factor, t not whole", {"-2", "1", "", "0.5"}, 0, noSolution, {"arpTextField"}},
        {"negative factor from a rate, t not whole",
         {"-3", "", "5", "0.5"},
         1,
         noSolution,
         {"arpTextField"}},
        {"a^t = 0 under N_0", {"0", "", "5", "2"}, 0, inputZeroInDenominator, {"arpTextField"}},
        {"a^t = 0 from a percentage",
         {"-100", "", "5", "2"},
         2,
         inputZeroInDenominator,
         {"arpTextField"}},
        {"t: base 1", {"1", "1", "5", ""}, 0, logarithmBaseError, {"arpTextField"}},
        {"t: rate 0 is base 1", {"0", "1", "5", ""}, 1, logarithmBaseError, {"arpTextField"}},
        {"t: negative base", {"-150", "1", "5", ""}, 2, logarithmBaseError, {"arpTextField"}},
        {"t: N_0 = 0", {"2", "0", "5", ""}, 0, inputZeroInDenominator, {"n0TextField"}},
        {"t: negative quotient",
         {"2", "-1", "5", ""},
         0,
         logarithmArgumentError,
         {"nTTextField", "n0TextField"}},
        {"t: zero quotient",
         {"2", "1", "0", ""},
         0,
         logarithmArgumentError,
         {"nTTextField", "n0TextField"}},
        {"an overflow",
         {"10", "1", "", "400"},
         0,
         valuesToBig,
         {"arpTextField", "n0TextField", "tTextField"}},
        {"zero to a negative power",
         {"0", "1", "", "-1"},
         0,
         valuesToBig,
         {"arpTextField", "n0TextField", "tTextField"}},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts, row.mode);
        EXPECT_EQ(result.error(), row.error) << row.name;
        // The lists are compared in order, so a changed order of the ids fails as well as a
        // missing one.
        EXPECT_EQ(result.errorFieldIds(), row.fields) << row.name;
        // A refusal must not leave a half-finished solution or a chart behind.
        EXPECT_FALSE(result.solutionSteps()) << row.name;
        EXPECT_TRUE(result.chartSteps().empty()) << row.name;
    }
}

TEST_F(ExponentialGrowthAndDecayTest, GrowthCurve) {
    const auto result = calculate({"2", "100", "", "5"}, 0);
    const auto* curve = chart(result);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->chartTitle, "");
    EXPECT_EQ(curve->dataName, "N(t)"); // the curve says what it shows
    EXPECT_EQ(curve->chartColorHexCode, "#123456");
    // The graph is twice as long as t, here 2 · 5 = 10, although the points stop short of t.
    EXPECT_EQ(curve->lengthOfGraph, 10.0);
    EXPECT_EQ(curve->frameRatio, 1.0);
    // x = 0, 0.1, ..., 4.9: t itself is not sampled.
    ASSERT_EQ(curve->dataSet.size(), 50U);
    // At x = 0 the power is 1, so the curve starts exactly at N_0.
    EXPECT_EQ(curve->dataSet.front(), (std::vector<double>{0.0, 100.0}));
    EXPECT_DOUBLE_EQ(curve->dataSet[3][0], 3 * 0.1);
    // 49 · 0.1 need not be the double nearest to 4.9, hence the tolerance.
    EXPECT_NEAR(curve->dataSet.back()[0], 4.9, 1e-12);

    // The base is always the factor: 1 + r here.
    const auto rateResult = calculate({"1", "1", "", "2"}, 1);
    const auto* fromRate = chart(rateResult);
    ASSERT_TRUE(fromRate);
    // Index 10 is x = 1, where the factor 1 + 1 = 2 gives 2^1 = 2. Had the rate 1 been used as the
    // base, the curve would stay at 1.
    EXPECT_NEAR(fromRate->dataSet[10][1], 2.0, 1e-12);

    // A solved t sets the length; t <= 0 gives an empty curve.
    const auto timeResult = calculate({"2", "1", "8", ""}, 0);
    const auto* solvedTime = chart(timeResult);
    ASSERT_TRUE(solvedTime);
    // 8 = 2^3, so t = 3: the length is 2 · 3 = 6 and the step of 0.1 gives 30 points.
    EXPECT_EQ(solvedTime->lengthOfGraph, 6.0);
    EXPECT_EQ(solvedTime->dataSet.size(), 30U);
    const auto pastResult = calculate({"2", "1", "", "-2"}, 0);
    const auto* past = chart(pastResult);
    ASSERT_TRUE(past);
    EXPECT_TRUE(past->dataSet.empty());
    // The length keeps the sign of t, 2 · (-2) = -4, even though no points are drawn.
    EXPECT_EQ(past->lengthOfGraph, -4.0);
}

TEST_F(ExponentialGrowthAndDecayTest, LongTimesKeepAtMostTwoThousandPoints) {
    // At a step of 0.1 this time would need ten thousand million points. The factor 1 keeps the
    // curve at 5 throughout, so only the number and spacing of the points matter here.
    const auto result = calculate({"1", "5", "", "1000000000"}, 0);
    const auto* curve = chart(result);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->dataSet.size(), 2000U);
    // The wider spacing still leaves out t itself, as on short curves.
    EXPECT_LT(curve->dataSet.back()[0], 1e9);
    // 200 is the boundary: 200 / 0.1 is just 2000 points, so the usual step still fits. 300 would
    // need 3000 and is held to the limit.
    for (const auto* time : {"300", "200"}) {
        const auto shorter = calculate({"1", "5", "", time}, 0);
        ASSERT_TRUE(chart(shorter));
        EXPECT_EQ(chart(shorter)->dataSet.size(), 2000U) << time;
    }
}

TEST_F(ExponentialGrowthAndDecayTest, InputTemplates) {
    // %0 to %3 stand for the texts in the order growth, N_0, N(t), t. The empty one is replaced by
    // its symbol, here N(t) in place of %2.
    EXPECT_EQ(KivoExponentialGrowthAndDecay::inputTemplate(2, {"20", "1000", "", "5"}),
              "N(t) = %1 \\cdot a^{%3} \\quad a = 1 + \\frac{%0}{100}");
    // With several texts empty, the growth value counts as the sought one: it appears as r, while
    // the others keep their placeholders.
    EXPECT_EQ(KivoExponentialGrowthAndDecay::inputTemplate(1, {"", "", "", ""}),
              "%2 = %1 \\cdot a^{%3} \\quad a = 1 + r");
    // In mode 0 the growth text is the factor itself, so %0 stands directly under the exponent and
    // no equation for a follows.
    EXPECT_EQ(KivoExponentialGrowthAndDecay::inputTemplate(0, {"1", "2", "3", ""}),
              "%2 = %1 \\cdot %0^{t}");
    // With nothing left to seek there is no template, and a mode outside 0 to 2 has none either;
    // both give an empty string.
    EXPECT_EQ(KivoExponentialGrowthAndDecay::inputTemplate(0, {"1", "2", "3", "4"}), "");
    EXPECT_EQ(KivoExponentialGrowthAndDecay::inputTemplate(3, {"", "", "", ""}), "");
    // The first-start example's summary.
    EXPECT_EQ(calculate({"20", "1000", "", "5"}, 2).inputLatex(),
              "N(t) = 1000 \\cdot a^{5} \\quad a = 1 + \\frac{20}{100}");
    // A negative rate is added in brackets, in the summary and in the steps.
    const auto decay = calculate({"-0.68", "1", "", "9"}, 1);
    EXPECT_EQ(decay.inputLatex(), "N(t) = 1 \\cdot a^{9} \\quad a = 1 + \\left(-0.68\\right)");
    // The line break is part of the searched text, so the step has to end right after the closing
    // bracket.
    EXPECT_NE(transcript(decay).find("Addition: a = 1 + \\left(-0.68\\right)\n"), std::string::npos)
        << transcript(decay);
}

} // namespace
} // namespace quarvel
