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
        model.reset();
        context = std::make_unique<CalculationContext>();
        model = std::make_unique<KivoUnitCircle>(*context);
        return model->calculate(alpha, kAlphaTag, b, kBTag);
    }
    // The LaTeX of the numbered steps (after the input step), from 1.
    static std::vector<std::string> lines(const CalculationResult& result) {
        std::vector<std::string> all;
        for (const auto& step : result ? result->steps : SolutionSteps{}) {
            if (step.at("title").rfind("Step", 0) == 0) {
                all.push_back(step.at("latexString"));
            }
        }
        return all;
    }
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

// Each value after its relation: "=" where it is the value itself, "\approx" where it is rounded
// to ten places.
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
    const std::vector<Case> cases{
        {"45", "\\approx 0.7071067812", "\\approx 0.7071067812", "= 1", "0", "= 45^{\\circ}", "I",
         0, 45},
        {"30", "= 0.5", "\\approx 0.8660254038", "\\approx 0.5773502692", "0", "= 30^{\\circ}", "I",
         0, 30},
        {"90", "= 1", "= 0", "= \\infty", "0", "= 90^{\\circ}", "II", 0, 90},
        // Exact values never show a sign on 0 (cos 270°, tan 180°, sin 360°).
        {"270", "= -1", "= 0", "= \\infty", "0", "= 270^{\\circ}", "IV", 0, 270},
        {"-90", "= -1", "= 0", "= -\\infty", "0", "= -90^{\\circ}", "IV", 0, -90},
        {"180", "= 0", "= -1", "= 0", "0", "= 180^{\\circ}", "III", 0, 180},
        {"-135", "\\approx -0.7071067812", "\\approx -0.7071067812", "= 1", "0", "= -135^{\\circ}",
         "III", 0, -135},
        {"360", "= 0", "= 1", "= 0", "1", "= 0^{\\circ}", "I", 1, 0},
        {"725.5", "\\approx 0.0958457525", "\\approx 0.9953961984", "\\approx 0.0962890482", "2",
         "= 5.5^{\\circ}", "I", 2, 5.5},
        {"-360", "= 0", "= 1", "= 0", "-1", "= 0^{\\circ}", "I", -1, 0},
        // The values come from the angle less its turns, so a large angle keeps their digits.
        {"1000000000", "\\approx -0.9848077530", "\\approx 0.1736481777", "\\approx -5.6712818196",
         "2777777", "= 280^{\\circ}", "IV", 2777777, 280},
        {"1/3", "\\approx 0.0058177314", "\\approx 0.9999830769", "\\approx 0.0058178298", "0",
         "= \\frac{1}{3}^{\\circ} \\approx 0.3333333333^{\\circ}", "I", 0, 1.0 / 3},
    };
    for (const auto& item : cases) {
        const auto result = calculate(item.alpha);
        ASSERT_TRUE(result) << item.alpha;
        const auto all = lines(result);
        ASSERT_EQ(all.size(), 22U) << item.alpha;
        EXPECT_EQ(all[12], "\\sin(\\alpha) " + item.sine) << item.alpha;
        EXPECT_EQ(all[14], "\\cos(\\alpha) " + item.cosine) << item.alpha;
        EXPECT_EQ(all[18], "\\tan(\\alpha) " + item.tangent) << item.alpha;
        EXPECT_EQ(all[19], "\\sum = " + item.turns) << item.alpha;
        EXPECT_EQ(all[20], "\\gamma " + item.angle) << item.alpha;
        EXPECT_EQ(all[21], "Q = " + item.quadrant) << item.alpha;
        const auto* data = circle(result);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->fullCircles, item.fullCircles);
        EXPECT_DOUBLE_EQ(data->angle.value_or(-1), item.remaining);
        EXPECT_EQ(rawValue(data->quadrant.value_or(Quadrant::first)), item.quadrant);
    }
}

