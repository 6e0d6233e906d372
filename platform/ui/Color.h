#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarvel::ui {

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

// An RGBA colour with components in 0..1. A colour taken from a system colour keeps the
// system colour's name, so the display can follow a later appearance change.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    std::optional<SystemColor> system;

    static Color rgba(double red, double green, double blue, double alpha = 1.0);
    static Color white(double white, double alpha = 1.0);
    static Color clear() { return rgba(0, 0, 0, 0); }
    static Color black() { return rgba(0, 0, 0, 1); }
    static Color systemColor(SystemColor, InterfaceStyle = InterfaceStyle::Light);
    // "#rrggbb" or "#rrggbbaa" (either case); nullopt for anything else.
    static std::optional<Color> fromHex(std::string_view);

    Color withAlpha(double alpha) const;
    // "#rrggbb", each component rounded to the nearest of 0..255.
    std::string hex() const;

    friend bool operator==(const Color&, const Color&) = default;
};

const char* systemColorName(SystemColor);

} // namespace quarvel::ui
