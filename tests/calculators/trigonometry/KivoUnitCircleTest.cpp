/*
 * Checks the unit circle calculation, which starts from an angle alpha in degrees or b in radians
 * and gives the other one, the sine, cosine and tangent, the full turns, the angle left over and
 * its quadrant. Results are read in two ways: lines() collects the LaTeX of the numbered steps,
 * addressed by index, and circle() fetches the first of three chart rows, the other two being a
 * sine and a cosine graph. A successful run has 22 numbered steps whichever angle was typed, so
 * tests assert that size before they index.
 */
#include "calculators/trigonometry/KivoUnitCircle.h"

#include "../CalculatorModelFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <numbers>

namespace quarvel {
namespace {

constexpr std::int64_t kAlphaTag = 1;
constexpr std::int64_t kBTag = 2;

class UnitCircleTest : public testsupport::CalculatorModelTest {
protected:
    // Each calculation on a fresh context, as the frame runs it; the model stays for its values.
    CalculationResult calculate(std::optional<std::string> alpha,
                                std::optional<std::string> b = std::nullopt) {
        // The model refers to the context it was built from and has to go before that context is
        // replaced.
        model.reset();
        context = std::make_unique<CalculationContext>();
        model = std::make_unique<KivoUnitCircle>(*context);
        return model->calculate(alpha, kAlphaTag, b, kBTag);
    }
    // The LaTeX of the numbered steps (after the input step), from 1.
    static std::vector<std::string> lines(const CalculationResult& result) {
        std::vector<std::string> all;
        // A failed result yields no lines, so a size check on them fails cleanly.
        for (const auto& step : result ? result->steps : SolutionSteps{}) {
            // Searching backwards from position 0 tests for a prefix. Steps with another title are
            // skipped and do not count towards the indexes, and the first numbered step is at
            // index 0.
            if (step.at("title").rfind("Step", 0) == 0) {
                all.push_back(step.at("latexString"));
            }
        }
        return all;
    }
    // Null when the result does not have three rows or the first one is not a circle; the pointer
    // must not outlive the result.
    static const UnitCircleChartData* circle(const CalculationResult& result) {
        if (!result || result->charts.size() != 3) {
            ADD_FAILURE() << "not three chart rows";
            return nullptr;
        }
        return dynamic_cast<const UnitCircleChartData*>(result->charts.at(0).at(0).get());
    }

