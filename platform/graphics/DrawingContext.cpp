/*
 * Records drawing calls as display items. Setters change only the current state, and a paint
 * copies the parts it needs into a new item, so later state changes leave recorded items alone.
 * The current path lives outside the saved state: save and restore do not touch it, and painting
 * it empties it.
 */
#include "platform/graphics/DrawingContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarvel::graphics {

DrawingContext::DrawingContext(Size canvasSize) : list_(canvasSize) {}

void DrawingContext::saveGState() {
    saved_.push_back(state_);
}

void DrawingContext::restoreGState() {
    if (saved_.empty()) {
        return;
    }
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

// The new step goes on the user side of the transform, so the latest call acts on a point first.
// After translateBy(10, 0) and scaleBy(2, 2), x = 3 is doubled to 6 and then moved to 16.
void DrawingContext::translateBy(double dx, double dy) {
    state_.transform = state_.transform.translatedBy(dx, dy);
}

void DrawingContext::rotateBy(double radians) {
    state_.transform = state_.transform.rotatedBy(radians);
}

void DrawingContext::scaleBy(double sx, double sy) {
    state_.transform = state_.transform.scaledBy(sx, sy);
}

void DrawingContext::concatenate(const AffineTransform& transform) {
    state_.transform = state_.transform.after(transform);
}

void DrawingContext::setLineWidth(double width) {
    if (std::isfinite(width) && width >= 0) {
        state_.stroke.width = width;
    }
}

void DrawingContext::setLineDash(double phase, std::vector<double> lengths) {
    const bool valid =
        std::isfinite(phase) && std::all_of(lengths.begin(), lengths.end(),
                                            [](double l) { return std::isfinite(l) && l >= 0; });
    // The emptiness test matters because all_of is true for an empty range; without it, a request
    // for a solid line would be rejected as all zero.
    const bool allZero = !lengths.empty() && std::all_of(lengths.begin(), lengths.end(),
                                                         [](double l) { return l == 0; });
    if (!valid || allZero) {
        return;
    }
    state_.stroke.dashPhase = lengths.empty() ? 0 : phase;
    state_.stroke.dash = std::move(lengths);
}

void DrawingContext::strokePath() {
    // The current path is done with: moved into the list rather than copied.
    if (!currentPath_.isEmpty()) {
        // The transform in force now covers the whole path, including points added before it was
        // changed.
        list_.add(
            {PathItem{std::move(currentPath_), state_.transform, std::nullopt, state_.stroke, 1}});
    }
    // A moved-from path has no promised content, so it is replaced before the next one is built.
    currentPath_ = Path();
}

void DrawingContext::fillPath() {
    fillPath(currentPath_);
    currentPath_ = Path();
}

void DrawingContext::strokePath(const Path& path) {
    if (path.isEmpty()) {
        return;
    }
    list_.add({PathItem{path, state_.transform, std::nullopt, state_.stroke, 1}});
}

void DrawingContext::fillPath(const Path& path) {
    if (path.isEmpty()) {
        return;
    }
    list_.add({PathItem{path, state_.transform, state_.fill, std::nullopt, 1}});
}

Rect DrawingContext::drawText(std::string_view text, Point point,
                              const TextAttributes& attributes) {
    const Rect box{point, measureText(text, attributes.font)};
    drawText(text, box, attributes);
    return box;
}

void DrawingContext::drawText(std::string_view text, Rect rect, const TextAttributes& attributes) {
    list_.add({TextItem{std::string(text), attributes.font,
                        attributes.color.value_or(Color::black()), rect, state_.transform}});
}

// The fresh list keeps the canvas size. State, saved states and an unpainted path also stay, so
// drawing can simply go on.
DisplayList DrawingContext::takeDisplayList() {
    DisplayList taken = std::move(list_);
    list_ = DisplayList(taken.size());
    return taken;
}

} // namespace quarvel::graphics
