/*
 * Checks the linear equation solver from six typed texts (m, n and the coordinates of two points)
 * to its steps, final values, errors and summary. Most tests are tables: a row's texts go through
 * the fixture's calculate(), which empties the shared collector, builds a new model on it and
 * returns the result. The steps are read from that result, while the values are read from the
 * model, so values() and model() need a calculate() first. Tests about errors, parsing or single
 * fraction operations build a local model instead. Texts and LaTeX are compared character by
 * character, so blanks and brackets count.
 */
#include "calculators/equations/KivoLinearEquation.h"

#include "platform/foundation/LocalizedStrings.h"
#include "tests/calculators/equations/LinearFunctionTestSupport.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::fractionText;
using test::LinearTexts;

// GoogleTest builds a new fixture object for each test, so collector and model are shared between
// the rows of one table but not between tests. The collector is declared before the model and
// therefore destroyed after it.
class LinearFunctionTest : public ::testing::Test {
protected:
    // The expected titles are English, such as "Calculate the numerator", and the language sits in
    // a shared object that other tests could have changed, so it is set before each test.
    void SetUp() override { platform::Strings::shared().setLanguage("en"); }

    // A calculation by a fresh model, which stays readable as model() afterwards.
    CalculationResult calculate(const LinearTexts& texts) {
        // Rows run in a loop over one collector. Without this, steps of an earlier row could be
        // counted with those of the next one.
        output.reset();
        // emplace destroys the previous model and builds a new one in its place. No value of an
        // earlier row can survive where "?" is expected, and a reference taken from model() before
        // this point is no longer valid.
        model_.emplace(output);
        return model_->calculate(test::linearInputs(texts), "#123456");
    }
    // Dereferences the optional without a check, so a test must have called calculate() before.
    const KivoLinearEquation& model() const { return *model_; }

    // Joins the step titles with bars so that one string pins their number, order and wording. A
    // refused result gives an empty string.
    static std::string titles(const CalculationResult& result) {
        std::string joined;
        // The conditional yields a temporary list, copied from the result or empty, and the
        // range-for keeps it alive until the loop ends.
        for (const auto& step : result ? result->steps : SolutionSteps{}) {
            // A step with an empty title still adds its bar: "Your Input", "" and "Step 1
            // Insert" become "Your Input||Step 1    Insert". An empty title at the very front
            // would leave no trace, since the bar depends on the text joined so far.
            joined += (joined.empty() ? "" : "|") + step.at("title");
        }
        return joined;
    }

    // Empty on success, so it can be streamed into any assertion message and also compared with an
    // expected error name.
    static std::string errorName(const CalculationResult& result) {
        return result ? std::string() : std::string(result.error().identifier());
    }

    // Whether one step of the result is exactly `latex`; else the refusal or every step.
    static ::testing::AssertionResult hasStep(const CalculationResult& result,
                                              const std::string& latex) {
        // A refused calculation has no steps to search, so the error name becomes the failure
        // message before the result is dereferenced.
        if (!result) {
            return ::testing::AssertionFailure() << errorName(result);
        }
        // Collects the steps that did not match. When none fits, the failure prints them all,
        // which shows how the real LaTeX differs from the expected one.
        std::string all;
        for (const auto& step : result->steps) {
            if (step.at("latexString") == latex) {
                return ::testing::AssertionSuccess();
            }
            all += step.at("latexString") + "\n";
        }
        return ::testing::AssertionFailure() << all;
    }

    // The values of the last calculation afterwards.
    std::string values() const {
        // The order is m n x1 y1 x2 y2, the same as in the input rows. A value that was neither
        // typed nor computed appears as "?": m = 2 with P1(1|3) gives "2 1 1 3 ? ?".
        return fractionText(model().m()) + " " + fractionText(model().n()) + " " +
               fractionText(model().x1()) + " " + fractionText(model().y1()) + " " +
               fractionText(model().x2()) + " " + fractionText(model().y2());
    }

    // Reachable from the test bodies because some tests fill it beforehand or check that nothing
    // was added to it.
    KivoStringOutput output;

private:
    // Optional because a model cannot be built before its collector is at hand and is replaced on
    // each calculation. Tests reach it through model() alone.
    std::optional<KivoLinearEquation> model_;
};