    std::unique_ptr<CalculationContext> context;
    std::unique_ptr<KivoUnitCircle> model;
};

TEST_F(UnitCircleTest, FromDegrees) {
    struct Case {
        std::string alpha;
        std::string sine;
        std::string cosine;
        std::string tangent;
        std::string turns;
        std::string angle;
        std::string quadrant;
        int fullCircles;
        double remaining;
    };
    // An empty expected text means that the value is not compared. Turns are cut towards zero and
    // the rest keeps its sign: 725.5 is 2 · 360 + 5.5, and -90 stays -90 with no turn. A quadrant
    // includes the axis it starts on, so 90 belongs to II, 180 to III and 270 to IV. For
    // 1000000000 there are 2777777 turns, which make 999999720, and 280 degrees remain.
    const std::vector<Case> cases{
        {"45", "\\approx 0.7071067812", "\\approx 0.7071067812", "= 1.0", "0", "45.0", "I", 0, 45},
        {"90", "= 1.0", "= 0.0", "= \\infty", "0", "90.0", "II", 0, 90},
        // A value rounded to zero never shows a sign ("-0" for cos 270°, tan 180°, sin 360°).
        {"270", "= -1.0", "= 0.0", "= \\infty", "0", "270.0", "IV", 0, 270},
        {"-90", "= -1.0", "= 0.0", "= -\\infty", "0", "-90.0", "IV", 0, -90},
        {"180", "= 0.0", "= -1.0", "= 0.0", "0", "180.0", "III", 0, 180},
        {"360", "= 0.0", "= 1.0", "= 0.0", "1", "0.0", "I", 1, 0},
        {"725.5", "\\approx 0.0958457525", "", "", "2", "5.5", "I", 2, 5.5},
        {"-360", "", "= 1.0", "", "-1", "0.0", "I", -1, 0},
        {"1000000000", "", "", "", "2777777", "280.0", "IV", 2777777, 280},
    };
    for (const auto& item : cases) {
        const auto result = calculate(item.alpha);
        ASSERT_TRUE(result) << item.alpha;
        const auto all = lines(result);
        ASSERT_EQ(all.size(), 22U) << item.alpha;
        if (!item.sine.empty()) {
            // Only the start of the sine line is compared; the cosine and tangent lines have to
            // match as a whole.
            EXPECT_EQ(all[12].rfind("\\sin(\\alpha) " + item.sine, 0), 0U) << all[12];
        }
        if (!item.cosine.empty()) {
            EXPECT_EQ(all[14], "\\cos(\\alpha) " + item.cosine) << item.alpha;
        }
        if (!item.tangent.empty()) {
            EXPECT_EQ(all[18], "\\tan(\\alpha) " + item.tangent) << item.alpha;
        }
        EXPECT_EQ(all[19], "\\sum = " + item.turns) << item.alpha;
        EXPECT_EQ(all[20], "\\gamma = " + item.angle + "^{\\circ}") << item.alpha;
        EXPECT_EQ(all[21], "Q = " + item.quadrant) << item.alpha;
        const auto* data = circle(result);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->fullCircles, item.fullCircles);
        // No row expects -1, so a missing angle cannot pass.
        EXPECT_DOUBLE_EQ(data->angle.value_or(-1), item.remaining);
        EXPECT_EQ(rawValue(data->quadrant.value_or(Quadrant::first)), item.quadrant);
    }
}

TEST_F(UnitCircleTest, DegreesStepsAndPiMultiples) {
    const auto result = calculate("45");
    const auto all = lines(result);
    ASSERT_EQ(all.size(), 22U);
    EXPECT_EQ(all[5], "b = \\color{#009900}{ 45.0^{\\circ} } \\cdot \\frac{2\\pi}{360^{\\circ}}");
    EXPECT_EQ(all[9], "b \\approx \\color{#009900}{ 0.7853981634 }");
    EXPECT_EQ(model->b->z, 0.7853981633974483);

    struct Case {
        std::string alpha;
        std::string line;
    };
    // The factor of π is alpha / 180: 45 gives 1/4 and 50 gives 5/18. For 7 the line shows
    // 10000/257143, which is 1/25.7143, with 180/7 = 25.7142857... rounded to four decimals.
    for (const auto& item : std::vector<Case>{
             {"45", "b = \\frac{\\pi}{4}"},
             {"30", "b = \\frac{\\pi}{6}"},
             {"50", "b = \\frac{5\\pi}{18}"},
             {"7", "b \\approx \\frac{10000\\pi}{257143}"}, // 7/180 has no short decimal
         }) {
        EXPECT_EQ(lines(calculate(item.alpha)).at(10), item.line) << item.alpha;
    }
}

TEST_F(UnitCircleTest, FromRadians) {
    struct Case {
        std::string b;
        std::string degrees;
        std::string input;
    };
    // π converts to exactly 180 degrees and is written with an equals sign, while 1 gives a
    // rounded 57.2957795131. The factor 360/2π in the step at index 8 is rounded for both.
    for (const auto& item :
         std::vector<Case>{{"π", "= \\color{#009900}{ 180.0", "\\pi"},
                           {"1", "\\approx \\color{#009900}{ 57.2957795131", "1"}}) {
        const auto result = calculate(std::nullopt, item.b);
        ASSERT_TRUE(result);
        const auto all = lines(result);
        ASSERT_EQ(all.size(), 22U);
        EXPECT_EQ(all[6], "\\alpha = \\color{#009900}{ " + item.input +
                              " }\\cdot\\frac{360^{\\circ}}{2\\pi}");
        EXPECT_EQ(all[10], "\\alpha " + item.degrees + "^{\\circ} }");
        EXPECT_EQ(all[8], "\\alpha \\approx " + item.input +
                              " \\cdot \\color{#009900}{ 57.2957795131^{\\circ} }");
    }
}

TEST_F(UnitCircleTest, ChartRows) {
    // 4π is two full turns, so alpha is 720 degrees and both graphs run over 4π, two periods of
    // 2π.
    const auto result = calculate(std::nullopt, "4π");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->charts.size(), 3U);
    const auto* data = circle(result);
    ASSERT_TRUE(data);
    EXPECT_DOUBLE_EQ(data->frameRatio, 2.0);
    EXPECT_DOUBLE_EQ(data->alpha.value_or(0), 720);
    EXPECT_DOUBLE_EQ(data->b.value_or(0), 4 * std::numbers::pi);
    for (std::size_t row = 1; row < 3; ++row) {
        const auto* graph =
            dynamic_cast<const TrigonometricChartData*>(result->charts.at(row).at(0).get());
        ASSERT_TRUE(graph);
        EXPECT_EQ(graph->type, row == 1 ? TrigonometricType::sin : TrigonometricType::cos);
        EXPECT_DOUBLE_EQ(graph->lengthOfGraph.value_or(0), 4 * std::numbers::pi);
        EXPECT_DOUBLE_EQ(graph->periodLength, 2 * std::numbers::pi);
        EXPECT_DOUBLE_EQ(graph->amplitude, 1);
        EXPECT_DOUBLE_EQ(graph->offset, 0);
    }
    // A huge angle keeps its true turns but the graphs stop at twenty half turns... of 2π each.
    const auto huge = calculate("-1000000000");
    ASSERT_TRUE(huge);
    const auto* sine = dynamic_cast<const TrigonometricChartData*>(huge->charts.at(1).at(0).get());
    ASSERT_TRUE(sine);
    // The drawn length is limited to 20π, ten periods, and keeps the sign of the angle. The turn
    // count is not limited here, and it is cut towards zero: -2777777, not -2777778.
    EXPECT_DOUBLE_EQ(sine->lengthOfGraph.value_or(0), -20 * std::numbers::pi);
    EXPECT_EQ(circle(huge)->fullCircles, -2777777);
}

