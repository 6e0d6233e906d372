#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarvel::graphics {

// An sRGB colour with straight alpha; every component lies in 0...1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // Components are clamped to 0...1; NaN becomes 0.
    static Color rgba(double red, double green, double blue, double alpha = 1);
    // Hue, saturation and brightness in 0...1; a hue outside wraps around the colour wheel.
    static Color hsb(double hue, double saturation, double brightness, double alpha = 1);
    // "#rrggbb" or "#rrggbbaa" (the '#' optional, either case); nullopt for any other text.
    static std::optional<Color> fromHex(std::string_view text);

    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }

    Color withAlpha(double newAlpha) const;
    // "#RRGGBB": the alpha is not part of it.
    std::string hexText() const;
    // CSS text that keeps the alpha: "#RRGGBB" when opaque, "rgba(r,g,b,a)" otherwise.
    std::string cssText() const;

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace quarvel::graphics
