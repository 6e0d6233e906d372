/*
 * Checks the unit circle chart from three sides: the texts it writes for angles and projections,
 * its animation over time, and the drawing it rests at. Most tests build a view, hand it its data,
 * call startAnimation and then advance the loop by hand, so labels and layers can be read at exact
 * moments. Others switch on capturing first, which puts the chart in its final state without any
 * waiting. The data must be set before startAnimation, since a view without it does not start.
 */
#include "presentation/charts/UnitCircleChartView.h"

#include "../PresentationTestSupport.h"
#include "presentation/ColorManager.h"
#include "presentation/charts/ChartManager.h"
#include "presentation/charts/ChartTableViewCell.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace quarvel {
namespace {

constexpr double pi = std::numbers::pi;

// By the rule of the solution's numbers: no ".0" on a whole value, never 0 for one that is not.
TEST(UnitCircleProjectionTextTest, ExactAtRightAnglesAndTwoDecimalsElsewhere) {
    // The expected texts drop trailing zeros, so the sine of 30° is "0.5", and a zero carries no
    // minus sign, as for -180°. The sine of 180.1° is about -0.00175, which two decimals would
    // turn into 0, so it is expected in powers of ten instead.
    struct Case {
        double degrees;
        bool isSine;
        const char* text;
    };
    const Case cases[] = {
        {90, true, "1"},
        {90, false, "0"},
        {40, false, "0.77"},
        {40, true, "0.64"},
        {-90, true, "-1"},
        {-90, false, "0"},
        {180, false, "-1"},
        {-180, true, "0"},
        {30, true, "0.5"},
        {135, false, "-0.71"},
        {360, false, "1"},
        {720, true, "0"},
        {270, true, "-1"},
        {0, false, "1"},
        {180.1, true, "-1.74533·10⁻³"},
        {89.9, false, "1.74533·10⁻³"},
        {1e300, true, "0"},
        {NAN, true, "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnitCircleChartView::projectionText(c.degrees, c.isSine), c.text)
            << c.degrees << (c.isSine ? " sin" : " cos");
    }
}

class UnitCircleChartViewTest : public testsupport::PresentationFixture {
protected:
    // Takes the whole angle in degrees and again in radians (b); the caller must keep the two in
    // step, and the quadrant with them. The remaining angle is derived here: 400° with one full
    // circle leaves 40°. The product is computed in double, so even the smallest int as a turn
    // count does not overflow.
    std::shared_ptr<UnitCircleChartView> makeChart(double alpha, double b, int fullCircles,
                                                   Quadrant quadrant) {
        auto view = UnitCircleChartView::make(ui::makeRect(20, 10, 360, 180));
        view->unitCircleChartData = std::make_shared<UnitCircleChartData>(
            alpha, b, alpha - fullCircles * 360.0, fullCircles, quadrant);
        return view;
    }
    static std::vector<std::shared_ptr<graphics::ShapeLayer>>
    drawnLayers(const UnitCircleChartView& view) {
        // Returns the layers in drawing order, the arcs first and then the cosine and sine lines,
        // which tests rely on when they index the result. A sublayer that is not a ShapeLayer
        // would come back as a null pointer, not be skipped.
        std::vector<std::shared_ptr<graphics::ShapeLayer>> layers;
        for (const auto& layer : view.animationLayer()->sublayers()) {
            EXPECT_EQ(layer->name(), "animation");
            layers.push_back(std::dynamic_pointer_cast<graphics::ShapeLayer>(layer));
        }
        return layers;
    }
    // Advances the clock, then the texts of the counting labels.
    std::vector<std::string> textsAfter(const UnitCircleChartView& view, double seconds) {
        // The seconds add to the time already elapsed; they are not a position in the animation.
        // Tests also pick texts by index: 0 is the whole angle, 3 the cosine and 4 the sine.
        loop().advance(seconds);
        return {view.alphaLabel()->text(), view.gammaLabel()->text(),
                view.fullCirclesLabel()->text(), view.pXLabel()->text(), view.pYLabel()->text()};
    }
    void TearDown() override {
        // Reset here and not at the end of the test bodies, because gtest runs TearDown even after
        // an ASSERT has left a test early.
        setCapturingSolution(false);
        PresentationFixture::TearDown();
    }
};

// Follows 400° through its two steps of one second, the full turn and then the remaining 40°. The
// advances add up to 0, 0.05, 0.5, 1, 1.5 and 2 seconds.
TEST_F(UnitCircleChartViewTest, OneFullTurnAndFortyDegrees) {
    const auto view = makeChart(400, 6.98, 1, Quadrant::first);
    EXPECT_FALSE(view->isAnimationRunning());
    view->startAnimation();
    EXPECT_TRUE(view->isAnimationRunning());
    EXPECT_FALSE(view->animateAgainButton()->isEnabled());
    EXPECT_EQ(view->animateAgainButton()->alpha(), 0.5);

    using Texts = std::vector<std::string>;
    EXPECT_EQ(textsAfter(*view, 0), (Texts{"0°", "0°", "0", "1", "0"}));
    ASSERT_EQ(drawnLayers(*view).size(), 1U);
    EXPECT_EQ(drawnLayers(*view)[0]->strokeColor(), ui::Color::hsb(0, 0.7, 1));
    // After 0.05 of the first second the angle is 0.05 · 360 = 18°, whose cosine is 0.951 and sine
    // 0.309.
    EXPECT_EQ(textsAfter(*view, 0.05), (Texts{"18°", "18°", "0", "0.95", "0.31"}));
    EXPECT_EQ(textsAfter(*view, 0.45), (Texts{"180°", "180°", "0", "-1", "0"}));
    EXPECT_EQ(view->quadrantLabel(1)->alpha(), 0); // faded out over the first half second

    // Exactly on the boundary between the steps the turn is already counted, the remaining angle
    // is back at 0° and the second arc exists.
    EXPECT_EQ(textsAfter(*view, 0.5), (Texts{"360°", "0°", "1", "1", "0"}));
    const auto arcs = drawnLayers(*view);
    ASSERT_EQ(arcs.size(), 2U);
    EXPECT_EQ(arcs[1]->strokeColor(), ui::Color::hsb(0.18, 0.7, 0.98));
    EXPECT_TRUE(view->isAnimationRunning());

    // the projections count from 0° again in every turn
    EXPECT_EQ(textsAfter(*view, 0.5), (Texts{"380°", "20°", "1", "-0.94", "-0.34"}));
    // Halfway through this step the projections stood at 200°, half of 400°, hence -0.94 and -0.34
    // beside a label of 20°. At the end the two agree again, because 400° and 40° have the same
    // cosine and sine.
    EXPECT_EQ(textsAfter(*view, 0.5), (Texts{"400°", "40°", "1", "0.77", "0.64"}));
    EXPECT_FALSE(view->isAnimationRunning());
    EXPECT_TRUE(view->animateAgainButton()->isEnabled());
    EXPECT_EQ(view->animateAgainButton()->alpha(), 1);
    EXPECT_EQ(drawnLayers(*view).size(), 4U); // two arcs, two projections

    // The run has already ended here; the further second leaves the numerals time to finish
    // fading.
    loop().advance(1.0);
    EXPECT_EQ(view->quadrantLabel(1)->alpha(), 1);
    for (int other : {2, 3, 4}) {
        EXPECT_EQ(view->quadrantLabel(other)->alpha(), 0);
    }
    // the arrow rests at the remaining angle, 0.7 rad counter-clockwise
    const auto rotation = view->arrowLayer()->animation("rotationAnimation");
    ASSERT_TRUE(rotation);
    // Positive rotation turns clockwise on screen, so a counter-clockwise angle has a negative
    // target: 6.98 - 2π is about 0.697 rad. The next check reads the rotation actually shown, not
    // just the target.
    EXPECT_NEAR(rotation->to, -(6.98 - 2 * pi), 1e-12);
    EXPECT_NEAR(view->arrowLayer()->presentationValue(graphics::AnimatedProperty::rotation),
                -(6.98 - 2 * pi), 1e-12);
}

TEST_F(UnitCircleChartViewTest, WholeTurnsEndWithoutAnEmptyArc) {
    struct Case {
        double alpha;
        int fullCircles;
        double seconds;
        std::size_t arcs;
        const char* turns;
    };
    // With nothing left over, the number of arcs equals the number of turns, at one second a turn,
    // and the added 2 below stands for the projection lines. An angle of 0 draws no arc and ends
    // without any time passing.
    const Case cases[] = {{360, 1, 1, 1, "1"}, {0, 0, 0, 0, "0"}, {720, 2, 2, 2, "2"}};
    for (const auto& c : cases) {
        const auto view = makeChart(c.alpha, c.alpha * pi / 180, c.fullCircles, Quadrant::first);
        view->startAnimation();
        loop().advance(c.seconds);
        EXPECT_FALSE(view->isAnimationRunning()) << c.alpha;
        EXPECT_EQ(view->fullCirclesLabel()->text(), c.turns) << c.alpha;
        EXPECT_EQ(drawnLayers(*view).size(), c.arcs + 2) << c.alpha;
        loop().advance(1);
        EXPECT_EQ(view->quadrantLabel(1)->alpha(), 1) << c.alpha;
    }
}

TEST_F(UnitCircleChartViewTest, NegativeAnglesTurnClockwise) {
    const auto view = makeChart(-90, -pi / 2, 0, Quadrant::fourth);
    view->startAnimation();
    std::vector<std::string> counted;
    for (int i = 0; i <= 3; ++i) {
        counted.push_back(textsAfter(*view, i == 0 ? 0 : 0.05)[0]);
    }
    // At 90° a second, steps of 0.05 s give 0, -4.5, -9 and -13.5, and halves round away from zero
    // to -5 and -14. The minus sign shows from the first frame, even on the zero.
    EXPECT_EQ(counted, (std::vector<std::string>{"-0°", "-5°", "-9°", "-14°"}));
    const auto arc = drawnLayers(*view).at(0);
    // Both at(0) and std::get throw if the path is empty or starts with something other than an
    // arc, so a wrong shape fails the test here.
    const auto& element = std::get<graphics::Path::Arc>(arc->path().elements().at(0));
    EXPECT_TRUE(element.clockwise);
    EXPECT_DOUBLE_EQ(element.endAngle, pi / 2);
    // 180 is the height of the chart's frame, which makes the radius 67.5.
    EXPECT_DOUBLE_EQ(element.radius, 0.375 * 180);
    EXPECT_DOUBLE_EQ(view->arrowLayer()->animation("rotationAnimation")->to, pi / 2);

    const auto end = textsAfter(*view, 0.85);
    EXPECT_EQ(end, (std::vector<std::string>{"-90°", "-90°", "0", "0", "-1"}));
    EXPECT_FALSE(view->isAnimationRunning());
}

// In floating point the cosine of π/2 is about 6·10⁻¹⁷, not 0. As a value that is not zero is
// never written as "0", the right angle has to be recognised for the count to end on a plain "0"
// and "1".
TEST_F(UnitCircleChartViewTest, NinetyDegreesCountsToOneExactly) {
    const auto view = makeChart(90, pi / 2, 0, Quadrant::first);
    view->startAnimation();
    const auto end = textsAfter(*view, 1);
    EXPECT_EQ(end[3], "0");
    EXPECT_EQ(end[4], "1");
}

TEST_F(UnitCircleChartViewTest, AStartWhileRunningIsIgnoredAndReplayStartsAfresh) {
    const auto view = makeChart(400, 6.98, 1, Quadrant::first);
    ChartTableViewCell cell;
    cell.contentView()->addSubview(view); // the replay button finds its chart through the tree
    view->startAnimation();
    loop().advance(0.5);
    EXPECT_FALSE(view->animateAgainButton()->tap());
    view->startAnimation();
    EXPECT_EQ(drawnLayers(*view).size(), 1U);
    // Together with the first half second this makes 2 seconds, the length of one run. Had the
    // second start begun afresh, the projections would still be missing and the count would not be
    // 4.
    loop().advance(1.5);
    EXPECT_EQ(drawnLayers(*view).size(), 4U);

    EXPECT_TRUE(view->animateAgainButton()->tap());
    EXPECT_TRUE(view->isAnimationRunning());
    EXPECT_EQ(drawnLayers(*view).size(), 1U); // the previous drawing is gone
    EXPECT_EQ(textsAfter(*view, 0)[0], "0°");
    loop().advance(2);
    EXPECT_FALSE(view->isAnimationRunning());
    EXPECT_EQ(view->alphaLabel()->text(), "400°");
}

TEST_F(UnitCircleChartViewTest, CapturingAppliesEveryStepAtOnce) {
    setCapturingSolution(true);
    const auto view = makeChart(400, 6.98, 1, Quadrant::first);
    view->startAnimation();
    // No time is advanced in this test: everything below must hold as soon as startAnimation
    // returns.
    EXPECT_FALSE(view->isAnimationRunning());
    EXPECT_EQ(view->alphaLabel()->text(), "400°");
    EXPECT_EQ(view->gammaLabel()->text(), "40°");
    EXPECT_EQ(view->fullCirclesLabel()->text(), "1");
    EXPECT_EQ(view->pXLabel()->text(), "0.77");
    EXPECT_EQ(view->pYLabel()->text(), "0.64");
    EXPECT_EQ(view->quadrantLabel(1)->alpha(), 1);
    EXPECT_EQ(view->quadrantLabel(2)->alpha(), 0);
    const auto layers = drawnLayers(*view);
    ASSERT_EQ(layers.size(), 4U);
    for (const auto& layer : layers) {
        EXPECT_TRUE(layer->animationKeys().empty());
    }
    // While capturing, the angle is set on the layer itself, so it is read from rotation() and no
    // animation may exist. In the animated run it is the animation's target that carries it.
    EXPECT_NEAR(view->arrowLayer()->rotation(), -(6.98 - 2 * pi), 1e-12);
    EXPECT_FALSE(view->arrowLayer()->animation("rotationAnimation"));
}

// At rest the angle's numeral stands clear of the arrow, its head included, and of the sine line,
// on a phone's card and a pad's; the numerals of the other quadrants stay where they were.
TEST_F(UnitCircleChartViewTest, TheQuadrantNumeralStandsClearOfTheArrow) {
    setCapturingSolution(true);
    for (const double width : {360.0, 700.0}) {
        for (const double alpha :
             {55.0, 45.0, 10.0, 80.0, 100.0, 135.0, 190.0, 260.0, 300.0, 350.0}) {
            // quadrantLabel counts from 1 but the Quadrant values from 0, hence the -1 in the cast
            // below. 100° gives 1 + 1 = 2. The list holds no multiple of 90, which this division
            // would put in the following quadrant.
            const int quadrant = static_cast<int>(alpha / 90) + 1;
            auto view = UnitCircleChartView::make(ui::makeRect(0, 0, width, width / 2));
            view->unitCircleChartData = std::make_shared<UnitCircleChartData>(
                alpha, alpha * pi / 180, alpha, 0, static_cast<Quadrant>(quadrant - 1));
            view->startAnimation();
            const auto label = view->quadrantLabel(quadrant);
            ASSERT_EQ(label->alpha(), 1) << alpha;
            const ui::Rect circle = *view->circleImageView()->frame();
            const double radius = UnitCircleChartView::radiusShare * circle.width();
            const graphics::Point centre{circle.midX(), circle.midY()};
            // The sine is subtracted because y grows downwards in the view.
            const graphics::Point tip{centre.x + radius * std::cos(alpha * pi / 180),
                                      centre.y - radius * std::sin(alpha * pi / 180)};
            const double font = label->font().size;
            // Estimates the numeral's box from its font, since the label's frame may be larger
            // than its ink: 0.65 of the font size per character. Three characters at size 20 would
            // be 39 wide, so half is 19.5.
            const double half = 0.65 * font * static_cast<double>(label->text().size()) / 2;
            const ui::Rect frame = *label->frame();
            // Nearest approach of the segment to the numeral's box, sampled along the segment.
            const auto clearance = [&](graphics::Point from, graphics::Point to) {
                double least = 1e9;
                for (int i = 0; i <= 200; ++i) {
                    const double t = i / 200.0;
                    const double x = from.x + t * (to.x - from.x);
                    const double y = from.y + t * (to.y - from.y);
                    // The distance beyond the box along each axis, 0 where the point lies within
                    // it; a segment that crosses the numeral therefore has a clearance of 0.
                    const double dx = std::max(0.0, std::abs(x - frame.midX()) - half);
                    const double dy = std::max(0.0, std::abs(y - frame.midY()) - font / 2);
                    least = std::min(least, std::hypot(dx, dy));
                }
                return least;
            };
            // The clearance is measured from the arrow's centre line, so the room for its wider
            // head is demanded as a margin: 4% of the circle's width, but at least 4 points.
            const double head = std::max(circle.width() * 0.04, 4.0);
            EXPECT_GE(clearance(centre, tip), head) << width << " " << alpha;
            // This segment runs straight up or down from the horizontal axis to the arrow's tip,
            // which is the sine line.
            EXPECT_GE(clearance({tip.x, centre.y}, tip), 2.5) << width << " " << alpha;
        }
    }
}

// The sine and cosine lines are marks: 3:1 on the card, light or dark.
TEST_F(UnitCircleChartViewTest, ProjectionLinesStandOutInBothAppearances) {
    setCapturingSolution(true);
    const auto view = makeChart(55, 55 * pi / 180, 0, Quadrant::first);
    view->startAnimation();
    const auto layers = drawnLayers(*view);
    ASSERT_EQ(layers.size(), 3U); // the arc, the cosine, the sine
    for (const auto& background : {ui::Color::white(), ui::Color::black()}) {
        // Starts at 1 to leave out the arc, which is not held to this contrast.
        for (std::size_t i = 1; i < layers.size(); ++i) {
            ASSERT_TRUE(layers[i]->strokeColor());
            EXPECT_GE(ColorManager::contrastRatio(*layers[i]->strokeColor(), background), 3) << i;
        }
    }
}

// Degrees by the rule: half away from zero on the value as written, never a "0" for a value
// that is not 0.
TEST_F(UnitCircleChartViewTest, DegreesFollowTheRoundingRule) {
    setCapturingSolution(true);
    struct Case {
        double alpha;
        const char* text;
    };
    // 2.4999999999999996 must read as 3°, although std::round would make it 2, so rounding the raw
    // double is not enough. Very small and very large angles switch to powers of ten.
    const Case cases[] = {{55, "55°"},
                          {55.5, "56°"},
                          {-55.5, "-56°"},
                          {0.0000001, "1·10⁻⁷°"},
                          {2.4999999999999996, "3°"},
                          {1e20, "1·10²⁰°"}};
    for (const auto& c : cases) {
        const auto view = makeChart(c.alpha, c.alpha * pi / 180, 0, Quadrant::first);
        view->startAnimation();
        EXPECT_EQ(view->alphaLabel()->text(), c.text) << c.alpha;
    }
}

TEST_F(UnitCircleChartViewTest, HugeTurnCountsAreBounded) {
    const double turns = 1e9;
    for (const bool capturing : {false, true}) {
        setCapturingSolution(capturing);
        const auto view = makeChart(turns * 360, turns * 2 * pi, 1000000000, Quadrant::first);
        view->startAnimation();
        // One second per animated turn, so this is just long enough for the capped number of
        // turns. The cap limits arcs and time but not the label, which still shows the real count.
        loop().advance(static_cast<double>(UnitCircleChartView::maximumAnimatedTurns));
        EXPECT_FALSE(view->isAnimationRunning()) << capturing;
        EXPECT_EQ(view->fullCirclesLabel()->text(), "1000000000");
        EXPECT_EQ(drawnLayers(*view).size(),
                  static_cast<std::size_t>(UnitCircleChartView::maximumAnimatedTurns) + 2);
    }
    setCapturingSolution(false);
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int. Its
    // magnitude does not fit either, so code that negates the turn count as an int would overflow.
    // What is checked is that the run still ends within 20 seconds.
    const auto extreme = makeChart(-1e300, -1e298, -2147483647 - 1, Quadrant::third);
    extreme->startAnimation();
    loop().advance(20);
    EXPECT_FALSE(extreme->isAnimationRunning());
}

TEST_F(UnitCircleChartViewTest, IncompleteDataDoesNotStart) {
    const auto view = UnitCircleChartView::make(ui::makeRect(0, 0, 360, 180));
    view->startAnimation();
    EXPECT_FALSE(view->isAnimationRunning());
    // The first start had no data at all; this one has a data object with none of its values
    // given.
    view->unitCircleChartData = std::make_shared<UnitCircleChartData>();
    view->startAnimation();
    EXPECT_FALSE(view->isAnimationRunning());
}

TEST_F(UnitCircleChartViewTest, RefreshStartsOnlyUnitCircleRows) {
    auto screen = std::make_shared<ui::View>();
    screen->setFrame(ui::makeRect(0, 0, 400, 800));
    auto cell = std::make_shared<ChartTableViewCell>();
    cell->configure({std::make_shared<UnitCircleChartData>(90, pi / 2, 90, 0, Quadrant::first)},
                    *screen);
    const auto view =
        std::dynamic_pointer_cast<UnitCircleChartView>(cell->contentView()->subviews().at(0));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->frame(), ui::makeRect(20, 10, 360, 180));
    EXPECT_FALSE(view->isAnimationRunning()); // the factory does not start it
    ChartManager::refreshChart(*cell);
    EXPECT_TRUE(view->isAnimationRunning());
    loop().advance(0.5);
    ChartManager::refreshChart(*cell); // running: nothing changes
    // Half of 90° after half a second: a refresh that restarted the chart would have put the label
    // back to 0°.
    EXPECT_EQ(view->alphaLabel()->text(), "45°");

    auto line = std::make_shared<LineChartData>();
    line->startPoint = {0, 0};
    line->endPoint = {1, 1};
    line->axisLimit = 10;
    cell->configure({line}, *screen);
    ChartManager::refreshChart(*cell); // nothing to start
    // A single subview also shows that configuring the cell again replaced the unit circle chart
    // and did not add the line chart beside it.
    EXPECT_EQ(cell->contentView()->subviews().size(), 1U);
}

} // namespace
} // namespace quarvel
