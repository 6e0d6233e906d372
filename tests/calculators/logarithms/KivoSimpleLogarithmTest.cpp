/*
 * Checks the solver that takes an equation in a, b, c, d and x and works out the letter left
 * empty. Mode 0 is a^x = b, mode 1 is x = log_a b, mode 2 is x = log_a b^c, and mode 3 is a^(c·x +
 * d) = b with x as its fixed unknown. Solutions are compared as whole texts, refusals by error and
 * blamed fields, and the input template by the form it picks for the empty letter. A final sweep
 * feeds odd texts into each field in each mode.
 */
#include "calculators/logarithms/KivoSimpleLogarithm.h"

#include "../CalculatorModelFixture.h"
#include "../powers/ModelRun.h"

#include <array>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

// The refusals by their case names.
using enum InputError;

// Texts in the order a, b, c, d, x.
using Texts = std::array<std::string, 5>;

class SimpleLogarithmTest : public testsupport::CalculatorModelTest {
protected:
    // The unknown is not passed on its own: a test chooses it by leaving its text empty. The ids
    // stand beside their texts because refusals are reported by id.
    static testsupport::ModelRun calculate(const Texts& texts, std::int64_t mode) {
        return testsupport::ModelRun([&](CalculationContext& context) {
            return KivoSimpleLogarithm(context).calculate(
                texts[0], "aTextField", texts[1], "bTextField", texts[2], "cTextField", texts[3],
                "dTextField", texts[4], "xTextField", mode);
        });
    }

    // "title: latex" per step after the input step, one a line.
    static std::string transcript(const testsupport::ModelRun& result) {
        return stepTranscript(result.solutionSteps(), 1);
    }
};

