/*
 * Holds a star rating and applies a user's touches to it. touchRating() rounds by the fill mode,
 * passes the result to setRating() for clamping and then reports the stored rating, even when it
 * is unchanged.
 */
#include "platform/ui/StarRatingView.h"

#include "platform/ui/PropertyWriter.h"

#include <algorithm>
#include <cmath>

namespace quarvel::ui {

void StarRatingView::setRating(double rating) {
    if (std::isnan(rating)) {
        return;
    }
    rating_ = std::clamp(rating, 0.0, kMaximumRating);
}

bool StarRatingView::touchRating(double rating) {
    if (std::isnan(rating) || !isUserInteractionEnabled() || isHiddenInHierarchy()) {
        return false;
    }
    // Rounds up, so a touch anywhere in a star fills it: 2.1 becomes 3 in Full and, through 4.2
    // and 5, 2.5 in Half. A result past the end, such as 6 from 5.2, is clamped to 5 below.
    switch (settings_.fillMode) {
    case StarFillMode::Full:
        rating = std::ceil(rating);
        break;
    case StarFillMode::Half:
        rating = std::ceil(rating * 2) / 2;
        break;
    case StarFillMode::Precise:
        break;
    }
    setRating(rating);
    // The callback may release the last outside reference to this view.
    auto keepAlive = weak_from_this().lock();
    if (onDidFinishTouching) {
        // Runs a copy, so the callback may replace or clear onDidFinishTouching while it is
        // running.
        auto callback = onDidFinishTouching;
        callback(*this, rating_);
    }
    return true;
}

void StarRatingView::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.number("rating", rating_);
    writer.color("filledColor", settings_.filledColor);
    writer.color("emptyBorderColor", settings_.emptyBorderColor);
    const char* mode = settings_.fillMode == StarFillMode::Full   ? "full"
                       : settings_.fillMode == StarFillMode::Half ? "half"
                                                                  : "precise";
    writer.text("fillMode", mode);
    writer.number("starSize", settings_.starSize);
    writer.number("starMargin", settings_.starMargin);
}

} // namespace quarvel::ui
