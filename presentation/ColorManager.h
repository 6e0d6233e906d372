#pragma once

#include "platform/ui/Color.h"

#include <string>

namespace quarvel {

namespace ui {
class Layer;
class StarRatingView;
class View;
} // namespace ui

// Colour arithmetic and the palette styling of view trees. Keys are coloured by their tags:
// 101 → c2, 102 → c3, 103 → c1, 104 → c4, 105 → c5; 200 dims a key.
class ColorManager {
public:
    ColorManager() = delete;

    static constexpr int kTagDarkShade = 101;
    static constexpr int kTagLightShade = 102;
    static constexpr int kTagBase = 103;
    static constexpr int kTagAccent = 104;
    static constexpr int kTagSecondAccent = 105;
    static constexpr int kTagDimmed = 200;

    // In dark mode the colour with its brightness times factor (hue, saturation and alpha kept,
    // never below 0); in light mode the colour itself.
    static ui::Color adjustedColor(const ui::Color& color, double factor);
    // "#rrggbb" of the components times 255, each cut toward zero.
    static std::string hexString(const ui::Color& color);

    // The contrast ratio of two opaque colours, 1...21 (alpha is not looked at).
    static double contrastRatio(const ui::Color& first, const ui::Color& second);
    // The text colour itself when it reaches the ratio on the background; otherwise the least
    // blend of it toward black or white (whichever contrasts more) that does.
    static ui::Color readableColor(const ui::Color& text, const ui::Color& background,
                                   double minimumRatio = kMinimumTextContrast);
    static constexpr double kMinimumTextContrast = 4.5;

    // Light mode only: a soft shadow all around the view.
    static void addLightModeShadow(ui::View& view);
    // The shadow of chart and video cards, in both modes.
    static void applyCardShadow(ui::Layer& layer);
    // A key: background by tag, palette text colour on buttons (made readable on the key's own
    // colour), the key shadow in light mode.
    static void styleKeypadElement(ui::View& view);
    // Filled-star colour by tag; the key shadow on the star layers in light mode.
    static void styleStarRatingView(ui::StarRatingView& view);
    // Styles the direct subviews by their exact class, descending into plain views with subviews
    // and stack views; other classes (custom views, tables) are not entered.
    static void restyleSubviews(ui::View& view);
};

} // namespace quarvel