TEST_F(SimpleLogarithmTest, WholeSolutions) {
    struct Row {
        const char* name;
        Texts texts;
        std::int64_t mode;
        std::string input;
        std::string transcript;
    };
    // Modes 0 to 2 are run for each letter they can solve for. With a sought, a^3 = 8 becomes
    // 8^(1/3) = 2. With c sought, 6 = c·log_2 8 = c·3 gives 2, but for a = b = 5 the logarithm is
    // 1 and the division is left out. With b sought in mode 2, the quotient 3/2 stays exact until
    // the last line turns 2^(3/2) into 2.8284271247 with an approximation sign. With x or a
    // sought, mode 2 first works out 2^3 = 8.
    const std::vector<Row> rows{
        {"mode 0, x sought",
         {"2", "8", "", "", ""},
         0,
         "2^x = 8",
         "Convert: 2^x = 8 \\quad |\\log_{2}\n"
         ": \\log_{2}2^x = \\log_{2}8\n"
         "Convert: \\log_{2}2^{\\color{#ff3333}{x}} = \\log_{2}8\n"
         ": \\color{#009900}{x} \\cdot \\log_{2}2 = \\log_{2}8\n"
         "Calculate logarithm: x \\cdot \\color{#ff3333}{\\log_{2}2} = \\log_{2}8\n"
         ": x \\cdot \\color{#009900}{1} = \\log_{2}8\n"
         "Calculate logarithm: x = \\log_{2}8\n"
         "Result: x = 3\n"},
        {"mode 0, b sought", {"2", "", "", "", "3"}, 0, "2^{3} = b", "Result: 8 = b\n"},
        {"mode 0, a sought",
         {"", "8", "", "", "3"},
         0,
         "a^{3} = 8",
         "Convert: a^{\\color{#ff3333}{3}} = 8\n"
         ": a = 8^{\\color{#009900}{\\frac{1}{3}}}\n"
         "Result: a = 2\n"},
        {"mode 0 reads neither c nor d",
         {"2", "", "7", "9", "3"},
         0,
         "2^{3} = b",
         "Result: 8 = b\n"},
        {"mode 1, x sought", {"2", "8", "", "", ""}, 1, "x = \\log_{2}8", "Result: x = 3\n"},
        {"mode 1, negative result",
         {"2", "0.5", "", "", ""},
         1,
         "x = \\log_{2}0.5",
         "Result: x = (-1)\n"},
        {"mode 1, b sought",
         {"2", "", "", "", "3"},
         1,
         "3 = \\log_{2}b",
         "Convert: 3 = \\log_{2}b \\quad |2^{\\square}\n"
         ": 2^{3} = 2^{\\log_{2}b}\n"
         "Calculate power: 2^{3} = \\color{#ff3333}{2}^{\\color{#ff3333}{\\log_{2}}b}\n"
         ": 2^{3} = \\color{#009900}{b}\n"
         "Result: 8 = b\n"},
        {"mode 1, a sought",
         {"", "8", "", "", "3"},
         1,
         "3 = \\log_{a}8",
         "Convert: 3 = \\log_a8 \\quad |a^{\\square}\n"
         ": a^{3} = a^{\\log_a8}\n"
         "Calculate power: a^{3} = \\color{#ff3333}{a}^{\\color{#ff3333}{\\log_a}8}\n"
         ": a^{3} = \\color{#009900}{8}\n"
         "Convert: a^{\\color{#ff3333}{3}} = 8\n"
         ": a = 8^{\\color{#009900}{\\frac{1}{3}}}\n"
         "Result: a = 2\n"},
        {"mode 2, c sought",
         {"2", "8", "", "", "6"},
         2,
         "6 = \\log_{2}8^{c}",
         "Convert: 6 = \\log_{2}8^{\\color{#ff3333}{c}}\n"
         ": 6 = \\color{#009900}{c} \\cdot \\log_{2}8\n"
         "Calculate logarithm: 6 = c \\cdot \\color{#ff3333}{\\log_{2}8}\n"
         ": 6 = c \\cdot \\color{#009900}{3}\n"
         "Division: 6 = c \\cdot 3 \\quad| :3\n"
         ": \\frac{6}{3} = c \\cdot \\frac{3}{3}\n"
         ": \\frac{6}{3} = c \\cdot 1\n"
         "Result: 2 = c\n"},
        {"mode 2, c sought with a = b",
         {"5", "5", "", "", "4"},
         2,
         "4 = \\log_{5}5^{c}",
         "Convert: 4 = \\log_{5}5^{\\color{#ff3333}{c}}\n"
         ": 4 = \\color{#009900}{c} \\cdot \\log_{5}5\n"
         "Calculate logarithm: 4 = c \\cdot \\color{#ff3333}{\\log_{5}5}\n"
         ": 4 = c \\cdot \\color{#009900}{1}\n"
         "Result: 4 = c\n"},
        {"mode 2, b sought keeps the exact quotient",
         {"2", "", "2", "", "3"},
         2,
         "3 = \\log_{2}b^{2}",
         "Convert: 3 = \\log_{2}b^{\\color{#ff3333}{2}}\n"
         ": 3 = \\color{#009900}{2} \\cdot \\log_{2}b\n"
         "Division: 3 = 2 \\cdot \\log_{2}b \\quad| :2\n"
         ": \\frac{3}{2} = \\frac{2}{2} \\cdot \\log_{2}b\n"
         ": \\frac{3}{2} = 1 \\cdot \\log_{2}b\n"
         ": \\frac{3}{2} = \\log_{2}b\n"
         "Convert: \\frac{3}{2} = \\log_{2}b \\quad |2^{\\square}\n"
         ": 2^{\\frac{3}{2}} = 2^{\\log_{2}b}\n"
         "Calculate power: 2^{\\frac{3}{2}} = "
         "\\color{#ff3333}{2}^{\\color{#ff3333}{\\log_{2}}b}\n"
         ": 2^{\\frac{3}{2}} = \\color{#009900}{b}\n"
         "Result: 2.8284271247 \\approx b\n"},
        {"mode 2, x sought",
         {"2", "2", "3", "", ""},
         2,
         "x = \\log_{2}2^{3}",
         "Calculate power: x = \\log_{2}\\color{#ff3333}{2^{3}}\n"
         ": x = \\log_{2}\\color{#009900}{8}\n"
         "Result: x = 3\n"},
        {"mode 2, a sought",
         {"", "2", "3", "", "3"},
         2,
         "3 = \\log_{a}2^{3}",
         "Calculate power: 3 = \\log_{a}\\color{#ff3333}{2^{3}}\n"
         ": 3  = \\log_{a}\\color{#009900}{8}\n"
         "Convert: 3 = \\log_a8 \\quad |a^{\\square}\n"
         ": a^{3} = a^{\\log_a8}\n"
         "Calculate power: a^{3} = \\color{#ff3333}{a}^{\\color{#ff3333}{\\log_a}8}\n"
         ": a^{3} = \\color{#009900}{8}\n"
         "Convert: a^{\\color{#ff3333}{3}} = 8\n"
         ": a = 8^{\\color{#009900}{\\frac{1}{3}}}\n"
         "Result: a = 2\n"},
        {"mode 3 with d = 0 and x ignored",
         {"2", "8", "1", "0", "5"},
         3,
         "2^{1x + 0} = 8",
         "Convert: 2^{1x } = 8 \\quad |\\log_{2}\n"
         ": \\log_{2}2^{1x } = \\log_{2}8\n"
         "Convert: \\log_{2}2^{\\color{#ff3333}{{1x }}} = \\log_{2}8\n"
         ": \\color{#009900}{{(1x )}} \\cdot \\log_{2}2 = \\log_{2}8\n"
         "Calculate logarithm: (1x ) \\cdot \\color{#ff3333}{\\log_{2}2} = \\log_{2}8\n"
         ": (1x ) \\cdot \\color{#009900}{1} = \\log_{2}8\n"
         "Calculate logarithm: 1x  = \\color{#ff3333}{\\log_{2}8}\n"
         ": 1x  = \\color{#009900}{3}\n"
         "Convert: 1x = 3 \\quad| :1\n"
         "Division: \\frac{1}{1}x = \\frac{3}{1}\n"
         ": x = \\frac{3}{1}\n"
         "Result: x = 3\n"},
        {"mode 3 with d = -1",
         {"2", "8", "2", "-1", ""},
         3,
         "2^{2x + -1} = 8",
         "Convert: 2^{2x + -1} = 8 \\quad |\\log_{2}\n"
         ": \\log_{2}2^{2x + -1} = \\log_{2}8\n"
         "Convert: \\log_{2}2^{\\color{#ff3333}{{2x + -1}}} = \\log_{2}8\n"
         ": \\color{#009900}{{(2x + -1)}} \\cdot \\log_{2}2 = \\log_{2}8\n"
         "Calculate logarithm: (2x + -1) \\cdot \\color{#ff3333}{\\log_{2}2} = \\log_{2}8\n"
         ": (2x + -1) \\cdot \\color{#009900}{1} = \\log_{2}8\n"
         "Calculate logarithm: 2x + -1 = \\color{#ff3333}{\\log_{2}8}\n"
         ": 2x + -1 = \\color{#009900}{3}\n"
         "Convert: 2x + -1 = 3 \\quad| + 1\n"
         "Addition: 2x + -1 + 1 = 3 + 1\n"
         ": 2x = 4\n"
         "Convert: 2x = 4 \\quad| :2\n"
         "Division: \\frac{2}{2}x = \\frac{4}{2}\n"
         ": x = \\frac{4}{2}\n"
         "Result: x = 2\n"},
        {"mode 3 with d = 1",
         {"2", "8", "1", "1", ""},
         3,
         "2^{1x + 1} = 8",
         "Convert: 2^{1x + 1} = 8 \\quad |\\log_{2}\n"
         ": \\log_{2}2^{1x + 1} = \\log_{2}8\n"
         "Convert: \\log_{2}2^{\\color{#ff3333}{{1x + 1}}} = \\log_{2}8\n"
         ": \\color{#009900}{{(1x + 1)}} \\cdot \\log_{2}2 = \\log_{2}8\n"
         "Calculate logarithm: (1x + 1) \\cdot \\color{#ff3333}{\\log_{2}2} = \\log_{2}8\n"
         ": (1x + 1) \\cdot \\color{#009900}{1} = \\log_{2}8\n"
         "Calculate logarithm: 1x + 1 = \\color{#ff3333}{\\log_{2}8}\n"
         ": 1x + 1 = \\color{#009900}{3}\n"
         "Convert: 1x + 1 = 3 \\quad| - 1\n"
         "Subtraction: 1x + 1 - 1 = 3 - 1\n"
         ": 1x = 2\n"
         "Convert: 1x = 2 \\quad| :1\n"
         "Division: \\frac{1}{1}x = \\frac{2}{1}\n"
         ": x = \\frac{2}{1}\n"
         "Result: x = 2\n"},
    };
    // In mode 3 the sign of d picks the step that clears it: d = -1 gives an Addition, 2x = 3 + 1
    // = 4 and x = 2, while d = 1 gives a Subtraction, 1x = 3 - 1 = 2. With d = 0 this step drops
    // out, and the 1x keeps a trailing blank where the summand stood, which counts in the
    // comparison. The input line still shows + 0, and a factor 1 stays written.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculate(row.texts, row.mode);
        ASSERT_FALSE(result.error()) << result.errorText();
        EXPECT_EQ(result.inputLatex(), row.input);
        // This has to stop the test on failure, because the next line reads into the optional
        // list.
        ASSERT_TRUE(result.solutionSteps());
        // The first step repeats the input line. The transcript leaves it out, so it is checked
        // here.
        EXPECT_EQ(result.solutionSteps()->front().at("latexString"), row.input);
        EXPECT_EQ(transcript(result), row.transcript);
        // The flag sits in the context and must be true after a run in any of these modes,
        // including those whose last line is a decimal number.
        EXPECT_TRUE(result.context().operation.withFraction());
    }
}

