/*
 * Drives layer animations and image requests on a virtual clock and checks when their callbacks
 * run. Nothing happens between calls to the loop: advance moves the time and runs what falls due,
 * while runUntilIdle runs what is already waiting. Animations report into a shared log, so one
 * comparison checks order and count together. The tests keep apart a layer's model value, which
 * animations leave alone, and its presentation value, which follows the clock.
 */
#include "platform/graphics/ImageRendering.h"
#include "platform/graphics/ShapeLayer.h"
#include "tests/platform/VirtualClockFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>

namespace quarvel::graphics {
namespace {

using ::testing::ElementsAre;

class LayerAnimation : public testsupport::VirtualClockFixture {
protected:
    std::vector<std::string> log;

    // The callback keeps its own copy of the name but only a pointer to the fixture, so it must
    // not run after the test object is gone. The suffix tells an animation that reached its end
    // from one that was replaced or removed.
    std::function<void(bool)> record(std::string name) {
        return [this, name](bool finished) { log.push_back(name + (finished ? ":done" : ":cut")); };
    }
    // No timing function is set, and the default is linear: after 0.49 s of a 1 s animation the
    // value is 0.49.
    BasicAnimation strokeEnd(double duration, std::string name) {
        BasicAnimation animation;
        animation.property = AnimatedProperty::strokeEnd;
        animation.fromValue = 0;
        animation.toValue = 1;
        animation.duration = duration;
        animation.completion = record(std::move(name));
        return animation;
    }
};

TEST_F(LayerAnimation, CompletionsFireAtTheirDurationsInOrder) {
    const auto arc = ShapeLayer::make();
    const auto line = ShapeLayer::make();
    arc->addAnimation(strokeEnd(1.0, "arc"), "animateCircle");
    line->addAnimation(strokeEnd(0.5, "line"), "strokeEnd");
    line->addAnimation(strokeEnd(1.0, "line-opacity"), "other");

    loop().advance(0.49);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(arc->presentationValue(AnimatedProperty::strokeEnd), 0.49, 1e-12);
    // This brings the clock to 0.5, exactly the due time of the shorter animation; work due at the
    // new time is included in the step.
    loop().advance(0.01);
    EXPECT_THAT(log, ElementsAre("line:done"));
    loop().advance(0.5);
    // Equal due times complete in the order the animations were added.
    EXPECT_THAT(log, ElementsAre("line:done", "arc:done", "line-opacity:done"));
    EXPECT_TRUE(arc->animationKeys().empty());                         // removed on completion
    EXPECT_EQ(arc->presentationValue(AnimatedProperty::strokeEnd), 1); // the model value
}

TEST_F(LayerAnimation, ReplacingByKeyCutsTheOldAnimation) {
    const auto layer = ShapeLayer::make();
    layer->addAnimation(strokeEnd(1.0, "first"), "strokeEnd");
    loop().advance(0.5);
    // The new animation starts at 0.5 and is due at 1.5, while the replaced one would have ended
    // at 1.0. Each must report once, so the steps below stop at 1.0 and at 1.5 separately.
    layer->addAnimation(strokeEnd(1.0, "second"), "strokeEnd");
    loop().runUntilIdle();
    EXPECT_THAT(log, ElementsAre("first:cut"));
    loop().advance(0.5); // the first one's end passes without a second report
    EXPECT_THAT(log, ElementsAre("first:cut"));
    loop().advance(0.5);
    EXPECT_THAT(log, ElementsAre("first:cut", "second:done"));

    layer->addAnimation(strokeEnd(1.0, "third"), "strokeEnd");
    layer->removeAnimation("strokeEnd");
    // An unknown key is ignored and reports nothing.
    layer->removeAnimation("missing");
    loop().advance(2);
    EXPECT_THAT(log, ElementsAre("first:cut", "second:done", "third:cut"));
}

// No fromValue is given, so each turn starts from the layer's model rotation, which stays 0
// throughout. Together, removedOnCompletion = false and fillForwards = true keep the final value
// on show after the end.
TEST_F(LayerAnimation, KeptRotationShowsItsEndAndTheNextTurnStartsFromTheModel) {
    const auto arrow = Layer::make();
    BasicAnimation turn;
    turn.property = AnimatedProperty::rotation;
    turn.toValue = -2 * std::numbers::pi;
    turn.duration = 1;
    turn.removedOnCompletion = false;
    turn.fillForwards = true;
    // The completion adds the next turn under the same key, as a chained sequence does.
    turn.completion = [&](bool finished) {
        log.push_back(finished ? "turn0:done" : "turn0:cut");
        BasicAnimation next;
        next.property = AnimatedProperty::rotation;
        next.toValue = -0.7;
        next.duration = 1;
        next.removedOnCompletion = false;
        next.fillForwards = true;
        next.completion = record("turn1");
        arrow->addAnimation(next, "rotationAnimation");
    };
    arrow->addAnimation(turn, "rotationAnimation");
    loop().advance(1);
    EXPECT_THAT(log, ElementsAre("turn0:done"));
    const auto second = arrow->animation("rotationAnimation");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->from, 0); // the model value, not the previous turn's end
    EXPECT_EQ(second->beginTime, 1);
    loop().advance(1);
    EXPECT_THAT(log, ElementsAre("turn0:done", "turn1:done"));
    EXPECT_EQ(arrow->presentationValue(AnimatedProperty::rotation), -0.7);
    EXPECT_EQ(arrow->rotation(), 0);
}

TEST_F(LayerAnimation, EaseInEaseOutIsSymmetricAndFlatAtTheEnds) {
    EXPECT_NEAR(timingProgress(TimingFunction::easeInEaseOut, 0.5), 0.5, 1e-9);
    EXPECT_LT(timingProgress(TimingFunction::easeInEaseOut, 0.1), 0.1);
    // Symmetry means that the progress at t and at 1 - t add up to 1, checked here with 0.2 and
    // 0.8. An input beyond the end, such as 2 below, is held at 1.
    EXPECT_NEAR(timingProgress(TimingFunction::easeInEaseOut, 0.2) +
                    timingProgress(TimingFunction::easeInEaseOut, 0.8),
                1, 1e-9);
    EXPECT_EQ(timingProgress(TimingFunction::easeInEaseOut, 2), 1);
}

TEST_F(LayerAnimation, DestroyedLayerDropsItsCompletions) {
    auto layer = ShapeLayer::make();
    layer->addAnimation(strokeEnd(1.0, "gone"), "strokeEnd");
    // This drops the only owner. The pending completion is discarded altogether, without even a
    // report that it was cut.
    layer.reset();
    loop().advance(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(LayerAnimation, ZeroOrBadDurationCompletesOnTheNextTurn) {
    const auto layer = ShapeLayer::make();
    // Both animations are added without a key and both complete, so they do not replace each
    // other. A NaN or negative duration counts as already over, but the callback still waits for
    // the loop and does not run inside addAnimation.
    layer->addAnimation(strokeEnd(std::numeric_limits<double>::quiet_NaN(), "nan"));
    layer->addAnimation(strokeEnd(-1, "negative"));
    EXPECT_TRUE(log.empty());
    loop().runUntilIdle();
    EXPECT_THAT(log, ElementsAre("nan:done", "negative:done"));
}

TEST_F(LayerAnimation, SublayersByNameAndNoCycles) {
    const auto root = Layer::make();
    const auto child = Layer::make();
    EXPECT_TRUE(root->addSublayer(child));
    // The child already sits below the root, so accepting this would close a loop that no walk
    // over the tree could finish.
    EXPECT_FALSE(child->addSublayer(root));
    EXPECT_FALSE(root->addSublayer(root));
    EXPECT_FALSE(root->addSublayer(nullptr));
    for (int i = 0; i < 3; ++i) {
        const auto drawn = ShapeLayer::make();
        drawn->setName("animation");
        root->addSublayer(drawn);
    }
    EXPECT_EQ(root->removeSublayers("animation"), 3u);
    ASSERT_EQ(root->sublayers().size(), 1u);
    EXPECT_EQ(root->sublayers()[0], child);
}

TEST_F(LayerAnimation, RenderShowsTheAnimatedStrokeAndJsonCarriesTheAnimation) {
    const auto host = Layer::make();
    host->setFrame(Rect::make(0, 0, 100, 100));
    const auto arc = ShapeLayer::make();
    arc->setFrame(Rect::make(0, 0, 100, 100));
    arc->setPath(Path::arc({50, 50}, 37.5, 0, -std::numbers::pi, false));
    arc->setFillColor(std::nullopt);
    arc->setStrokeColor(Color::hsb(0, 0.7, 1));
    arc->setLineWidth(5);
    host->addSublayer(arc);
    BasicAnimation draw;
    draw.property = AnimatedProperty::strokeEnd;
    draw.fromValue = 0;
    draw.toValue = 1;
    draw.duration = 1;
    arc->addAnimation(draw, "animateCircle");
    loop().advance(0.25);

    const std::string svg = host->renderedDisplayList().svg();
    // The clock stands at a quarter of the duration. pathLength="1" makes dash lengths fractions
    // of the path, so "0.25 2" shows the first quarter, and the gap of 2 is longer than what
    // remains, which keeps the dash from repeating.
    EXPECT_NE(svg.find("d=\"M 87.5 50 A 37.5 37.5 0 0 0 12.5 50\" fill=\"none\" "
                       "stroke=\"#FF4D4D\" stroke-width=\"5\" pathLength=\"1\" "
                       "stroke-dasharray=\"0.25 2\""),
              std::string::npos)
        << svg;

    const auto json = host->json();
    const auto& animation = json["sublayers"][0]["animations"][0];
    EXPECT_EQ(json["sublayers"][0]["kind"], "shape");
    EXPECT_EQ(animation["keyPath"], "strokeEnd");
    EXPECT_EQ(animation["elapsed"], 0.25);
    EXPECT_EQ(animation["duration"], 1.0);
}

TEST_F(LayerAnimation, ImageRequestWithoutHandlerFailsOnTheNextTurn) {
    ImageRendering::shared().setHandler(nullptr);
    // The outer optional tells whether the callback ran, the inner one whether it brought an
    // image. A failed request therefore ends as a set outer value holding an empty inner one.
    std::optional<std::optional<Image>> result;
    ImageRendering::shared().request({"view-1", Rect::make(0, 0, 10, 10), 2, false, {}},
                                     [&](std::optional<Image> image) { result = image; });
    EXPECT_FALSE(result);
    loop().runUntilIdle();
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);

    ImageRendering::shared().setHandler([](const ImageRequest& request, ImageCompletion done) {
        // The request arrives by reference and may be gone when the timer fires, so the delayed
        // callback captures copies.
        platform::RunLoop::main().asyncAfter(0.1, [request, done] {
            done(Image{request.rect.size, request.scale, "image/png", {1}, {}});
        });
    });
    result.reset();
    ImageRendering::shared().request({"view-1", Rect::make(0, 0, 10, 20), 2, false, {}},
                                     [&](std::optional<Image> image) { result = image; });
    loop().advance(0.1);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->size, (Size{10, 20}));
    // The rendering object is shared by the whole process; a handler left in place would reach
    // later tests.
    ImageRendering::shared().setHandler(nullptr);
}

} // namespace
} // namespace quarvel::graphics
