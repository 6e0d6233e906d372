/*
 * Checks the six logarithm identities, modes 0 to 5, by running the calculator on typed texts and
 * comparing its written solution. The fixture feeds the four texts with their field ids into a new
 * model run and turns the resulting steps into one string. One table fixes complete solutions, a
 * second fixes the error and the fields it blames. A last sweep puts odd texts into each field and
 * asks only that a run ends in either an error or an input line, not in both and not in neither.
 */
#include "calculators/logarithms/KivoLogarithmicIdentities.h"

#include "../CalculatorModelFixture.h"
#include "../powers/ModelRun.h"

#include <array>
#include <gtest/gtest.h>

namespace quarvel {
namespace {

// The refusals by their case names.
using enum InputError;

// Texts in the order a, b, u, v.
using Texts = std::array<std::string, 4>;

class LogarithmicIdentitiesTest : public testsupport::CalculatorModelTest {
protected:
    // Each text travels next to its field id, so a pair swapped here would make the refusal tests
    // blame the wrong field. The lambda borrows texts by reference and must not run after the
    // caller's array is gone.
    static testsupport::ModelRun calculate(const Texts& texts, std::int64_t mode) {
        return testsupport::ModelRun([&](CalculationContext& context) {
            return KivoLogarithmicIdentities(context).calculate(
                texts[0], "aTextField", texts[1], "bTextField", texts[2], "uTextField", texts[3],
                "vTextField", mode);
        });
    }