TEST_F(SimpleLogarithmTest, RefusedInputsNameTheFieldsAtFault) {
    struct Row {
        const char* name;
        Texts texts;
        std::int64_t mode;
        InputError error;
        std::vector<std::string> fields;
    };
    // A letter the mode does not read counts as missing: mode 1 names c and d although they hold 5
    // and 6, and mode 3 names x although it holds 4. If no letter of the mode is empty, there is
    // no unknown and no field to blame. The denominator errors come from the solving steps: a
    // needs the exponent 1/x, mode 3 divides by c, and with b = 1 finding c would mean dividing by
    // log_2 1 = 0.
    const std::vector<Row> rows{
        {"too few in mode 0",
         {"2", "", "", "", ""},
         0,
         notEnoughInputValues,
         {"bTextField", "cTextField", "dTextField", "xTextField"}},
        {"c and d do not count in mode 1",
         {"2", "", "5", "6", ""},
         1,
         notEnoughInputValues,
         {"bTextField", "cTextField", "dTextField", "xTextField"}},
        {"x does not count in mode 3",
         {"2", "8", "1", "", "4"},
         3,
         notEnoughInputValues,
         {"dTextField", "xTextField"}},
        {"every letter of the mode given", {"2", "8", "", "", "3"}, 0, nothingToCalculate, {}},
        {"every letter of mode 2 given", {"2", "8", "1", "", "3"}, 2, nothingToCalculate, {}},
        {"unknown mode", {"2", "8", "", "", ""}, 7, nothingToCalculate, {}},
        {"negative mode", {"2", "8", "", "", ""}, -1, nothingToCalculate, {}},
        {"garbage", {"2", "8..", "", "", ""}, 0, inputParameterError, {"bTextField"}},
        {"variable letter", {"2x", "8", "", "", ""}, 0, inputParameterError, {"aTextField"}},
        {"constant", {"2", "π", "", "", ""}, 1, inputParameterError, {"bTextField"}},
        {"base 1", {"1", "8", "", "", ""}, 1, logarithmBaseError, {"aTextField"}},
        {"base 0", {"0", "", "", "", "2"}, 0, logarithmBaseError, {"aTextField"}},
        {"negative base", {"-2", "8", "1", "1", ""}, 3, logarithmBaseError, {"aTextField"}},
        {"argument 0", {"2", "0", "", "", ""}, 1, logarithmArgumentError, {"bTextField"}},
        {"negative argument, a sought",
         {"", "-8", "", "", "3"},
         0,
         logarithmArgumentError,
         {"bTextField"}},
        {"x = 0 when a is sought",
         {"", "8", "", "", "0"},
         0,
         inputZeroInDenominator,
         {"xTextField"}},
        {"x = 0 when a is sought in mode 2",
         {"", "8", "2", "", "0"},
         2,
         inputZeroInDenominator,
         {"xTextField"}},
        {"c = 0 in mode 3", {"2", "8", "0", "1", ""}, 3, inputZeroInDenominator, {"cTextField"}},
        {"c = 0 when b is sought",
         {"2", "", "0", "", "3"},
         2,
         inputZeroInDenominator,
         {"cTextField"}},
        {"b = 1 when c is sought",
         {"2", "1", "", "", "3"},
         2,
         inputZeroInDenominator,
         {"bTextField"}},
        {"power beyond doubles",
         {"10", "", "", "", "400"},
         0,
         valuesToBig,
         {"aTextField", "xTextField"}},
        {"power beyond doubles in mode 2",
         {"2", "10", "400", "", ""},
         2,
         valuesToBig,
         {"aTextField", "bTextField", "cTextField"}},
        {"number beyond doubles",
         {"2", "1" + std::string(400, '0'), "", "", ""},
         1,
         valuesToBig,
         {"bTextField"}},
    };
    // Three refusals are less obvious. An argument of -8 fails even with a sought and x = 3,
    // although (-2)^3 = -8, because a base must be positive. In mode 2 the power 10^400 overflows
    // before its logarithm is taken, although the result, about 1329, would fit. A 1 with 400
    // zeros is too big by itself, so only b is named, while an overflowing power names each filled
    // letter.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculate(row.texts, row.mode);
        ASSERT_TRUE(result.error());
        EXPECT_EQ(result.error(), row.error);
        // Rows that blame no field accept an absent list as well as an empty one.
        EXPECT_EQ(result.errorFieldIds().value_or(std::vector<std::string>{}), row.fields);
        EXPECT_FALSE(result.solutionSteps());
        // Not even the input line may remain after a refusal; the sweep further down depends on
        // this.
        EXPECT_FALSE(result.inputLatex());
    }
}