// π/180 stays a symbol, and the typed degrees give b as an exact multiple of π, then rounded.
TEST_F(UnitCircleTest, DegreesStepsAndPiMultiples) {
    const auto result = calculate("45");
    const auto all = lines(result);
    ASSERT_EQ(all.size(), 22U);
    EXPECT_EQ(all[5], "b = \\color{#009900}{ 45^{\\circ} } \\cdot \\frac{2\\pi}{360^{\\circ}}");
    EXPECT_EQ(all[7], "b = 45^{\\circ} \\cdot \\color{#009900}{ "
                      "\\frac{\\pi}{180}\\frac{1}{^{\\circ}} }");
    EXPECT_EQ(all[10], "b \\approx 0.7853981634");
    EXPECT_EQ(model->b->z, 0.7853981633974483);

    struct Case {
        std::string alpha;
        std::string multiple;
        std::string decimal;
    };
    for (const auto& item : std::vector<Case>{
             {"45", "\\frac{\\pi}{4}", "\\approx 0.7853981634"},
             {"30", "\\frac{\\pi}{6}", "\\approx 0.5235987756"},
             {"50", "\\frac{5\\pi}{18}", "\\approx 0.8726646260"},
             {"55", "\\frac{11\\pi}{36}", "\\approx 0.9599310886"},
             {"7", "\\frac{7\\pi}{180}", "\\approx 0.1221730476"},
             {"360", "2\\pi", "\\approx 6.2831853072"},
             {"-90", "-\\frac{\\pi}{2}", "\\approx -1.5707963268"},
             {"0", "0", "= 0"},
             {"1/3", "\\frac{\\pi}{540}", "\\approx 0.0058177642"},
             {"22.5", "\\frac{\\pi}{8}", "\\approx 0.3926990817"},
             {"0.000001", "\\frac{\\pi}{180000000}", "\\approx 0.0000000175"},
         }) {
        const auto steps = lines(calculate(item.alpha));
        ASSERT_EQ(steps.size(), 22U) << item.alpha;
        EXPECT_EQ(steps[9], "b = \\color{#009900}{ " + item.multiple + " }") << item.alpha;
        EXPECT_EQ(steps[10], "b " + item.decimal) << item.alpha;
    }
}

// 180°/π stays a symbol; a multiple of π gives exact degrees, any other measure rounded ones.
TEST_F(UnitCircleTest, FromRadians) {
    struct Case {
        std::string b;
        std::string input;
        std::string degrees;
        std::string sine;
    };
    for (const auto& item : std::vector<Case>{
             {"π", "\\pi", "= \\color{#009900}{ 180^{\\circ} }", "= 0"},
             {"π/6", "\\frac{\\pi}{6}", "= \\color{#009900}{ 30^{\\circ} }", "= 0.5"},
             {"1", "1", "\\approx \\color{#009900}{ 57.2957795131^{\\circ} }",
              "\\approx 0.8414709848"},
             {"π/7", "\\frac{\\pi}{7}",
              "= \\color{#009900}{ \\frac{180}{7}^{\\circ} \\approx 25.7142857143^{\\circ} }",
              "\\approx 0.4338837391"},
             {"0", "0", "= \\color{#009900}{ 0^{\\circ} }", "= 0"},
         }) {
        const auto result = calculate(std::nullopt, item.b);
        ASSERT_TRUE(result);
        const auto all = lines(result);
        ASSERT_EQ(all.size(), 22U);
        EXPECT_EQ(all[6], "\\alpha = \\color{#009900}{ " + item.input +
                              " }\\cdot\\frac{360^{\\circ}}{2\\pi}");
        EXPECT_EQ(all[8], "\\alpha = " + item.input +
                              " \\cdot \\color{#009900}{ \\frac{180^{\\circ}}{\\pi} }");
        EXPECT_EQ(all[10], "\\alpha " + item.degrees);
        EXPECT_EQ(all[12], "\\sin(\\alpha) " + item.sine);
    }
}

TEST_F(UnitCircleTest, ChartRows) {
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
    EXPECT_DOUBLE_EQ(sine->lengthOfGraph.value_or(0), -20 * std::numbers::pi);
    EXPECT_EQ(circle(huge)->fullCircles, -2777777);
}

TEST_F(UnitCircleTest, TheLargestAnglesKeepTheirTrueTurns) {
    // 1e300 degrees: the turns are far beyond any integer, the remaining angle is exact.
    // Typed with every digit of the double 1e300, so that it is kept exactly.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", 1e300);
    const auto result = calculate(std::string(digits));
    ASSERT_TRUE(result);
    const auto all = lines(result);
    ASSERT_EQ(all.size(), 22U);
    // A count of 298 digits is beyond what a double holds to the last turn: shown rounded.
    EXPECT_EQ(all[19], "\\sum \\approx 2.777777778 \\cdot 10^{297}");
    const double remaining = std::fmod(1e300, 360.0);
    EXPECT_EQ(circle(result)->angle, remaining);
    EXPECT_EQ(circle(result)->fullCircles, std::numeric_limits<int>::max());
}

TEST_F(UnitCircleTest, Errors) {
    struct Case {
        std::optional<std::string> alpha;
        std::optional<std::string> b;
        InputError error;
        std::vector<std::int64_t> tags;
    };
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
