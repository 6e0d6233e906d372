#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace quarvel::ui {

enum class StarFillMode { Full, Half, Precise };

struct StarRatingSettings {
    std::optional<Color> filledColor;
    std::optional<Color> emptyBorderColor;
    StarFillMode fillMode = StarFillMode::Full;
    double starSize = 30;
    double starMargin = 5;
};

// Five stars with a rating from 0 to 5.
class StarRatingView : public View {
public:
    static constexpr double kMaximumRating = 5;

    StarRatingView() : View(ViewKind::StarRating) {}

    double rating() const { return rating_; }
    // Clamped to 0..5; NaN is ignored. Sends no callback.
    void setRating(double rating);
    StarRatingSettings& settings() { return settings_; }
    const StarRatingSettings& settings() const { return settings_; }

    // Called when a user finishes touching the stars, with the new rating.
    std::function<void(StarRatingView&, double)> onDidFinishTouching;
    // A user's touch ending on a rating: rounded as the fill mode says, clamped, then reported.
    bool touchRating(double rating);

    void serializeProperties(PropertyWriter& writer) const override;

private:
    double rating_ = 0;
    StarRatingSettings settings_;
};

} // namespace quarvel::ui