TEST_F(SimpleLogarithmTest, InputTemplateFollowsTheFirstEmptyLetter) {
    struct Row {
        std::int64_t mode;
        Texts texts;
        std::string expected;
    };
    // The placeholders %0 to %4 stand for a, b, c, d and x, and the sought letter is written as
    // itself. Letters outside the mode are passed over: in the fourth row c and d are empty too,
    // yet x is the one found. With each letter of mode 2 filled there is nothing to seek and the
    // template is empty, as it is for the unknown mode 9. Mode 3 gives its form even when all five
    // texts are empty.
    const std::vector<Row> rows{
        {0, {"", "8", "", "", "3"}, "a^{%4} = %1"},
        {1, {"2", "", "", "", "3"}, "%4 = \\log_{%0}b"},
        {2, {"2", "8", "", "", "1"}, "%4 = \\log_{%0}%1^{c}"},
        {0, {"2", "8", "", "", ""}, "%0^x = %1"},
        {2, {"2", "8", "1", "", "3"}, ""},
        {3, {"", "", "", "", ""}, "%0^{%2x + %3} = %1"},
        {9, {"", "", "", "", ""}, ""},
    };
    for (const auto& row : rows) {
        // The rows hold an array of five texts, so it is copied into the vector that inputTemplate
        // is called with.
        EXPECT_EQ(KivoSimpleLogarithm::inputTemplate(
                      row.mode, std::vector<std::string>(row.texts.begin(), row.texts.end())),
                  row.expected)
            << row.mode;
    }
}

