/*
 * Makes colours from RGB, HSB, grey, hex text or a table of system colours, and writes them as hex
 * or CSS text. The ways of making a colour all end in rgba, which clamps the components to 0...1.
 * A system colour also remembers its table entry, so it can be looked up again for another
 * interface style. Writing clamps once more and rounds to bytes.
 */
#include "platform/graphics/Color.h"

#include "platform/graphics/NumberWriter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarvel::graphics {
namespace {

double unit(double value) {
    // NaN needs its own test: it compares false with both limits and would pass through the clamp.
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, 1.0);
}

int byteOf(double component) {
    return static_cast<int>(std::lround(unit(component) * 255.0));
}

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// Alpha is left out. Each channel gives exactly two digits, the high one first, so 10 is written
// "0a".
std::string hexOf(const Color& color, bool upperCase) {
    // Written digit by digit: drawings ask for thousands of these.
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text = "#";
    for (const double channel : {color.red, color.green, color.blue}) {
        const auto byte = static_cast<unsigned>(byteOf(channel));
        text += digits[(byte >> 4) & 0xF];
        text += digits[byte & 0xF];
    }
    return text;
}

// One row per system colour; the arrays hold red, green, blue and alpha as fractions, in that
// order.
struct SystemColorValues {
    SystemColor color;
    const char* name;
    std::array<double, 4> light;
    std::array<double, 4> dark;
};

constexpr double c(int byte) {
    return byte / 255.0;
}

const std::array<SystemColorValues, 8> kSystemColors{{
    {SystemColor::Label, "label", {0, 0, 0, 1}, {1, 1, 1, 1}},
    {SystemColor::SystemBackground, "systemBackground", {1, 1, 1, 1}, {0, 0, 0, 1}},
    {SystemColor::SystemGray,
     "systemGray",
     {c(142), c(142), c(147), 1},
     {c(142), c(142), c(147), 1}},
    {SystemColor::SystemGray4,
     "systemGray4",
     {c(209), c(209), c(214), 1},
     {c(58), c(58), c(60), 1}},
    {SystemColor::SystemFill,
     "systemFill",
     {c(120), c(120), c(128), 0.2},
     {c(120), c(120), c(128), 0.36}},
    {SystemColor::TertiarySystemGroupedBackground,
     "tertiarySystemGroupedBackground",
     {c(242), c(242), c(247), 1},
     {c(44), c(44), c(46), 1}},
    {SystemColor::SystemOrange, "systemOrange", {1, c(149), 0, 1}, {1, c(159), c(10), 1}},
    {SystemColor::SystemRed, "systemRed", {1, c(59), c(48), 1}, {1, c(69), c(58), 1}},
}};

// A colour without a row gets the first row's values, so the reference is valid for any argument.
const SystemColorValues& valuesOf(SystemColor color) {
    for (const auto& values : kSystemColors) {
        if (values.color == color) {
            return values;
        }
    }
    return kSystemColors.front();
}

} // namespace

Color Color::rgba(double red, double green, double blue, double alpha) {
    return {unit(red), unit(green), unit(blue), unit(alpha), std::nullopt};
}

Color Color::hsb(double hue, double saturation, double brightness, double alpha) {
    // The hue wraps around instead of being clamped: 1.25 and 0.25 are the same hue, and -0.25 is
    // 0.75.
    const double h = std::isfinite(hue) ? hue - std::floor(hue) : 0.0;
    const double s = unit(saturation);
    const double v = unit(brightness);
    const double sector = h * 6.0;
    // A tiny negative hue can round to exactly 1 after wrapping, which makes the sector 6; the cap
    // keeps the index inside the table.
    const int index = std::min(static_cast<int>(sector), 5);
    const double f = sector - index;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    // For each sixth of the hue circle, which of v, q, p and t (0 to 3) red, green and blue take.
    // Hue 0.25 at full saturation and brightness has sector 1.5, so index 1 and f 0.5, and picks
    // q, v, p: (0.5, 1, 0).
    static constexpr std::array<std::array<int, 3>, 6> order{
        {{0, 3, 2}, {1, 0, 2}, {2, 0, 3}, {2, 1, 0}, {3, 2, 0}, {0, 2, 1}}};
    const std::array<double, 4> values{v, q, p, t};
    const auto& pick = order[static_cast<std::size_t>(index)];
    return rgba(values[static_cast<std::size_t>(pick[0])],
                values[static_cast<std::size_t>(pick[1])],
                values[static_cast<std::size_t>(pick[2])], alpha);
}

Color Color::white(double white, double alpha) {
    return rgba(white, white, white, alpha);
}

Color Color::systemColor(SystemColor color, InterfaceStyle style) {
    const auto& values = valuesOf(color);
    const auto& v = style == InterfaceStyle::Dark ? values.dark : values.light;
    Color result = rgba(v[0], v[1], v[2], v[3]);
    result.system = color;
    return result;
}

// Takes six or eight digits in either case, with or without "#"; other lengths and characters give
// nullopt.
std::optional<Color> Color::fromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts at 1 and stays so for six digits; in "#FF000080" the last pair sets it to 128 /
    // 255.
    std::array<double, 4> components{0, 0, 0, 1};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const auto high = hexDigit(text[2 * i]);
        const auto low = hexDigit(text[2 * i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        components[i] = (*high * 16 + *low) / 255.0;
    }
    return rgba(components[0], components[1], components[2], components[3]);
}

Color Color::resolved(InterfaceStyle style) const {
    if (!system) {
        return *this;
    }
    Color result = systemColor(*system, style);
    // An alpha equal to the table's value for either style counts as the colour's own default and
    // follows the new style: systemFill goes from 0.2 in light to 0.36 in dark. Another alpha,
    // such as 0.5 set through withAlpha, is carried over.
    const bool ownAlpha = alpha != systemColor(*system, InterfaceStyle::Light).alpha &&
                          alpha != systemColor(*system, InterfaceStyle::Dark).alpha;
    if (ownAlpha) {
        result.alpha = alpha;
    }
    return result;
}

// The copy keeps its system colour, so it can still be resolved for a style.
Color Color::withAlpha(double newAlpha) const {
    Color result = *this;
    result.alpha = unit(newAlpha);
    return result;
}

std::string Color::hex() const {
    return hexOf(*this, false);
}

std::string Color::hexText() const {
    return hexOf(*this, true);
}

std::string Color::cssText() const {
    // Opacity is judged after rounding to a byte, so 0.999 counts as opaque and gives the shorter
    // hex form.
    if (byteOf(alpha) == 255) {
        return hexText();
    }
    return "rgba(" + std::to_string(byteOf(red)) + "," + std::to_string(byteOf(green)) + "," +
           std::to_string(byteOf(blue)) + "," + writeNumber(unit(alpha)) + ")";
}

const char* systemColorName(SystemColor color) {
    return valuesOf(color).name;
}

} // namespace quarvel::graphics
