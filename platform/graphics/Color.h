#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarvel::graphics {

enum class InterfaceStyle { Light, Dark };

// Colours whose value follows the light or dark appearance.
enum class SystemColor {
    Label,
    SystemBackground,
    SystemGray,
    SystemGray4,
    SystemFill,
    TertiarySystemGroupedBackground,
    SystemOrange,
    SystemRed,
};

// An sRGB colour with straight alpha; every component lies in 0...1. A colour taken from a
// system colour keeps the system colour's name, so the display can follow a later appearance
// change.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    std::optional<SystemColor> system;

    // Components are clamped to 0...1; NaN becomes 0.
    static Color rgba(double red, double green, double blue, double alpha = 1);
    // Hue, saturation and brightness in 0...1; a hue outside wraps around the colour wheel.
    static Color hsb(double hue, double saturation, double brightness, double alpha = 1);
    // A grey of the given whiteness.
    static Color white(double white, double alpha = 1);
    static Color systemColor(SystemColor, InterfaceStyle = InterfaceStyle::Light);
    // "#rrggbb" or "#rrggbbaa" (the '#' optional, either case); nullopt for any other text.
    static std::optional<Color> fromHex(std::string_view text);

    static Color black() { return rgba(0, 0, 0, 1); }
    static Color white() { return rgba(1, 1, 1, 1); }
    static Color clear() { return rgba(0, 0, 0, 0); }

    // Keeps the system colour's name.
    Color withAlpha(double newAlpha) const;
    // A system colour's value in the given appearance (an alpha set on it is kept); any other
    // colour as it is.
    Color resolved(InterfaceStyle style) const;
    // "#rrggbb", each component rounded to the nearest of 0...255; the alpha is not part of it.
    std::string hex() const;
    // The same in upper case, "#RRGGBB", as drawings write it.
    std::string hexText() const;
    // The same appended to text.
    void appendHexText(std::string& text) const;
    // CSS text that keeps the alpha: "#RRGGBB" when opaque, "rgba(r,g,b,a)" otherwise.
    std::string cssText() const;

    friend bool operator==(const Color&, const Color&) = default;
};

const char* systemColorName(SystemColor);

} // namespace quarvel::graphics