TEST_F(UnitCircleTest, TheLargestAnglesKeepTheirTrueTurns) {
    // 1e300 degrees: the turns are far beyond any integer, the remaining angle is exact.
    // Typed with every digit of the double 1e300, so that it is kept exactly.
    char digits[400];
    // 1e300 written out has 301 digits, so the buffer holds it with its terminator.
    std::snprintf(digits, sizeof digits, "%.0f", 1e300);
    const auto result = calculate(std::string(digits));
    ASSERT_TRUE(result);
    const auto all = lines(result);
    ASSERT_EQ(all.size(), 22U);
    // 1e300 / 360 is about 2.78 · 10^297, a number of 298 digits, all of which are written out.
    EXPECT_EQ(all[19].size(), std::string("\\sum = ").size() + 298) << all[19];
    // fmod is exact for doubles, so the remaining angle can be compared for equality.
    const double remaining = std::fmod(1e300, 360.0);
    EXPECT_EQ(circle(result)->angle, remaining);
    // The chart's count is an int and stops at its largest value, while the step text keeps the
    // true number.
    EXPECT_EQ(circle(result)->fullCircles, std::numeric_limits<int>::max());
}

TEST_F(UnitCircleTest, Errors) {
    struct Case {
        std::optional<std::string> alpha;
        std::optional<std::string> b;
        InputError error;
        std::vector<std::int64_t> tags;
    };
    // With nothing typed, both fields are named. 400 nines exceed the largest double, about 1.8 ·
    // 10^308. In the last row alpha alone would be enough, but a faulty b is still refused.
    for (const auto& item : std::vector<Case>{
             {std::nullopt, "", InputError::notEnoughInputValues, {kAlphaTag, kBTag}},
             {"4x", std::nullopt, InputError::inputParameterError, {kAlphaTag}},
             {std::nullopt, "2y", InputError::inputParameterError, {kBTag}},
             {std::string(400, '9'), std::nullopt, InputError::valuesToBig, {kAlphaTag}},
             {"45", "1/0", InputError::inputZeroInDenominator, {kBTag}},
         }) {
        const auto result = calculate(item.alpha, item.b);
        // A failure has neither steps nor charts.
        ASSERT_FALSE(result) << item.alpha.value_or("-");
        EXPECT_EQ(result.error().error, item.error) << item.alpha.value_or("-");
        EXPECT_EQ(result.error().tags(), item.tags) << item.alpha.value_or("-");
    }
}

} // namespace
} // namespace quarvel
