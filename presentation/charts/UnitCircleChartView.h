#pragma once

#include "platform/graphics/Layer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawingView.h"
#include "platform/ui/Label.h"
#include "presentation/charts/ChartData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// An angle shown on the unit circle as an animation: per full turn a coloured arc while the
// arrow turns once, then the remaining arc; the labels count the angle, the angle within the
// turn, the full turns and cosine and sine along. At the end the quadrant lights up and the
// projections are drawn. While the solution is captured every step takes its end state at once.
class UnitCircleChartView : public ui::View {
public:
    // Turns animated one by one; the full turns beyond them are passed over at once, so a huge
    // angle still ends within seconds.
    static constexpr long long maximumAnimatedTurns = 10;
    static constexpr double turnDuration = 1.0;
    static constexpr double hideQuadrantsDuration = 0.5;
    static constexpr double showQuadrantDuration = 1.0;
    // Radius of the drawn circle as a share of the circle view's width.
    static constexpr double radiusShare = 0.375;

    static std::shared_ptr<UnitCircleChartView> make(const ui::Rect& frame);
    explicit UnitCircleChartView(const ui::Rect& frame);
    ~UnitCircleChartView() override;

    std::shared_ptr<UnitCircleChartData> unitCircleChartData;
    bool isAnimationRunning() const { return animationRunning_; }

    // Starts the animation unless one is running (or the angle is not fully known).
    void startAnimation();
    // The replay button's action: starts the animation of the chart that holds the button.
    static void tappedAnimateAgain(ui::View& button);

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::DrawingView>& circleImageView() const { return circleImageView_; }
    const std::shared_ptr<ui::DrawingView>& animationView() const { return animationView_; }
    // The layer holding the drawn arcs and projections (each named "animation").
    const std::shared_ptr<graphics::Layer>& animationLayer() const { return animationLayer_; }
    const std::shared_ptr<graphics::ShapeLayer>& arrowLayer() const { return arrowLayer_; }
    // Quadrant labels I to IV (1 ≤ number ≤ 4).
    const std::shared_ptr<ui::Label>& quadrantLabel(int number) const;
    const std::shared_ptr<ui::Label>& alphaLabel() const { return alphaLabel_; }
    const std::shared_ptr<ui::Label>& gammaLabel() const { return gammaLabel_; }
    const std::shared_ptr<ui::Label>& fullCirclesLabel() const { return fullCirclesLabel_; }
    const std::shared_ptr<ui::Label>& pXLabel() const { return pXLabel_; }
    const std::shared_ptr<ui::Label>& pYLabel() const { return pYLabel_; }
    const std::vector<std::shared_ptr<ui::Label>>& allLabels() const { return allLabels_; }
    const std::shared_ptr<ui::FlatButton>& animateAgainButton() const {
        return animateAgainButton_;
    }

    // The text of a count-up step: the degrees, the cosine or sine of an angle in degrees
    // (exact at multiples of 90°, two decimals, always with a fraction).
    static std::string degreesText(double degrees, bool negative);
    static std::string projectionText(double degrees, bool isSine);

protected:
    void layoutSubviews() override;

private:
    void setUp();
    void placeSubviews();
    void placeQuadrantLabels();
    // Runs turns until one waits for its animation (or the sequence ends).
    void animateTurns(long long turn);
    // Plays one turn; returns the next turn when it is to follow at once (capturing).
    std::optional<long long> animateTurn(long long turn);
    long long nextTurn(long long turn) const;
    long long turnCount() const;
    void finishAnimation();
    void drawTurnArc(long long turn, double angle, double duration);
    void drawProjections();
    void addStrokeLayer(graphics::Path path, const ui::Color& color, double duration);
    void countUpDegrees(const std::shared_ptr<ui::Label>& label, double duration, double from,
                        double to);
    void countUpProjection(const std::shared_ptr<ui::Label>& label, bool isSine, double duration,
                           double to);
    // Returns true when the next turn is to follow at once.
    bool rotateArrow(long long turnCount, long long turn, double angle, double duration);
    // Changes the label's alpha step by step over the duration (at once while capturing).
    void fadeLabel(const std::shared_ptr<ui::Label>& label, double to, double duration);
    void showQuadrant();
    void hideQuadrants();
    void scheduleLabelText(const std::shared_ptr<ui::Label>& label, double delay, std::string text);

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::DrawingView> circleImageView_;
    std::shared_ptr<ui::DrawingView> animationView_;
    std::shared_ptr<graphics::Layer> rootLayer_;
    std::shared_ptr<graphics::Layer> animationLayer_;
    std::shared_ptr<graphics::ShapeLayer> arrowLayer_;
    std::shared_ptr<ui::Label> quadrantLabels_[4];
    std::shared_ptr<ui::Label> alphaLabel_;
    std::shared_ptr<ui::Label> gammaLabel_;
    std::shared_ptr<ui::Label> fullCirclesLabel_;
    std::shared_ptr<ui::Label> pXLabel_;
    std::shared_ptr<ui::Label> pYLabel_;
    std::vector<std::shared_ptr<ui::Label>> captionLabels_;
    std::vector<std::shared_ptr<ui::Label>> allLabels_;
    std::shared_ptr<ui::FlatButton> animateAgainButton_;
    bool animationRunning_ = false;
    // Counts the starts, so a step scheduled by an earlier run never touches a later one.
    std::uint64_t generation_ = 0;
};

} // namespace quarvel