// Each sufficient combination of inputs: the values afterwards (m n x1 y1 x2 y2) and the titles.
TEST_F(LinearFunctionTest, EachCaseComputesItsValuesWithItsSteps) {
    // The input takes two steps, the function with this title and the points with an empty one,
    // hence the bar at the end. The lists below start with a bar of their own, so the joined text
    // has two in a row.
    const std::string input = "Your Input|";
    // Eight numbered steps, of which 1 to 4 find the slope and 5 to 8 the intercept. Step 5 has a
    // number but no name, and the blanks after the number are part of the title.
    const std::string twoPoints = "|Step 1    Insert|Step 2    Calculate the numerator|Step 3    "
                                  "Calculate the denominator|Step 4    Division|Step 5    |Step 6 "
                                  "   Insert|Step 7    Multiplication|Step 8    Subtraction|Result";
    // Known slope and one point: the product of m and x is worked out first and then subtracted
    // from y, which gives n.
    const std::string intercept =
        "|Step 1    |Step 2    Insert|Step 3    Multiplication|Step 4    Subtraction|Result";
    // Shared by two tasks because solving y = m · x + n for m or for x takes the same moves:
    // subtract n, then divide by the known factor. With 5 = m · 2 + 1 and with 5 = 2 · x + 1
    // alike, 5 - 1 = 4 and 4 / 2 = 2.
    const std::string slopeOrX = "|Step 1    |Step 2    Insert|Step 3    |Step 4    Calculate "
                                 "the numerator|Step 5    Division|Result";
    const std::string y = "|Step 1    Insert|Step 2    Multiplication|Step 3    Addition|Result";
    struct Row {
        const char* name;
        LinearTexts texts;
        std::string values;
        std::string titles;
    };
    // The overdetermined rows fix the order of the cases. With every field filled, the points
    // (1|3) and (2|5) give m = 2 and n = 1, although m = 1 and n = 2 were typed. With m = 7, n = 1
    // and P1(1|3), the point and m win over n: 3 - 7 · 1 = -4. With y1 = 5 and x2 = 3 beside m = 2
    // and n = 1, y1 is taken first, giving x1 = 2, and the typed x2 is dropped to "?".
    const std::vector<Row> rows{
        {"two points", {"", "", "1", "2", "3", "6"}, "2 0 1 2 3 6", input + twoPoints},
        {"P1 and m", {"2", "", "1", "3", "", ""}, "2 1 1 3 ? ?", input + intercept},
        {"P2 and m", {"2", "", "", "", "1", "3"}, "2 1 ? ? 1 3", input + intercept},
        {"P1 and n", {"", "1", "2", "5", "", ""}, "2 1 2 5 ? ?", input + slopeOrX},
        {"P2 and n", {"", "1", "", "", "2", "5"}, "2 1 ? ? 2 5", input + slopeOrX},
        {"y1, m and n", {"2", "1", "", "5", "", ""}, "2 1 2 5 ? ?", input + slopeOrX},
        {"y2, m and n", {"2", "1", "", "", "", "5"}, "2 1 ? ? 2 5", input + slopeOrX},
        {"x1, m and n", {"2", "1", "3", "", "", ""}, "2 1 3 7 ? ?", input + y},
        {"x2, m and n", {"2", "1", "", "", "3", ""}, "2 1 ? ? 3 7", input + y},
        {"m and n alone", {"2", "1", "", "", "", ""}, "2 1 ? ? ? ?", "Your Input|"},
        // Overdetermined inputs: the first row that fits wins, the rest is dropped.
        {"two points and m", {"5", "", "1", "2", "3", "6"}, "2 0 1 2 3 6", input + twoPoints},
        {"every field", {"1", "2", "1", "3", "2", "5"}, "2 1 1 3 2 5", input + twoPoints},
        {"y1 and y2 with m and n", {"2", "1", "", "5", "", "9"}, "2 1 2 5 ? ?", input + slopeOrX},
        {"P1 with m and n", {"7", "1", "1", "3", "", ""}, "7 -4 1 3 ? ?", input + intercept},
        {"one x between two ys", {"2", "1", "", "5", "3", ""}, "2 1 2 5 ? ?", input + slopeOrX},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts);
        SCOPED_TRACE(row.name);
        // Fatal on purpose, since the checks below dereference the result.
        ASSERT_TRUE(result) << errorName(result);
        EXPECT_EQ(values(), row.values);
        EXPECT_EQ(titles(result), row.titles);
        // One chart is expected in each case, even where only m and n are known and nothing had to
        // be computed.
        EXPECT_EQ(result->charts.size(), 1u);
    }
}

// A value that is not 0 is never written 0; a sum that cancels to binary noise is 0.
TEST_F(LinearFunctionTest, TinyValuesAreWrittenAndCancelledSumsAreZero) {
    // The last two rows pull against each other. In doubles 0.3 - 0.1 · 3 leaves about -5.6 ·
    // 10^-17, which must become 0, while 0.00000000001 - 0 · 1 is a real intercept and must stay.
    // Smallness alone therefore cannot decide what counts as zero.
    const struct {
        const char* name;
        LinearTexts texts;
        const char* result;
    } rows[] = {
        {"slope 1/10^15",
         {"", "", "0", "0", "1000000000000000", "1"},
         "y = 1 \\cdot 10^{-15} \\cdot x + 0"},
        {"negative tiny slope",
         {"", "", "0", "0", "1000000000000000", "-3"},
         "y = (-3 \\cdot 10^{-15}) \\cdot x + 0"},
        {"0.3 - 0.1 · 3 is 0", {"0.1", "", "3", "0.3", "", ""}, "y = 0.1 \\cdot x + 0"},
        {"a tiny intercept of its own",
         {"0", "", "1", "0.00000000001", "", ""},
         "y = 0 \\cdot x + 1 \\cdot 10^{-11}"},
    };
    for (const auto& row : rows) {
        const auto result = calculate(row.texts);
        ASSERT_TRUE(result) << row.name << ": " << errorName(result);
        // The last step is the result line, so the steps before it are not looked at here.
        EXPECT_EQ(result->steps.back().at("latexString"), row.result) << row.name;
    }
}