    // The 1 leaves out the first step, the input line, which the tests compare on its own through
    // inputLatex.
    static std::string transcript(const testsupport::ModelRun& result) {
        return stepTranscript(result.solutionSteps(), 1);
    }
};

TEST_F(LogarithmicIdentitiesTest, EachIdentityShowsBothSidesEqual) {
    struct Row {
        const char* name;
        Texts texts;
        std::int64_t mode;
        std::string input;
        std::string transcript;
    };
    // The last line shows where both sides meet. For the product, log_2 32 = 5 meets 2 + 3; in
    // mode 5 the base 2^2 becomes 4 and the argument 8^2 becomes 64, so log_4 64 = 3 meets 2/2·3.
    // In the quotient row the Division line equals the Insert line because 1/4 stays a fraction.
    // Rows marked ignored fill a letter that the identity does not use, and its value must not
    // turn up in the text.
    const std::vector<Row> rows{
        {"product, b ignored",
         {"2", "9", "4", "8"},
         0,
         "\\log_{2}\\left(4\\cdot8\\right)",
         "Chosen Formula: \\log_a(u\\cdot v) = \\log_au + \\log_av\n"
         "Insert: \\log_{2}(4\\cdot 8) = \\log_{2}4 + \\log_{2}8\n"
         "Multiplication: \\log_{2}(32) = \\log_{2}4 + \\log_{2}8\n"
         "Calculate logarithm: 5 = 2 + 3\n"
         "Result: 5 = 5\n"},
        {"quotient stays exact",
         {"2", "", "1", "4"},
         1,
         "\\log_{2}\\left(\\frac{1}{4}\\right)",
         "Chosen Formula: \\log_a(\\frac{u}{v}) = \\log_au - \\log_av\n"
         "Insert: \\log_{2}(\\frac{1}{4}) = \\log_{2}1 - \\log_{2}4\n"
         "Division: \\log_{2}(\\frac{1}{4}) = \\log_{2}1 - \\log_{2}4\n"
         "Calculate logarithm: (-2) = 0 - 2\n"
         "Result: (-2) = (-2)\n"},
        {"power",
         {"2", "", "8", "3"},
         2,
         "\\log_{2}\\left(8^{3}\\right)",
         "Chosen Formula: \\log_a(u^v) = v\\cdot \\log_au\n"
         "Insert: \\log_{2}(8^{3}) = 3\\cdot \\log_{2}8\n"
         "Calculate power: \\log_{2}(512) = 3\\cdot \\log_{2}8\n"
         "Calculate logarithm: 9 = 3\\cdot 3\n"
         "Result: 9 = 9\n"},
        {"root",
         {"2", "", "8", "3"},
         3,
         "\\log_{2}\\left(\\sqrt[3]{8}\\right)",
         "Chosen Formula: \\log_a(\\sqrt[v]{u}) = \\frac{1}{v}\\cdot \\log_au\n"
         "Insert: \\log_{2}(\\sqrt[3]{8}) = \\frac{1}{3}\\cdot \\log_{2}8\n"
         "Extract a root: \\log_{2}(2) = \\frac{1}{3}\\cdot \\log_{2}8\n"
         "Calculate logarithm: 1 = \\frac{1}{3}\\cdot 3\n"
         "Result: 1 = 1\n"},
        {"change of base, v ignored",
         {"8", "2", "64", "5"},
         4,
         "\\log_{8}\\left(64\\right) = \\frac{\\log_{2}\\left(64\\right)} "
         "{\\log_{2}\\left(8\\right)}",
         "Chosen Formula: \\log_au = \\frac{\\log_bu}{\\log_ba}\n"
         "Insert: \\log_{8}64 = \\frac{\\log_{2}64}{\\log_{2}8}\n"
         "Calculate logarithm: 2 = \\frac{6}{3}\n"
         "Result: 2 = 2\n"},
        {"power of base and argument",
         {"2", "2", "8", "2"},
         5,
         "\\log_{2^{2}}\\left(8^{2}\\right)",
         "Chosen Formula: \\log_{a^b}(u^v) = \\frac{v}{b}\\cdot \\log_au\n"
         "Insert: \\log_{2^{2}}(8^{2}) = \\frac{2}{2}\\cdot \\log_{2}8\n"
         "Calculate power: \\log_{2^{2}}(64) = \\frac{2}{2}\\cdot \\log_{2}8\n"
         ": \\log_{4}(64) = \\frac{2}{2}\\cdot \\log_{2}8\n"
         "Calculate logarithm: 3 = \\frac{2}{2}\\cdot 3\n"
         "Result: 3 = 3\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculate(row.texts, row.mode);
        // ASSERT leaves the whole test at the first refused row, so the comparisons below run only
        // for a solution that exists.
        ASSERT_FALSE(result.error()) << result.errorText();
        EXPECT_EQ(result.inputLatex(), row.input);
        EXPECT_EQ(transcript(result), row.transcript);
    }
}

TEST_F(LogarithmicIdentitiesTest, RefusedInputsNameTheFieldsAtFault) {
    struct Row {
        const char* name;
        Texts texts;
        std::int64_t mode;
        InputError error;
        std::vector<std::string> fields;
    };
    // A letter the mode does not read counts as missing even when filled: in the second row b
    // holds 3 and is still named, while mode 5 reads all four and names only v. The radicand -8 is
    // refused although its cube root is real, because the right side needs log_a u. A zero v is an
    // argument error in mode 1 but a denominator error in mode 3, where 1/v appears. 10^400
    // exceeds a double's limit of about 1.8·10^308, although its logarithm, about 1329, would fit.
    const std::vector<Row> rows{
        {"too few", {"2", "", "4", ""}, 0, notEnoughInputValues, {"bTextField", "vTextField"}},
        {"b does not count in the product",
         {"2", "3", "4", ""},
         0,
         notEnoughInputValues,
         {"bTextField", "vTextField"}},
        {"identity 5 needs all four", {"2", "3", "4", ""}, 5, notEnoughInputValues, {"vTextField"}},
        {"unknown identity", {"2", "3", "4", "5"}, 6, nothingToCalculate, {}},
        {"letter", {"2", "", "4u", "3"}, 2, inputParameterError, {"uTextField"}},
        {"constant", {"e", "", "4", "3"}, 2, inputParameterError, {"aTextField"}},
        {"base 1", {"1", "", "4", "3"}, 0, logarithmBaseError, {"aTextField"}},
        {"negative base", {"-2", "", "4", "3"}, 2, logarithmBaseError, {"aTextField"}},
        {"new base 1", {"2", "1", "4", ""}, 4, logarithmBaseError, {"bTextField"}},
        {"new base 0", {"2", "0", "4", ""}, 4, logarithmBaseError, {"bTextField"}},
        {"argument 0", {"2", "", "0", "3"}, 2, logarithmArgumentError, {"uTextField"}},
        {"negative radicand", {"2", "", "-8", "3"}, 3, logarithmArgumentError, {"uTextField"}},
        {"negative factor", {"2", "", "4", "-8"}, 0, logarithmArgumentError, {"vTextField"}},
        {"zero divisor", {"2", "", "4", "0"}, 1, logarithmArgumentError, {"vTextField"}},
        {"zero root index", {"2", "", "4", "0"}, 3, inputZeroInDenominator, {"vTextField"}},
        {"zero exponent of the base",
         {"2", "0", "4", "3"},
         5,
         inputZeroInDenominator,
         {"bTextField"}},
        {"power beyond doubles",
         {"2", "", "10", "400"},
         2,
         valuesToBig,
         {"aTextField", "uTextField", "vTextField"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculate(row.texts, row.mode);
        ASSERT_TRUE(result.error());
        EXPECT_EQ(result.error(), row.error);
        // An absent list and an empty one count the same here, so the row that blames no field
        // passes with either.
        EXPECT_EQ(result.errorFieldIds().value_or(std::vector<std::string>{}), row.fields);
        EXPECT_FALSE(result.solutionSteps());
    }
}

TEST_F(LogarithmicIdentitiesTest, OddTextsGiveAnErrorOrSteps) {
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
                                         "-1/3",
                                         "0.5",
                                         "9999999999999999999999"};
    // 13 texts in 4 fields over 6 modes make 312 runs. The untouched fields keep ordinary values,
    // so the odd text alone decides how a run ends.
    for (std::int64_t mode = 0; mode <= 5; ++mode) {
        for (const auto& text : texts) {
            for (std::size_t field = 0; field < 4; ++field) {
                Texts given{"2", "3", "4", "5"};
                given[field] = text;
                const auto result = calculate(given, mode);
                EXPECT_NE(result.error().has_value(), result.inputLatex().has_value());
            }
        }
    }
}

} // namespace
} // namespace quarvel