// Any typed text ends in steps or an error, never a crash.
TEST_F(SimpleLogarithmTest, OddTextsGiveAnErrorOrSteps) {
    // The list mixes broken forms, such as a lone sign, two points or two fraction bars, with zero
    // divisors, a negative zero, unusual but readable numbers and values far out in size such as
    // 1e400 and 0.0000000001.
    const std::vector<std::string> texts{"",
                                         "-",
                                         "/",
                                         "1/0",
                                         "0/0",
                                         "-0",
                                         "1e400",
                                         "..",
                                         "1/-2",
                                         "3/4/5",
                                         "00.5",
                                         "-1/3",
                                         "1.5/2",
                                         "9999999999999999999999",
                                         "0.0000000001"};
    // 15 texts in 5 fields over 4 modes make 300 runs.
    for (std::int64_t mode = 0; mode <= 3; ++mode) {
        for (const auto& text : texts) {
            for (std::size_t field = 0; field < 5; ++field) {
                // The start values leave x empty, so each mode begins with one unknown to solve
                // for. A text placed in x takes that unknown away from modes 0 to 2, and an empty
                // text in a gives them a second one, so the sweep also reaches the refusals for
                // too many and too few values.
                Texts given{"2", "8", "3", "1", ""};
                given[field] = text;
                const auto result = calculate(given, mode);
                // The two flags must differ: a run with neither would end without any answer, and
                // one with both would show an input line beside an error.
                EXPECT_NE(result.error().has_value(), result.inputLatex().has_value());
            }
        }
    }
}

} // namespace
} // namespace quarvel