// Decimal mode computes from the typed digits: "=" wherever a value is exact, in every case,
// "\approx" only beside a value the steps round.
TEST_F(LinearFunctionTest, DecimalModeComputesExactlyFromTheTypedDigits) {
    // No text in this table has a slash, which keeps the rows in decimal mode. Two x values
    // 0.0000000001 apart with a height of 1 give the slope 10000000000, and 0 - 10000000000 ·
    // 0.12345678905 = -1234567890.5 exactly, hence "=". By contrast 12345678 + 0.0000000001 is
    // shown as 12345678, so that line must say "\approx". A row checks one step, so the same
    // inputs may appear again with another step.
    const struct {
        const char* name;
        LinearTexts texts;
        std::string step; // one step of the solution
    } rows[] = {
        {"ys apart past the 10th place",
         {"", "", "0", "0.12345678905", "1", "0.12345678915"},
         "m = \\frac{\\color{#ff3333}{0.12345678915 - 0.12345678905}}{1 - 0} = "
         "\\frac{\\color{#009900}{0.0000000001}}{1 - 0}"},
        {"xs apart past the 10th place",
         {"", "", "0.12345678905", "0", "0.12345678915", "1"},
         "m = \\frac{1}{\\color{#ff3333}{0.12345678915 - 0.12345678905}} = "
         "\\frac{1}{\\color{#009900}{0.0000000001}}"},
        {"intercept from the exact slope",
         {"", "", "0.12345678905", "0", "0.12345678915", "1"},
         "y = 10000000000 \\cdot x + (-1234567890.5)"},
        {"xs apart beyond a double, right one first",
         {"", "", "0.12345678901234567892", "1", "0.12345678901234567891", "0"},
         "m = \\frac{1}{\\color{#ff3333}{0.12345678901234567892 - 0.12345678901234567891}} = "
         "\\frac{1}{\\color{#009900}{1 \\cdot 10^{-20}}}"},
        {"an intercept past the shown digits is rounded",
         {"0.0000000001", "", "-1", "12345678", "", ""},
         "\\color{#ff3333}{12345678 - (-0.0000000001)} \\approx \\color{#009900}{12345678} "
         "\\approx n"},
        {"slope from a point",
         {"", "0.12345678905", "1", "0.12345678915", "", ""},
         "\\color{#ff3333}{\\frac{0.0000000001}{1}} = \\color{#009900}{0.0000000001} = m"},
        {"x from the function",
         {"0.0000000001", "0.12345678905", "", "0.12345678915", "", ""},
         "x_{1} = 1"},
        {"a y past the shown digits is rounded",
         {"0.0000000001", "12345678", "3", "", "", ""},
         "y_{1} = \\color{#ff3333}{0.0000000003 + 12345678} \\approx \\color{#009900}{12345678}"},
        {"a repeating decimal is rounded",
         {"3", "0", "", "1", "", ""},
         "x_{1} \\approx 0.3333333333"},
        // Beyond what an exact fraction holds the doubles decide nothing: 7 - 9.98 \cdot 10^{-298}
        // is no 7, and no result computed so says "=".
        {"intercept past an exact fraction",
         {"1e-300", "", "", "", "998", "7"},
         "\\color{#ff3333}{7 - 9.98 \\cdot 10^{-298}} \\approx \\color{#009900}{7} \\approx n"},
        {"intercept past an exact fraction, the result",
         {"1e-300", "", "", "", "998", "7"},
         "y \\approx 1 \\cdot 10^{-300} \\cdot x + 7"},
        {"two points past an exact fraction",
         {"", "", "1e300", "1", "998", "7"},
         "y \\approx (-6 \\cdot 10^{-300}) \\cdot x + 7"},
        {"two points whose difference outgrows an exact fraction",
         {"", "", "1e-20", "1e-20", "1e20", "3"},
         "y \\approx 3 \\cdot 10^{-20} \\cdot x + 1 \\cdot 10^{-20}"},
        {"slope past an exact fraction",
         {"", "1e-300", "2", "7", "", ""},
         "y \\approx 3.5 \\cdot x + 1 \\cdot 10^{-300}"},
        {"x past an exact fraction",
         {"1e300", "7", "", "8", "", ""},
         "x_{1} \\approx 1 \\cdot 10^{-300}"},
        {"y past an exact fraction", {"1e-300", "7", "998", "", "", ""}, "y_{1} \\approx 7"},
        {"y of a large slope", {"1e40", "1", "2", "", "", ""}, "y_{1} \\approx 2 \\cdot 10^{40}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // hasStep() accepts the step at any position, so these rows pin the wording of a line but
        // not its place in the solution.
        EXPECT_TRUE(hasStep(calculate(row.texts), row.step));
    }
}

// Fraction mode computes from the typed digits too: a typed decimal of more digits than a double
// holds stands as typed, fractions whose parts a double holds are written with "=", and a value
// only a decimal can show is rounded with "\approx", in every case.
TEST_F(LinearFunctionTest, FractionModeComputesExactlyFromTheTypedDigits) {
    // 24 digits after the point, more than a double can hold. Making it whole takes the factor
    // 10^24, which is where that power in the expected steps comes from.
    const std::string typed = "0.185182935989872049294216";
    // Each row has a slash in at least one text, which brings in fraction mode. In the two-point
    // rows 470/6 is first cancelled to 235/3, and 3400/7 - 5 = 3365/7 stays a fraction because its
    // parts are small whole numbers. The difference of the heights, 235/3 minus the long decimal,
    // can be shown only as the rounded 78.1481503973. In the row past the tenth place,
    // 0.0000000001 / (5/3) = 3/50000000000 is still exact and keeps "=".
    const struct {
        const char* name;
        LinearTexts texts;
        std::string step; // one step of the solution
    } rows[] = {
        {"expanded with all its digits",
         {"", "", "5", typed, "3400/7", "470/6"},
         "P_{1}(5|\\color{#ff3333}{\\frac{" + typed +
             " \\cdot 10^{24}}{1 \\cdot 10^{24}}}), "
             "P_{2}(\\frac{3400}{7}|\\frac{470}{6})"},
        {"stands as typed once prepared",
         {"", "", "5", typed, "3400/7", "470/6"},
         "P_{1}(5|" + typed + "), P_{2}(\\frac{3400}{7}|\\frac{235}{3})"},
        {"two points: the slope rounded from the exact fraction",
         {"", "", "5", typed, "3400/7", "470/6"},
         "y \\approx 0.1625667319 \\cdot x + (-0.6276507234)"},
        {"two points: a difference of fractions stays a fraction",
         {"", "", "5", typed, "3400/7", "470/6"},
         "m \\approx \\frac{78.1481503973}{\\color{#ff3333}{\\frac{3400}{7} - 5}} \\approx "
         "\\frac{78.1481503973}{\\color{#009900}{\\frac{3365}{7}}}"},
        {"two points past the tenth place",
         {"", "", "1/3", "0.12345678905", "2", "0.12345678915"},
         "y = \\frac{3}{50000000000} \\cdot x + \\frac{12345678903}{100000000000}"},
        {"intercept from a point",
         {"3400/7", "", "5", typed, "", ""},
         "\\color{#ff3333}{" + typed +
             " - \\frac{17000}{7}} \\approx "
             "\\color{#009900}{(-2428.3862456354)} \\approx n"},
        {"slope from a point",
         {"", "470/6", "", "", typed, "3400/7"},
         "\\frac{\\color{#ff3333}{\\frac{3400}{7} - \\frac{235}{3}}}{" + typed +
             "} = \\frac{\\color{#009900}{\\frac{8555}{21}}}{" + typed + "} = m"},
        {"x from the function",
         {typed, "3400/7", "", "5", "", ""},
         "\\color{#ff3333}{\\frac{\\frac{(-3365)}{7}}{" + typed +
             "}} \\approx \\color{#009900}{(-2595.8886716246)} \\approx x_{1}"},
        {"y from the function",
         {typed, "3400/7", "5", "", "", ""},
         "y_{1} = \\color{#ff3333}{" + typed +
             " \\cdot 5} + \\frac{3400}{7} \\approx \\color{#009900}{0.9259146799 + "
             "\\frac{3400}{7}}"},
        {"an exact y from the function",
         {"1/3", "0.12345678901234567890123", "", "", "3", ""},
         "y_{2} = \\color{#ff3333}{\\frac{1}{3} \\cdot 3} + 0.12345678901234567890123 = "
         "\\color{#009900}{1 + 0.12345678901234567890123}"},
        {"a typed decimal beside fractions stands as typed in the input",
         {"", "", "41/50", "2300/6", "99.12264083830155", "49"},
         "P_{1}(\\frac{41}{50}|\\frac{2300}{6}), P_{2}(99.12264083830155|49)"},
        {"a slope whose whole parts outgrow a double's is rounded",
         {"", "", "41/50", "2300/6", "99.12264083830155", "49"},
         "y \\approx (-3.4010615634) \\cdot x + 386.1222038153"},
        {"beyond what an exact fraction holds: computed on doubles and rounded",
         {"1e300", "1/3", "2", "", "", ""},
         "y_{1} \\approx \\color{#ff3333}{2 \\cdot 10^{300} + \\frac{1}{3}} \\approx "
         "\\color{#009900}{2 \\cdot 10^{300}}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(hasStep(calculate(row.texts), row.step));
    }
}

// Which calculations fraction mode computes from the typed digits: every one with a typed value
// a double cannot hold, wherever it stands, and every one whose doubles' whole parts pass 2^53.
TEST_F(LinearFunctionTest, FractionModeTakesTheTypedDigitsWhereverDoublesFallShort) {
    // The same long decimal is placed in a denominator, in a numerator, in an unused slope and in
    // the field read last, so a check that looks at some of the fields only would miss one of the
    // rows.
    const std::string typed = "0.185182935989872049294216";
    // In the 16-digit row, 39.17260272668931 · 10^14 = 3917260272668931 lies between 2^50 and
    // 2^53: a double holds it, but the scaling must not lose the last digit. In the last row "5/"
    // reads as 5/5, so x2 = 1 and the common denominator is 643 · 10000 · 328 = 2109040000.
    // Multiplying 491675687 by it gives about 10^18, far past 2^53, although no typed number is
    // long.
    const struct {
        const char* name;
        LinearTexts texts;
        std::string step; // one step of the solution, or the error
    } rows[] = {
        {"in the denominator of a fraction only: expanded with all its digits",
         {"", "", "5", "1/" + typed, "3400/7", "470/6"},
         "P_{1}(5|\\color{#ff3333}{\\frac{1 \\cdot 10^{24}}{" + typed +
             " \\cdot 10^{24}}}), P_{2}(\\frac{3400}{7}|\\frac{470}{6})"},
        {"in the numerator of a fraction only: stands as typed once prepared",
         {"", "", "5", "-" + typed + "/3", "3400/7", "470/6"},
         "P_{1}(5|\\frac{-" + typed + "}{3}), P_{2}(\\frac{3400}{7}|\\frac{235}{3})"},
        {"in a field the case does not use",
         {typed, "", "1/2", "3", "2", "5"},
         "y = \\color{#ff3333}{\\frac{" + typed +
             " \\cdot 10^{24}}{1 \\cdot 10^{24}}} \\cdot x + n \\approx "
             "\\color{#009900}{\\frac{1.85182936 \\cdot 10^{23}}{1 \\cdot 10^{24}}} \\cdot x + n"},
        {"read last, beside the same x told apart by its digits only",
         {"", "", "0.1/3", "5", "1/30", typed},
         "inputTwoPointsAtSameXPosition"},
        {"16 digits a double holds, expanded past 2^50, where rounding misses the last",
         {"1", "39.17260272668931", "20/3", "", "", ""},
         "y = 1 \\cdot x + \\color{#ff3333}{\\frac{39.17260272668931 \\cdot 100000000000000}{1 "
         "\\cdot 100000000000000}} = 1 \\cdot x + "
         "\\color{#009900}{\\frac{3917260272668931}{100000000000000}}"},
        // The input as typed on either path, never the expanded fraction of the exact path.
        {"a typed fraction of decimals echoed as typed",
         {"-6.1/64222.80690320059", "", "", "", "998", "7"},
         "y = \\frac{(-6.1)}{64222.80690320059} \\cdot x + n"},
        {"a typed fraction of decimals echoed as typed in a point",
         {"", "", "-6.1/64222.80690320059", "1", "2", "3"},
         "P_{1}(\\frac{-6.1}{64222.80690320059}|1), P_{2}(2|3)"},
        {"a typed part past the shown places echoed as typed",
         {"1/0.12345678901", "2", "", "", "", ""},
         "y = \\frac{1}{0.12345678901} \\cdot x + 2"},
        {"no long decimal, but cross products of a difference past 2^53",
         {"", "", "329", "49167.5687", "5/", "1/643"},
         "\\color{#ff3333}{\\frac{491675687}{10000} - \\frac{104012513267789}{2109040000}} = "
         "\\color{#009900}{\\frac{(-316144176741)}{2109040000}} = n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculate(row.texts);
        // The row does not say which outcome it expects, and a mismatch fails either way: an
        // unexpected refusal compares its name with LaTeX, and an unexpected success searches the
        // steps for an error name.
        if (result) {
            EXPECT_TRUE(hasStep(result, row.step));
        } else {
            EXPECT_EQ(errorName(result), row.step);
        }
    }
}

TEST_F(LinearFunctionTest, TwoPointsWriteTheSlopeLeftToRightAndTheInterceptFromPointOne) {
    // P1 lies to the right of P2, so right minus left puts P1 first: (6 - 2) / (3 - 1) = 2. The
    // intercept then comes from P1 wherever it lies, 6 - 2 · 3 = 0. The double blanks before some
    // "\cdot" are part of the expected text.
    const std::vector<std::string> expected{
        "y = m \\cdot x + n",
        "P_{1}(3|6), P_{2}(1|2)",
        "m = \\frac{y_{\\text{Right}} - y_{\\text{Left}}}{x_{\\text{Right}} - x_{\\text{Left}}}",
        "m = \\frac{\\color{#ff3333}{6 - 2}}{3 - 1} = \\frac{\\color{#009900}{4}}{3 - 1}",
        "m = \\frac{4}{\\color{#ff3333}{3 - 1}} = \\frac{4}{\\color{#009900}{2}}",
        "m = \\color{#ff3333}{\\frac{4}{2}} = \\color{#009900}{2}",
        "y_{1} = m  \\cdot x_{1} + n",
        "6 = 2 \\cdot 3 + n \\quad | - (2  \\cdot 3)",
        "6 - \\color{#ff3333}{2 \\cdot 3} = 6 - \\color{#009900}{6} = n",
        "\\color{#ff3333}{6 - 6} = \\color{#009900}{0} = n",
        "y = 2 \\cdot x + 0",
    };
    const auto result = calculate({"", "", "3", "6", "1", "2"});
    ASSERT_TRUE(result) << errorName(result);
    // Fatal, because the loop below indexes the steps by the length of the expected list.
    ASSERT_EQ(result->steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result->steps.at(i).at("latexString"), expected[i]) << "step " << i;
    }
}

// The LaTeX of the steps after the input, routine by routine.
TEST_F(LinearFunctionTest, EachRoutineWritesItsStepTemplates) {
    struct Row {
        const char* name;
        LinearTexts texts;
        std::vector<std::string> latex;
    };
    // Negative numbers are bracketed once they stand inside a term: with m = -3 and P2(2|1) the
    // product is written (-6), and 1 - (-6) = 7. The routines for P1 and P2 differ in the index of
    // the names alone, and solving for x2 ends with a line of its own, "x_{2} = 2", instead of the
    // function.
    const std::vector<Row> rows{
        {"intercept from P1",
         {"2", "", "1", "3", "", ""},
         {"y_{1} = m  \\cdot x_{1} + n", "3 = 2 \\cdot 1 + n \\quad | - 2 \\cdot 1",
          "3 - \\color{#ff3333}{2  \\cdot 1} = 3 - \\color{#009900}{2} = n",
          "\\color{#ff3333}{3 - 2} = \\color{#009900}{1} = n", "y = 2 \\cdot x + 1"}},
        {"intercept from P2 with a negative slope",
         {"-3", "", "", "", "2", "1"},
         {"y_{2} = m  \\cdot x_{2} + n", "1 = (-3) \\cdot 2 + n \\quad | - (-3) \\cdot 2",
          "1 - \\color{#ff3333}{(-3)  \\cdot 2} = 1 - \\color{#009900}{(-6)} = n",
          "\\color{#ff3333}{1 - (-6)} = \\color{#009900}{7} = n", "y = (-3) \\cdot x + 7"}},
        {"slope from P1",
         {"", "1", "2", "5", "", ""},
         {"y_{1} = m  \\cdot x_{1} + n", "5 = m \\cdot 2 + 1 \\quad | - 1",
          "5 - 1 = m  \\cdot 2 \\quad | : 2",
          "\\frac{\\color{#ff3333}{5 - 1}}{2} = \\frac{\\color{#009900}{4}}{2} = m",
          "\\color{#ff3333}{\\frac{4}{2}} = \\color{#009900}{2} = m", "y = 2 \\cdot x + 1"}},
        {"x2 from y2",
         {"2", "1", "", "", "", "5"},
         {"y_{2} = m  \\cdot x_{2} + n", "5 = 2 \\cdot x_{2} + 1 \\quad | - 1",
          "5 - 1 = 2 \\cdot x_{2} \\quad | : 2",
          "\\frac{\\color{#ff3333}{5 - 1}}{2} = \\frac{\\color{#009900}{4}}{2} = x_{2}",
          "\\color{#ff3333}{\\frac{4}{2}} = \\color{#009900}{2} = x_{2}", "x_{2} = 2"}},
        {"y1 from x1",
         {"2", "1", "3", "", "", ""},
         {"y_{1} = m  \\cdot x_{1} + n",
          "y_{1} = \\color{#ff3333}{2 \\cdot 3} + 1 = \\color{#009900}{6 + 1}",
          "y_{1} = \\color{#ff3333}{6 + 1} = \\color{#009900}{7}", "y_{1} = 7"}},
        {"y2 from x2",
         {"2", "1", "", "", "3", ""},
         {"y_{2} = m  \\cdot x_{2} + n",
          "y_{2} = \\color{#ff3333}{2 \\cdot 3} + 1 = \\color{#009900}{6 + 1}",
          "y_{2} = \\color{#ff3333}{6 + 1} = \\color{#009900}{7}", "y_{2} = 7"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculate(row.texts);
        ASSERT_TRUE(result) << errorName(result);
        // The two input steps are left out of the rows, hence the 2 here and the same offset in
        // the loop.
        ASSERT_EQ(result->steps.size(), row.latex.size() + 2);
        for (std::size_t i = 0; i < row.latex.size(); ++i) {
            EXPECT_EQ(result->steps.at(i + 2).at("latexString"), row.latex[i]) << "step " << i;
        }
    }
}

TEST_F(LinearFunctionTest, FractionModeExpandsCancelsAndShowsTheModifiedInput) {
    // A single fraction among the texts is enough: 1/4 in n makes the typed 0.5 a fraction too. It
    // is expanded to 5/10 and then cancelled by 5 to 1/2, after which y1 = 1/2 · 2 + 1/4 = 5/4.
    const auto result = calculate({"0.5", "1/4", "2", "", "", ""});
    ASSERT_TRUE(result) << errorName(result);
    // The input is written twice, first as typed and then as "Modified Input" once the values are
    // prepared. The step numbers run on from the preparation into the calculation, and the
    // untitled point lines take no number.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Your Input", "y = 0.5 \\cdot x + \\frac{1}{4}"},
        {"", "P_{1}(2|y_{1}), P_{2}(x_{2}|y_{2})"},
        {"Step 1    Expand",
         "y = \\color{#ff3333}{\\frac{0.5 \\cdot 10}{1 \\cdot 10}} \\cdot x + "
         "\\frac{1}{4} = \\color{#009900}{\\frac{5}{10}} \\cdot x + \\frac{1}{4}"},
        {"Step 2    Cancel", "y = \\color{#ff3333}{\\frac{5 : 5}{10 : 5}} \\cdot x + \\frac{1}{4} "
                             "= \\color{#009900}{\\frac{1}{2}} \\cdot x + \\frac{1}{4}"},
        {"Step 3    Modified Input", "y = \\frac{1}{2} \\cdot x + \\frac{1}{4}"},
        {"", "P_{1}(2|y_{1}), P_{2}(x_{2}|y_{2})"},
        {"Step 4    Insert", "y_{1} = m  \\cdot x_{1} + n"},
        {"Step 5    Multiplication",
         "y_{1} = \\color{#ff3333}{\\frac{1}{2} \\cdot 2} + \\frac{1}{4} = \\color{#009900}{1 + "
         "\\frac{1}{4}}"},
        {"Step 6    Addition",
         "y_{1} = \\color{#ff3333}{1 + \\frac{1}{4}} = \\color{#009900}{\\frac{5}{4}}"},
        {"Result", "y_{1} = \\frac{5}{4}"},
    };
    ASSERT_EQ(result->steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result->steps.at(i).at("title"), expected[i].first) << "step " << i;
        EXPECT_EQ(result->steps.at(i).at("latexString"), expected[i].second) << "step " << i;
    }
    // The model keeps the prepared values, so m reads 1/2 and neither 0.5 nor 5/10.
    EXPECT_EQ(values(), "1/2 1/4 2 5/4 ? ?");
}

TEST_F(LinearFunctionTest, FractionModeValuesAfterThePreparation) {
    struct Row {
        const char* name;
        LinearTexts texts;
        std::string values;
        // Left empty where only the values matter; the loop then skips the comparison of titles.
        std::string titles;
    };
    // Some results by hand: 29/100 · 1 + 1/3 = 87/300 + 100/300 = 187/300, and (1 - 1/3) /
    // (29/100) = 200/87. In doubles 0.29 · 100 falls just below 29, so cutting instead of rounding
    // would give 28. With m = 1/2 and n = 1 the titles show the difference in preparation: x1 =
    // 0.5 adds the steps Expand, Cancel and Modified Input, while x1 = 3 goes straight to Insert.
    const std::vector<Row> rows{
        // Scaled decimals are rounded to whole numbers: 0.29 is 29/100, never 7.25/25.
        {"0.29 stays 29/100", {"0.29", "1/3", "1", "", "", ""}, "29/100 1/3 1 187/300 ? ?", ""},
        {"0.29 in a point", {"", "1/3", "0.29", "1", "", ""}, "200/87 1/3 29/100 1 ? ?", ""},
        {"points from two points", {"", "", "0", "1/2", "1", "1"}, "1/2 1/2 0 1/2 1 1", ""},
        {"every typed digit, not six",
         {"1/3", "0.1234567", "", "", "3", ""},
         "1/3 1234567/10000000 ? ? 3 11234567/10000000",
         ""},
        {"a value typed in exponent form is made whole too",
         {"1/2", "1e-05", "", "", "2", ""},
         "1/2 1/100000 ? ? 2 100001/100000",
         ""},
        {"only a point changes",
         {"1/2", "1", "0.5", "", "", ""},
         "1/2 1 1/2 5/4 ? ?",
         "Your Input||Step 1    Expand||Step 2    Cancel||Step 3    Modified Input||Step 4    "
         "Insert|Step 5    Multiplication|Step 6    Addition|Result"},
        {"nothing to prepare",
         {"1/2", "1", "3", "", "", ""},
         "1/2 1 3 5/2 ? ?",
         "Your Input||Step 1    Insert|Step 2    Multiplication|Step 3    Addition|Result"},
        {"6/1 reads as a whole number", {"6/1", "1", "2", "", "", ""}, "6 1 2 13 ? ?", ""},
        {"-4/6 is cancelled", {"-4/6", "1", "", "", "3", ""}, "-2/3 1 ? ? 3 -1", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculate(row.texts);
        ASSERT_TRUE(result) << errorName(result);
        EXPECT_EQ(values(), row.values);
        if (!row.titles.empty()) {
            EXPECT_EQ(titles(result), row.titles);
        }
    }
}

TEST_F(LinearFunctionTest, ErrorsNameTheFieldsAtFault) {
    struct Row {
        const char* name;
        LinearTexts texts;
        InputError error;
        // The field the error points to, counted from 1 in the order m, n, x1, y1, x2, y2. It is
        // empty when no single field is to blame, as with too few values or a result that is too
        // large.
        std::optional<std::int64_t> tag;
        // All fields that take part in the error. A contradiction between n and P1 lists 2, 3 and
        // 4, while the single tag names x1 = 3.
        std::vector<std::int64_t> tags;
    };
    // The same inputs can fail in two ways. With x1 = 0 and n = 1, y1 = 3 demands 3 = m · 0 + 1, a
    // contradiction, whereas y1 = 1 holds for any slope and leaves too little to go on. A zero
    // slope behaves likewise when x is sought. In the overflow rows the typed numbers fit a double
    // but the results do not: 10^308 + 10^308 passes the largest double of about 1.8 · 10^308.
    const std::vector<Row> rows{
        {"nothing", {}, InputError::notEnoughInputValues, std::nullopt, {}},
        {"m alone", {"2", "", "", "", "", ""}, InputError::notEnoughInputValues, std::nullopt, {}},
        {"one point",
         {"", "", "1", "2", "", ""},
         InputError::notEnoughInputValues,
         std::nullopt,
         {}},
        {"comma", {"1,5", "1", "", "", "", ""}, InputError::inputParameterError, 1, {1}},
        {"two slashes", {"1", "2/3/4", "", "", "", ""}, InputError::inputParameterError, 2, {2}},
        {"lone slash", {"1", "1", "/", "", "", ""}, InputError::inputParameterError, 3, {3}},
        {"lone minus", {"-", "1", "", "", "", ""}, InputError::inputParameterError, 1, {1}},
        {"minus over a number",
         {"1", "1", "-/2", "", "", ""},
         InputError::inputParameterError,
         3,
         {3}},
        {"zero denominator",
         {"1", "1", "", "3/0", "", ""},
         InputError::inputZeroInDenominator,
         4,
         {4}},
        {"1/0", {"1/0", "1", "", "", "", ""}, InputError::inputZeroInDenominator, 1, {1}},
        {"inf", {"inf", "1", "", "", "", ""}, InputError::inputParameterError, 1, {1}},
        {"nan", {"1", "nan", "", "", "", ""}, InputError::inputParameterError, 2, {2}},
        {"beyond the double range",
         {"1", "1e400", "", "", "", ""},
         InputError::inputParameterError,
         2,
         {2}},
        {"leading blank", {" 1", "1", "", "", "", ""}, InputError::inputParameterError, 1, {1}},
        {"first field in order wins",
         {"x", "", "", "", "", "x"},
         InputError::inputParameterError,
         1,
         {1}},
        {"y1 before x2", {"", "", "", "a", "b", ""}, InputError::inputParameterError, 4, {4}},
        // Reported on y2 alone, the text whose reading finds the second x.
        {"same x", {"", "", "2", "1", "2", "5"}, InputError::inputTwoPointsAtSameXPosition, 6, {6}},
        {"same x as fractions",
         {"", "", "2/3", "1", "4/6", "5"},
         InputError::inputTwoPointsAtSameXPosition,
         6,
         {6}},
        {"same x in other digits",
         {"", "", "0.1/3", "1", "1/30", "5"},
         InputError::inputTwoPointsAtSameXPosition,
         6,
         {6}},
        {"same x without y1",
         {"1", "", "2", "", "2", "5"},
         InputError::inputTwoPointsAtSameXPosition,
         6,
         {6}},
        // x1 = 0 with n: the point lies on the y-axis and says nothing of the slope.
        {"point on the y-axis off the intercept",
         {"", "1", "0", "3", "", ""},
         InputError::oppositionError,
         3,
         {2, 3, 4}},
        {"point on the y-axis at the intercept",
         {"", "1", "0", "1", "", ""},
         InputError::notEnoughInputValues,
         3,
         {2, 3, 4}},
        {"P2 on the y-axis",
         {"", "1/2", "", "", "0/3", "3"},
         InputError::oppositionError,
         5,
         {2, 5, 6}},
        // m = 0: a horizontal line meets other heights nowhere and its own height everywhere.
        {"horizontal line, other height",
         {"0", "1", "", "5", "", ""},
         InputError::oppositionError,
         1,
         {1, 2, 4}},
        {"horizontal line, its height",
         {"0", "1", "", "", "", "1"},
         InputError::notEnoughInputValues,
         1,
         {1, 2, 6}},
        {"horizontal line, a height apart beyond a double",
         {"0", "0.12345678901234567891", "", "0.12345678901234567892", "", ""},
         InputError::oppositionError,
         1,
         {1, 2, 4}},
        {"horizontal line, fractions",
         {"0/2", "2/4", "", "", "", "0.5"},
         InputError::notEnoughInputValues,
         1,
         {1, 2, 6}},
        {"slope beyond the double range",
         {"", "", "-1e308", "-1e308", "1e308", "1e308"},
         InputError::valuesToBig,
         std::nullopt,
         {}},
        {"product beyond the double range",
         {"1e300", "1", "1e300", "", "", ""},
         InputError::valuesToBig,
         std::nullopt,
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        output.reset();
        // Puts one step in before the calculation so that the checks below can tell an untouched
        // collector from an emptied one. The fixture's calculate() resets the collector, which is
        // why this test runs its own model.
        output.addStep("before", "kept");
        KivoLinearEquation model(output);
        const auto result = model.calculate(test::linearInputs(row.texts), "#123456");
        // Refused: no steps, values or chart.
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().error, row.error);
        EXPECT_EQ(model.errorTag(), row.tag);
        EXPECT_EQ(result.error().tags(), row.tags);
        // A failed calculation leaves the collector as it was.
        EXPECT_EQ(output.solutionSteps.size(), 1u);
        // Still 0, so a calculation that is refused late, after the input was read, leaves no step
        // number behind either.
        EXPECT_EQ(output.solutionStepCounter, 0);
    }
}

TEST_F(LinearFunctionTest, ErrorsWithoutTagsNameNoField) {
    output.reset();
    KivoLinearEquation model(output);
    // The false leaves the tags off the inputs. The kind of error stays the same as with tags, but
    // neither the model nor the error can then point to a field.
    const auto result = model.calculate(test::linearInputs({"a", "", "", "", "", ""}, false));
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().error, InputError::inputParameterError);
    EXPECT_FALSE(model.errorTag());
    EXPECT_TRUE(result.error().fields.empty());
}

TEST_F(LinearFunctionTest, NearlyEqualXAreDifferentPoints) {
    // Equal in six digits, yet two points: the comparison is exact.
    const auto result = calculate({"", "", "1/3", "0", "0.333333", "1"});
    ASSERT_TRUE(result) << errorName(result);
    EXPECT_EQ(fractionText(model().x1()), "1/3");
    // x1 = 2, y1 and x2 = 2 with y2 empty is no error; m makes it case 2.
    const auto fromPoint1 = calculate({"1", "", "2", "3", "2", ""});
    EXPECT_TRUE(fromPoint1);
    // n = 3 - 1 · 2 = 1, computed from P1; the lone x2 changes nothing.
    EXPECT_EQ(fractionText(model().n()), "1");
}

TEST_F(LinearFunctionTest, ParseValueReadsOneText) {
    struct Row {
        std::optional<std::string> text;
        std::optional<InputError> error;
        std::string value;
    };
    // A missing side of the slash takes the value of the other, so "5/" and "/5" both read as 5/5.
    // Nothing is cancelled at this stage: -4/6 keeps its parts. An absent or empty text is no
    // error, just no value. Out-of-range numbers are treated by direction: 1e999 is refused, while
    // 1e-999 reads as 0.
    const std::vector<Row> rows{
        {std::nullopt, std::nullopt, "?"},
        {"", std::nullopt, "?"},
        {"-4/6", std::nullopt, "-4/6"},
        {"5/", std::nullopt, "5/5"},
        {"/5", std::nullopt, "5/5"},
        {"0/3", std::nullopt, "0/3"},
        {"1.5", std::nullopt, "1.5"},
        {"-", InputError::inputParameterError, "?"},
        {"/", InputError::inputParameterError, "?"},
        {"1/0", InputError::inputZeroInDenominator, "?"},
        {"1//2", InputError::inputParameterError, "?"},
        {"1e999", InputError::inputParameterError, "?"},
        {"1e-999", std::nullopt, "0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.value_or("(none)"));
        KivoLinearEquation model(output);
        const auto parsed = model.parseValue(row.text);
        EXPECT_EQ(parsed.error, row.error);
        EXPECT_EQ(fractionText(parsed.value), row.value);
    }
}

TEST_F(LinearFunctionTest, CanSolveExactlyWhenACaseFits) {
    struct Row {
        LinearTexts texts;
        bool solvable;
    };
    // Having enough fields is not sufficient. An unreadable n refuses the whole input even though
    // m and P1 alone would do, and two points with the same x, 5 = 0 · x + 1 or 3 = m · 0 + 1 have
    // no solution to offer. The answer therefore agrees with calculate(), which refuses such
    // values with an error.
    const std::vector<Row> rows{
        {{}, false},
        {{"", "", "1", "3", "", ""}, false},
        {{"2", "", "1", "3", "", ""}, true},
        {{"", "1", "", "", "2", "3"}, true},
        {{"", "", "1", "3", "2", "5"}, true},
        {{"2", "1", "", "", "", ""}, true},
        {{"2", "", "", "3", "", ""}, false},
        {{"2", "x", "1", "3", "", ""}, false},
        {{"", "", "2", "1", "2", "5"}, false},
        // A case whose values contradict each other or leave the sought x free.
        {{"0", "1", "", "5", "", ""}, false},
        {{"0/3", "2", "", "2", "", ""}, false},
        {{"", "1", "0", "3", "", ""}, false},
    };
    for (const auto& row : rows) {
        KivoLinearEquation model(output);
        EXPECT_EQ(model.canSolve(test::linearInputs(row.texts, false)), row.solvable)
            << row.texts.m << "|" << row.texts.n << "|" << row.texts.x1 << "|" << row.texts.y1
            << "|" << row.texts.x2 << "|" << row.texts.y2;
        // The collector is not reset between the rows, so a step written by any of the queries
        // would still be seen here.
        EXPECT_TRUE(output.solutionSteps.empty());
    }
}

TEST_F(LinearFunctionTest, SummaryWritesEveryNumberAsLatex) {
    struct Row {
        LinearTexts texts;
        std::string summary;
    };
    // The numbers are echoed and not prepared: -4/6 keeps its parts, though 6/1 is written as 6. A
    // negative decimal slope is bracketed because it stands before "\cdot x", while a negative
    // coordinate such as -3 stands bare inside the point.
    const std::vector<Row> rows{
        {{"2", "", "1", "3", "", ""}, "y = 2 \\cdot x + n, P_{1}(1|3), P_{2}(x_{2}|y_{2})"},
        {{"-0.5", "1/3", "-3", "", "1234567", "0.1234567"},
         "y = (-0.5) \\cdot x + \\frac{1}{3}, P_{1}(-3|y_{1}), P_{2}(1234567|0.1234567)"},
        {{"", "", "-4/6", "6/1", "", ""},
         "y = m \\cdot x + n, P_{1}(\\frac{-4}{6}|6), "
         "P_{2}(x_{2}|y_{2})"},
        // A text that does not read leaves the names from there on.
        {{"x", "1", "", "", "", ""}, "y = m \\cdot x + n, P_{1}(x_{1}|y_{1}), P_{2}(x_{2}|y_{2})"},
    };
    for (const auto& row : rows) {
        // Called on the class without a model or collector, so a summary needs no calculation
        // first.
        EXPECT_EQ(KivoLinearEquation::summaryLatex(test::linearInputs(row.texts, false)),
                  row.summary);
    }
}

TEST_F(LinearFunctionTest, CancelFractionDividesByTheGreatestCommonFactor) {
    struct Row {
        Fraction value;
        std::string cancelled;
        double divisor;
    };
    // For 1071/462 the remainders run 147, 21, 0, so the divisor is 21 and the result 51/22. The
    // sign stays with the value and the divisor stays positive, as -6/4 with 2 shows. The last two
    // rows mark the limit: 2^53 over 4 is still reduced, while 2^60 over 2^54 is left alone
    // although it would divide evenly.
    const std::vector<Row> rows{
        {{7.0, 1.0}, "7", 1},
        {{1.0, 5.0}, "1/5", 1},
        {{-1.0, 3.0}, "-1/3", 1},
        {{6.0, 4.0}, "3/2", 2},
        {{-6.0, 4.0}, "-3/2", 2},
        {{6.5, 2.0}, "3.25", 2},
        {{1071.0, 462.0}, "51/22", 21},
        {{std::nullopt, 4.0}, "?", 1},
        // Beyond 2^53 whole parts are not exact; nothing is reduced.
        {{1152921504606846976.0, 18014398509481984.0}, "1152921504606847000/18014398509481984", 1},
        {{9007199254740992.0, 4.0}, "2251799813685248", 4},
    };
    // One model serves all rows, so divisor() has to be set anew by each call. The row without a
    // numerator follows one with divisor 21 and must report 1.
    KivoLinearEquation model(output);
    for (const auto& row : rows) {
        EXPECT_EQ(fractionText(model.cancelFraction(row.value)), row.cancelled);
        // Belongs to the call just above; divisor() tells what the latest cancelFraction() divided
        // by.
        EXPECT_EQ(model.divisor(), row.divisor);
    }
}

TEST_F(LinearFunctionTest, FractionOperationsGiveCancelledResults) {
    KivoLinearEquation model(output);
    const Fraction half{1.0, 2.0};
    const Fraction third{1.0, 3.0};
    const Fraction quarter{1.0, 4.0};
    EXPECT_EQ(fractionText(model.addFractions(half, third)), "5/6");
    EXPECT_EQ(fractionText(model.addFractions(quarter, quarter)), "1/2");
    // A difference of nothing comes back as a plain 0 and not as 0 over some denominator.
    EXPECT_EQ(fractionText(model.subtractFractions(half, half)), "0");
    EXPECT_EQ(fractionText(model.subtractFractions(third, half)), "-1/6");
    EXPECT_EQ(fractionText(model.multiplyFractions(half, Fraction{4.0, 1.0})), "2");
    // Dividing by -3/4 multiplies by its reciprocal: 1/2 · 4/(-3) = 4/(-6), expected as -2/3 with
    // the sign in front and not in the denominator.
    EXPECT_EQ(fractionText(model.divideFractions(half, Fraction{-3.0, 4.0})), "-2/3");
}

} // namespace
} // namespace quarvel
