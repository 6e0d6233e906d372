/*
 * Draws the unit circle with an arrow that turns to an angle while labels count up degrees, full
 * circles, cosine and sine. A run goes from startAnimation through animateTurns to one animateTurn
 * per shown turn, which starts the counters, the arc and the arrow's rotation; the rotation's
 * completion starts the next turn, and finishAnimation ends the run with the quadrant's numeral
 * and the projection lines. While a solution is captured, the same path sets end states at once,
 * without timers. Delayed work carries the generation of its run and is dropped once a newer run
 * has begun.
 */
#include "presentation/charts/UnitCircleChartView.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "presentation/charts/ChartNumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quarvel {
namespace {

constexpr double pi = std::numbers::pi;
constexpr int countUpSteps = 20;
// Steps of a label fade, shown one snapshot each.
constexpr int fadeSteps = 10;
constexpr double phoneFontSize = 17;
constexpr double padFontSize = 38;
constexpr const char* animationLayerName = "animation";
constexpr int projectionPlaces = 2;

// Exact, without a tolerance: 180.1 is no multiple of 180. Negative multiples count too, since
// fmod(-360, 180) is -0.0, which compares equal to 0. NaN and infinity are no multiples of
// anything.
bool isMultiple(double value, double of) {
    return std::isfinite(value) && std::fmod(value, of) == 0;
}

// Whole degrees, by the rule every number of the solution follows.
std::string roundedText(double value) {
    return chartNumber(value, 0);
}

// The cosine's blue stands 3:1 on the card in both appearances (pure blue is 2.4:1 on black).
const ui::Color& cosineColor() {
    static const ui::Color color = ui::Color::rgba(0x2f / 255.0, 0x6f / 255.0, 1);
    return color;
}

// The distance between a segment and a box; 0 where they meet.
double distanceToSegment(graphics::Point p, graphics::Point a, graphics::Point b) {
    // Projects p onto the line through a and b and clamps the foot to the segment; `length` is the
    // squared length. For a = (0, 0) and b = (10, 0), p = (3, 4) gives t = 0.3 and distance 4,
    // while p = (13, 4) gives t = 1.3, clamped to 1, and distance 5. A segment of no length counts
    // as the point a.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t =
        length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Each segment must have the other's ends strictly on opposite sides. Segments that merely touch
// or lie on one line give a product of 0 and do not count; boxDistance still gets 0 for them from
// its point distances.
bool crosses(graphics::Point a, graphics::Point b, graphics::Point c, graphics::Point d) {
    const auto side = [](graphics::Point p, graphics::Point q, graphics::Point r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// The distance from the segment a–b to the box, 0 where they meet. Two segments that do not cross
// are nearest at an end of one of them, so the ends against each side and the corners against the
// segment are enough. Each side adds just its first corner, as its second is the first of the next
// side.
double boxDistance(const ui::Rect& box, graphics::Point a, graphics::Point b) {
    const graphics::Point corners[] = {{box.minX(), box.minY()},
                                       {box.maxX(), box.minY()},
                                       {box.maxX(), box.maxY()},
                                       {box.minX(), box.maxY()}};
    const auto inside = [&](graphics::Point p) {
        return p.x >= box.minX() && p.x <= box.maxX() && p.y >= box.minY() && p.y <= box.maxY();
    };
    // A segment lying wholly within the box crosses no side, so the loop below would report a
    // positive distance for it.
    if (inside(a) || inside(b)) {
        return 0;
    }
    double distance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        const graphics::Point from = corners[i];
        const graphics::Point to = corners[(i + 1) % 4];
        if (crosses(a, b, from, to)) {
            return 0;
        }
        distance = std::min({distance, distanceToSegment(from, a, b),
                             distanceToSegment(a, from, to), distanceToSegment(b, from, to)});
    }
    return distance;
}

std::shared_ptr<ui::Label> makeLabel(std::string text) {
    auto label = std::make_shared<ui::Label>();
    label->setText(std::move(text));
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

// The arrow at 0°, from the centre to the circle's rightmost point; its direction comes from the
// layer's rotation alone. The shaft stops inside the head, halfway along it, so that its wide
// stroke does not blunt the tip. For a side of 200 the head's half-height is 8 and its length 16;
// below a side of 100 the half-height stays at 4.
graphics::Path arrowPath(double side) {
    const double centre = side / 2;
    const double tip = centre + UnitCircleChartView::radiusShare * side;
    const double head = std::max(side * 0.04, 4.0);
    graphics::Path path;
    path.moveTo({centre, centre});
    path.lineTo({tip - head, centre});
    path.moveTo({tip, centre});
    path.lineTo({tip - 2 * head, centre - head});
    path.lineTo({tip - 2 * head, centre + head});
    path.close();
    return path;
}

// Measures the axes from 0 rather than from the rect's edges, so it expects a rect whose origin is
// (0, 0).
void drawCircle(graphics::DrawingContext& context, const graphics::Rect& rect) {
    const double side = rect.width();
    const graphics::Point centre = rect.center();
    context.setStrokeColor(inactiveTitleColor());
    context.setLineWidth(1);
    context.beginPath();
    context.move({side * 0.05, centre.y});
    context.addLine({side * 0.95, centre.y});
    context.move({centre.x, rect.height() * 0.05});
    context.addLine({centre.x, rect.height() * 0.95});
    context.strokePath();
    context.setStrokeColor(primaryTextColor());
    context.setLineWidth(2);
    const double radius = UnitCircleChartView::radiusShare * side;
    context.strokeEllipse(
        graphics::Rect::make(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
}

} // namespace

// Creates the view in shared ownership before setting it up. The counters, fades and rotations
// call shared_from_this, which needs a shared_ptr to own the view already.
std::shared_ptr<UnitCircleChartView> UnitCircleChartView::make(const ui::Rect& frame) {
    auto view = std::make_shared<UnitCircleChartView>(frame);
    view->setUp();
    return view;
}

// Creates the parts with the texts of an angle of 0°: no degrees, no full circles, cosine 1 and
// sine 0. They are put together in setUp, not here.
UnitCircleChartView::UnitCircleChartView(const ui::Rect& frame)
    : contentView_(std::make_shared<ui::View>()),
      circleImageView_(std::make_shared<ui::DrawingView>()),
      animationView_(std::make_shared<ui::DrawingView>()), rootLayer_(graphics::Layer::make()),
      animationLayer_(graphics::Layer::make()), arrowLayer_(graphics::ShapeLayer::make()),
      alphaLabel_(makeLabel("0°")), gammaLabel_(makeLabel("0°")), fullCirclesLabel_(makeLabel("0")),
      pXLabel_(makeLabel("1.0")), pYLabel_(makeLabel("0.0")),
      animateAgainButton_(std::make_shared<ui::FlatButton>()) {
    setFrame(frame);
    const char* numerals[] = {"I", "II", "III", "IV"};
    for (int i = 0; i < 4; ++i) {
        quadrantLabels_[i] = makeLabel(numerals[i]);
        quadrantLabels_[i]->setTextAlignment(ui::TextAlignment::Center);
    }
    // The order must match `values` in placeSubviews, which pairs captions and values by index. A
    // caption added here needs an entry there as well, or the loop reads past that array.
    for (const char* caption : {"α =", "γ =", "∑ =", "cos =", "sin ="}) {
        captionLabels_.push_back(makeLabel(caption));
    }
}

UnitCircleChartView::~UnitCircleChartView() = default;

void UnitCircleChartView::setUp() {
    contentView_->setFrame(bounds());
    ColorManager::applyCardShadow(contentView_->layer());
    contentView_->setBackgroundColor(primaryBackgroundColor());
    addSubview(contentView_);

    circleImageView_->setDrawHandler(drawCircle);
    animationView_->setLayerTree(rootLayer_);
    rootLayer_->addSublayer(animationLayer_);
    // The arrow stands beside the animation layer, not in it, so clearing the arcs and lines of an
    // earlier run leaves it in place.
    rootLayer_->addSublayer(arrowLayer_);
    arrowLayer_->setStrokeColor(primaryTextColor());
    arrowLayer_->setFillColor(primaryTextColor());
    arrowLayer_->setLineWidth(3);
    contentView_->addSubview(circleImageView_);
    contentView_->addSubview(animationView_);

    // Gathers every label for one font size. The layout methods later read the size back from the
    // first entry, so all labels must keep the same font.
    allLabels_.assign(std::begin(quadrantLabels_), std::end(quadrantLabels_));
    allLabels_.insert(allLabels_.end(), captionLabels_.begin(), captionLabels_.end());
    for (const auto& label : {alphaLabel_, gammaLabel_, fullCirclesLabel_, pXLabel_, pYLabel_}) {
        allLabels_.push_back(label);
    }
    const double fontSize =
        ui::Screen::main().traitCollection().isPad() ? padFontSize : phoneFontSize;
    for (const auto& label : allLabels_) {
        label->setFont(ui::Font::systemFont(fontSize));
        contentView_->addSubview(label);
    }

    animateAgainButton_->setTitle("↻");
    animateAgainButton_->setAccessibilityIdentifier("animateAgainButton");
    animateAgainButton_->setBackgroundColor(palette::c4());
    animateAgainButton_->setTitleColor(palette::textColor());
    auto& shadow = animateAgainButton_->layer().style;
    shadow.shadowColor = shadowLabelColor();
    shadow.shadowOpacity = 0.2;
    shadow.shadowOffset = {0, 1};
    shadow.shadowRadius = 1;
    shadow.cornerRadius = 6;
    // The handler captures nothing and finds the chart through the button's superviews, so the
    // button holds no reference back to the view that owns it.
    animateAgainButton_->addAction(ui::ControlEvent::TouchUpInside,
                                   [](ui::Control& button) { tappedAnimateAgain(button); });
    contentView_->addSubview(animateAgainButton_);
    // Comes last, since the layout depends on the fonts set above.
    placeSubviews();
}

void UnitCircleChartView::layoutSubviews() {
    placeSubviews();
}

// The circle fills the left square; the value rows stand to its right, the replay button in
// the bottom right corner.
void UnitCircleChartView::placeSubviews() {
    const ui::Rect area = bounds();
    contentView_->setFrame(area);
    const double width = area.width();
    const double height = area.height();
    // The circle's square takes the full height unless half the width is less. A card of 600 by
    // 240 gives a side of 240; with the phone font the button is 32 wide, the rows start at x =
    // 248, and each is (240 - 32 - 8) / 5 = 40 high. The lower limits of 0 keep sizes from turning
    // negative on a tiny card.
    const double side = std::max(0.0, std::min(height, width / 2));
    const ui::Rect circle = ui::makeRect(0, (height - side) / 2, side, side);
    circleImageView_->setFrame(circle);
    animationView_->setFrame(circle);
    rootLayer_->setFrame({{0, 0}, circle.size});
    animationLayer_->setFrame({{0, 0}, circle.size});
    arrowLayer_->setFrame({{0, 0}, circle.size});
    // The path is built from the side's length, so it has to be made anew whenever the circle
    // changes size.
    arrowLayer_->setPath(arrowPath(side));

    const double fontSize = allLabels_.empty() ? phoneFontSize : allLabels_.front()->font().size;
    const double labelHeight = fontSize * 1.4;
    placeQuadrantLabels();

    const double buttonSide = std::max(labelHeight, 32.0);
    animateAgainButton_->setFrame(
        ui::makeRect(width - buttonSide - 8, height - buttonSide - 8, buttonSide, buttonSide));
    const double left = side + 8;
    const double rowsWidth = std::max(0.0, width - left - 8);
    const double rowHeight = std::max(0.0, (height - buttonSide - 8) / 5);
    const std::shared_ptr<ui::Label> values[] = {alphaLabel_, gammaLabel_, fullCirclesLabel_,
                                                 pXLabel_, pYLabel_};
    for (std::size_t i = 0; i < captionLabels_.size(); ++i) {
        const double top = 4 + rowHeight * static_cast<double>(i);
        captionLabels_[i]->setFrame(ui::makeRect(left, top, rowsWidth * 0.4, rowHeight));
        values[i]->setFrame(ui::makeRect(left + rowsWidth * 0.4, top, rowsWidth * 0.6, rowHeight));
    }
}

// Each numeral stands in its quadrant where it keeps farthest from the arrow and the sine and
// cosine lines it shows at rest (and from the axes), preferring the quadrant's middle.
void UnitCircleChartView::placeQuadrantLabels() {
    const ui::Rect circle = circleImageView_->frame().value_or(ui::Rect{});
    const double side = circle.width();
    const double fontSize = allLabels_.empty() ? phoneFontSize : allLabels_.front()->font().size;
    const double labelHeight = fontSize * 1.4;
    const double quadrantWidth = fontSize * 2.5;
    const graphics::Point centre{circle.midX(), circle.midY()};
    const double radius = radiusShare * side;
    struct Mark {
        graphics::Point from;
        graphics::Point to;
        double halfWidth;
    };
    // Obstacles as centre lines with half their stroke width: first the two axes, then, given a
    // finite angle, the arrow and the sine line. The cosine line needs no entry of its own because
    // it runs along the horizontal axis.
    std::vector<Mark> marks = {{{centre.x - radius, centre.y}, {centre.x + radius, centre.y}, 0.5},
                               {{centre.x, centre.y - radius}, {centre.x, centre.y + radius}, 0.5}};
    if (unitCircleChartData && unitCircleChartData->b && std::isfinite(*unitCircleChartData->b)) {
        const double radians = *unitCircleChartData->b;
        const graphics::Point tip{centre.x + radius * std::cos(radians),
                                  centre.y - radius * std::sin(radians)};
        // The arrow as wide as its head; the sine and cosine lines are 5 wide.
        marks.push_back({centre, tip, std::max(side * 0.04, 4.0)});
        marks.push_back({{tip.x, centre.y}, tip, 2.5});
    }
    constexpr double degree = pi / 180;
    // Degrees within a quadrant, in order of preference: a later candidate wins only if it is
    // clearer, so 45° is kept on a tie.
    constexpr double offsets[] = {45, 30, 60, 20, 70};
    for (int i = 0; i < 4; ++i) {
        // The numeral's own width, not the label's: "I" is narrow, "III" is not.
        const auto letters = static_cast<double>(quadrantLabels_[i]->text().size());
        // An estimated width, used for the clearance alone; the label's frame keeps the full
        // quadrantWidth and centres its text. At font size 17, "I" is taken as about 11 wide and
        // "III" as about 33.
        const double textWidth = std::min(quadrantWidth, 0.65 * fontSize * letters);
        double best = -1;
        ui::Rect chosen;
        for (const double distance : {0.754, 0.55}) {
            for (const double offset : offsets) {
                // Quadrants run counter-clockwise from the upper right: for i = 2 and an offset of
                // 30 the angle is 210°, which lies lower left, as y grows downwards in the view.
                const double angle = (90.0 * i + offset) * degree;
                const graphics::Point at{centre.x + distance * radius * std::cos(angle),
                                         centre.y - distance * radius * std::sin(angle)};
                const ui::Rect numeral =
                    ui::makeRect(at.x - textWidth / 2, at.y - fontSize / 2, textWidth, fontSize);
                double clearance = std::numeric_limits<double>::infinity();
                for (const auto& mark : marks) {
                    clearance = std::min(clearance,
                                         boxDistance(numeral, mark.from, mark.to) - mark.halfWidth);
                }
                // Well clear is clear enough: the middle of the quadrant reads best.
                clearance = std::min(clearance, 0.4 * fontSize);
                // The small margin keeps rounding noise from replacing an earlier, preferred
                // place. With the clearance capped at 0.4 font sizes (6.8 at size 17), the first
                // place to reach the cap cannot be beaten.
                if (clearance > best + 1e-9) {
                    best = clearance;
                    chosen = ui::makeRect(at.x - quadrantWidth / 2, at.y - labelHeight / 2,
                                          quadrantWidth, labelHeight);
                }
            }
        }
        quadrantLabels_[i]->setFrame(chosen);
    }
}

const std::shared_ptr<ui::Label>& UnitCircleChartView::quadrantLabel(int number) const {
    return quadrantLabels_[std::clamp(number, 1, 4) - 1];
}

// Relies on the button being a direct child of the content view, and that of the chart. With
// another nesting the cast gives null and a tap does nothing.
void UnitCircleChartView::tappedAnimateAgain(ui::View& button) {
    const auto content = button.superview();
    const auto chart = content ? content->superview() : nullptr;
    if (auto* unitCircle = dynamic_cast<UnitCircleChartView*>(chart.get())) {
        unitCircle->startAnimation();
    }
}

// The number of full turns whatever their direction; animateTurn takes the direction from the sign
// of the angle. Widening before abs leaves room for the positive counterpart of a narrower type's
// lowest value.
long long UnitCircleChartView::turnCount() const {
    return std::abs(static_cast<long long>(unitCircleChartData->fullCircles.value_or(0)));
}

// Turns below maximumAnimatedTurns follow one by one, then the run jumps to the last, partial
// turn, whose index equals the count. If the limit were 5, a count of 50 would show turns 0 to 4
// and then 50.
long long UnitCircleChartView::nextTurn(long long turn) const {
    const long long count = turnCount();
    if (turn + 1 < count && turn + 1 >= maximumAnimatedTurns) {
        return count;
    }
    return turn + 1;
}

// Starts a run from the first turn; calls during a run are ignored. The check for alpha, b and
// fullCircles is what lets animateTurn dereference them, and as each turn reads the data again,
// they must stay set until finishAnimation.
void UnitCircleChartView::startAnimation() {
    if (animationRunning_) {
        return;
    }
    const auto& data = unitCircleChartData;
    if (!data || !data->alpha || !data->b || !data->fullCircles) {
        return;
    }
    animationRunning_ = true;
    // Needed besides animationRunning_: the numeral's fade begins as a run ends and may still be
    // pending when the next one starts. The new number makes its remaining steps void.
    ++generation_;
    placeQuadrantLabels();
    animateAgainButton_->setEnabled(false);
    animateAgainButton_->setAlpha(0.5);
    animationLayer_->removeSublayers(animationLayerName);
    animateTurns(0);
}

// Without capturing, the loop body runs once: animateTurn returns nothing, and the rotation's
// completion calls this method again with the next turn.
void UnitCircleChartView::animateTurns(long long turn) {
    // While capturing every turn follows at once: a loop, not a chain of nested calls.
    for (std::optional<long long> next = turn; next; next = animateTurn(*next)) {
    }
}

std::optional<long long> UnitCircleChartView::animateTurn(long long turn) {
    const UnitCircleChartData& data = *unitCircleChartData;
    const long long count = turnCount();
    const double alpha = *data.alpha;
    const double radians = *data.b;
    const double sign = radians < 0 ? -1 : 1;
    const double a = static_cast<double>(turn);
    if (turn == 0) {
        hideQuadrants();
    }
    // These values are for the last turn, the rest beyond the full circles; an earlier turn
    // replaces them with a whole circle. For alpha = -800 with 2 full circles, the α label runs 0
    // to -360, -360 to -720 and -720 to -800, while γ restarts at 0 each time and ends at -80.
    double end = std::abs(alpha);
    double span = std::abs(alpha) - a * 360;
    double arc = std::abs(radians) - 2 * pi * a;
    if (turn < count) {
        end = a * 360 + 360;
        span = 360;
        arc = 2 * pi;
    }
    fullCirclesLabel_->setText(platform::formatInt(radians < 0 ? -turn : turn));
    // An angle of whole circles leaves nothing for the last turn. With alpha = 720 and 2 full
    // circles, turn 2 just sets the circle count to 2 and ends the run.
    if (sign * span == 0) {
        finishAnimation();
        return std::nullopt;
    }
    countUpDegrees(alphaLabel_, turnDuration, a * 360 * sign, sign * end);
    countUpDegrees(gammaLabel_, turnDuration, 0, sign * span);
    countUpProjection(pXLabel_, false, turnDuration, sign * end);
    countUpProjection(pYLabel_, true, turnDuration, sign * end);
    drawTurnArc(turn, sign * arc, turnDuration);
    if (rotateArrow(count, turn, sign * arc, turnDuration)) {
        return nextTurn(turn);
    }
    return std::nullopt;
}

// Turns the arrow by one turn's angle and returns whether the caller should go on with the next
// turn at once. That is so only while capturing before the last turn; otherwise the run has ended
// here or the completion continues it. Angles are negated because a positive rotation is clockwise
// as seen.
bool UnitCircleChartView::rotateArrow(long long count, long long turn, double angle,
                                      double duration) {
    if (isCapturingSolution()) {
        // Rotations are added with removedOnCompletion off, so one from an earlier run would
        // remain on the layer and could cover the angle set here.
        arrowLayer_->removeAnimation("rotationAnimation");
        arrowLayer_->setRotation(-angle);
        if (turn >= count) {
            finishAnimation();
            return false;
        }
        return true;
    }
    // Every turn starts from the unrotated arrow, so a full turn is one revolution.
    arrowLayer_->setRotation(0);
    graphics::BasicAnimation rotation;
    rotation.property = graphics::AnimatedProperty::rotation;
    rotation.fromValue = 0;
    rotation.toValue = -angle;
    rotation.duration = duration;
    rotation.removedOnCompletion = false;
    rotation.fillForwards = true;
    // The weak pointer keeps a pending animation from extending the view's life; a view that is
    // gone, or a newer run, ends the chain in the completion.
    std::weak_ptr<View> weakSelf = shared_from_this();
    const std::uint64_t generation = generation_;
    rotation.completion = [weakSelf, generation, count, turn](bool) {
        auto self = std::static_pointer_cast<UnitCircleChartView>(weakSelf.lock());
        if (!self || self->generation_ != generation || !self->animationRunning_) {
            return;
        }
        if (turn >= count) {
            self->finishAnimation();
        } else {
            self->animateTurns(self->nextTurn(turn));
        }
    };
    arrowLayer_->addAnimation(std::move(rotation), "rotationAnimation");
    return false;
}

void UnitCircleChartView::finishAnimation() {
    animateAgainButton_->setEnabled(true);
    animateAgainButton_->setAlpha(1);
    showQuadrant();
    drawProjections();
    animationRunning_ = false;
}

// Adds a turn's arc, starting at 0° on the circle's radius. All turns share that radius, so the
// hue tells them apart: turn 0 has hue 0 and full brightness, turn 2 hue 0.36 and brightness 0.96.
void UnitCircleChartView::drawTurnArc(long long turn, double angle, double duration) {
    const ui::Rect circle = circleImageView_->frame().value_or(ui::Rect{});
    const double w = circle.width();
    const double h = circle.height();
    // Positive angles turn counter-clockwise as seen, as angles do on the unit circle.
    graphics::Path path;
    path.addArc({w / 2, h / 2}, radiusShare * w, 0, -angle, angle < 0);
    // Passed-over turns share the colour of the last animated one.
    const double shade = static_cast<double>(std::min(turn, maximumAnimatedTurns));
    auto layer = graphics::ShapeLayer::make();
    // The name under which startAnimation finds and removes the layers of the previous run;
    // addStrokeLayer uses it too.
    layer->setName(animationLayerName);
    layer->setPath(std::move(path));
    layer->setFillColor(std::nullopt);
    layer->setLineWidth(5);
    layer->setStrokeColor(ui::Color::hsb(0.18 * shade, 0.7, 1 - 0.02 * shade, 1));
    animationLayer_->addSublayer(layer);
    if (!isCapturingSolution()) {
        graphics::BasicAnimation stroke;
        stroke.property = graphics::AnimatedProperty::strokeEnd;
        stroke.fromValue = 0;
        stroke.toValue = 1;
        stroke.duration = duration;
        stroke.timing = graphics::TimingFunction::linear;
        stroke.fillForwards = true;
        stroke.removedOnCompletion = false;
        layer->addAnimation(std::move(stroke), "animateCircle");
    }
}

// Draws the cosine from the centre along the horizontal axis to the foot below or above the
// arrow's tip, and the sine from that foot to the tip. Full circles need no removal from the
// angle, as both functions repeat.
void UnitCircleChartView::drawProjections() {
    const ui::Rect area = animationView_->frame().value_or(ui::Rect{});
    const double w = area.width();
    const double h = area.height();
    const double radians = unitCircleChartData->b.value_or(0);
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    const graphics::Point foot{w / 2 + cosine * radiusShare * w, h / 2};
    graphics::Path cosinePath;
    cosinePath.moveTo({w / 2, h / 2});
    cosinePath.lineTo(foot);
    graphics::Path sinePath;
    sinePath.moveTo(foot);
    sinePath.lineTo({foot.x, h / 2 - sine * radiusShare * w});
    addStrokeLayer(std::move(cosinePath), cosineColor(), turnDuration);
    addStrokeLayer(std::move(sinePath), ui::Color::rgba(1, 0, 0), turnDuration);
}

void UnitCircleChartView::addStrokeLayer(graphics::Path path, const ui::Color& color,
                                         double duration) {
    auto layer = graphics::ShapeLayer::make();
    layer->setFrame(animationView_->bounds());
    layer->setName(animationLayerName);
    layer->setPath(std::move(path));
    layer->setStrokeColor(color);
    layer->setFillColor(std::nullopt);
    layer->setLineWidth(5);
    layer->setLineJoin(graphics::LineJoin::bevel);
    animationLayer_->addSublayer(layer);
    if (!isCapturingSolution()) {
        graphics::BasicAnimation stroke;
        stroke.property = graphics::AnimatedProperty::strokeEnd;
        stroke.fromValue = 0.0;
        stroke.toValue = 1.0;
        stroke.duration = duration;
        layer->addAnimation(std::move(stroke), "strokeEnd");
    }
}

// Expects a magnitude and takes the sign from the flag: 90 with `negative` set reads -90°.
std::string UnitCircleChartView::degreesText(double degrees, bool negative) {
    return (negative ? "-" : "") + roundedText(degrees) + "°";
}

// Takes signed degrees of any number of turns. The exact cases come first because pi is rounded:
// sin(180 * pi / 180) is about 1.2e-16, not 0, and would not read as 0. For -90° the sine is found
// through -90 - 270 = -360 and is -1; for 270° the cosine is found through 270 + 90 = 360 and is
// 0.
std::string UnitCircleChartView::projectionText(double degrees, bool isSine) {
    double value = 0;
    if (isSine) {
        if (isMultiple(degrees, 180)) {
            value = 0;
        } else if (isMultiple(degrees - 90, 360)) {
            value = 1;
        } else if (isMultiple(degrees - 270, 360)) {
            value = -1;
        } else {
            value = std::sin(degrees * pi / 180);
        }
    } else {
        if (isMultiple(degrees + 90, 180)) {
            value = 0;
        } else if (isMultiple(degrees, 360)) {
            value = 1;
        } else if (isMultiple(degrees - 180, 360)) {
            value = -1;
        } else {
            value = std::cos(degrees * pi / 180);
        }
    }
    // Two places by the rule of every number of the solution: a value that is not 0 never
    // reads 0 (sin 180.1° is no 0), a whole one has no ".0".
    return chartNumber(value, projectionPlaces);
}

// Sets the text after the delay, unless the view or label is gone or a newer run has begun. Both
// are held weakly, so waiting texts keep neither alive.
void UnitCircleChartView::scheduleLabelText(const std::shared_ptr<ui::Label>& label, double delay,
                                            std::string text) {
    std::weak_ptr<View> weakSelf = shared_from_this();
    std::weak_ptr<ui::Label> weakLabel = label;
    const std::uint64_t generation = generation_;
    platform::RunLoop::main().asyncAfter(
        delay, [weakSelf, weakLabel, generation, text = std::move(text)]() mutable {
            auto self = std::static_pointer_cast<UnitCircleChartView>(weakSelf.lock());
            auto target = weakLabel.lock();
            if (self && target && self->generation_ == generation) {
                target->setText(std::move(text));
            }
        });
}

void UnitCircleChartView::countUpDegrees(const std::shared_ptr<ui::Label>& label, double duration,
                                         double from, double to) {
    if (isCapturingSolution()) {
        label->setText(roundedText(to) + "°");
        return;
    }
    // Counts in magnitudes and lets the sign of `to` mark the whole count. From -360 to -720, step
    // 5 of 20 gives 0.25 * 360 + 360 and reads -450°. Step 0 is included so that the label shows
    // the start value, and step 20 lands on the target.
    const double start = std::abs(from);
    const double distance = std::abs(to) - start;
    for (int i = 0; i <= countUpSteps; ++i) {
        const double share = static_cast<double>(i) / countUpSteps;
        scheduleLabelText(label, duration / countUpSteps * i,
                          degreesText(share * distance + start, to < 0));
    }
}

void UnitCircleChartView::countUpProjection(const std::shared_ptr<ui::Label>& label, bool isSine,
                                            double duration, double to) {
    if (isCapturingSolution()) {
        label->setText(projectionText(to, isSine));
        return;
    }
    // The count starts at 0° in every turn.
    for (int i = 0; i <= countUpSteps; ++i) {
        const double share = static_cast<double>(i) / countUpSteps;
        // Computes the value from the angle at each step instead of blending between end values,
        // so the label follows the curve: on the way to 360°, step 5 is 90° with cosine 0 and step
        // 10 is 180° with cosine -1.
        scheduleLabelText(label, duration / countUpSteps * i, projectionText(to * share, isSine));
    }
}

// Fades in equal steps from the opacity the label has at the call, so a fade from 1 to 0 stands at
// 0.7 after step 3. Step 0 is left out because the label already shows it.
void UnitCircleChartView::fadeLabel(const std::shared_ptr<ui::Label>& label, double to,
                                    double duration) {
    if (isCapturingSolution()) {
        label->setAlpha(to);
        return;
    }
    std::weak_ptr<View> weakSelf = shared_from_this();
    std::weak_ptr<ui::Label> weakLabel = label;
    const std::uint64_t generation = generation_;
    const double from = label->alpha();
    for (int i = 1; i <= fadeSteps; ++i) {
        const double value = from + (to - from) * i / fadeSteps;
        platform::RunLoop::main().asyncAfter(
            duration / fadeSteps * i, [weakSelf, weakLabel, generation, value] {
                auto self = std::static_pointer_cast<UnitCircleChartView>(weakSelf.lock());
                auto target = weakLabel.lock();
                if (self && target && self->generation_ == generation) {
                    target->setAlpha(value);
                }
            });
    }
}

void UnitCircleChartView::hideQuadrants() {
    for (const auto& label : quadrantLabels_) {
        fadeLabel(label, 0, hideQuadrantsDuration);
    }
}

void UnitCircleChartView::showQuadrant() {
    const auto& quadrant = unitCircleChartData->quadrant;
    if (quadrant) {
        fadeLabel(quadrantLabels_[static_cast<int>(*quadrant)], 1, showQuadrantDuration);
    }
}

} // namespace quarvel
