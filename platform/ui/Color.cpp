/*
 * Builds colours from components, hex text or a table of system colours, and writes them back as
 * hex. Components are doubles from 0 to 1; white, systemColor and fromHex all go through rgba,
 * which clamps them. A system colour carries both the components resolved for one style and the
 * tag of the colour asked for.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace quarvel::ui {

namespace {

// NaN is caught first because std::clamp would pass it through, and lround in toByte has no
// defined result for it.
double clampUnit(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, 1.0);
}

// Rounds to the nearest step: 0.5 gives 127.5 and then 128. Truncating could turn a byte divided
// by 255 into the byte below.
int toByte(double unit) {
    return static_cast<int>(std::lround(clampUnit(unit) * 255.0));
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

const SystemColorValues& valuesOf(SystemColor color) {
    for (const auto& values : kSystemColors) {
        if (values.color == color) {
            return values;
        }
    }
    // A value without a row gets the first one, label, so the reference is valid for any input.
    return kSystemColors.front();
}

} // namespace

Color Color::rgba(double red, double green, double blue, double alpha) {
    return Color{clampUnit(red), clampUnit(green), clampUnit(blue), clampUnit(alpha), std::nullopt};
}

Color Color::white(double white, double alpha) {
    return rgba(white, white, white, alpha);
}

Color Color::systemColor(SystemColor color, InterfaceStyle style) {
    const auto& values = valuesOf(color);
    const auto& v = style == InterfaceStyle::Dark ? values.dark : values.light;
    Color result = rgba(v[0], v[1], v[2], v[3]);
    // Set last, since rgba leaves the tag empty.
    result.system = color;
    return result;
}

std::optional<Color> Color::fromHex(std::string_view text) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    // Alpha starts at 255, so the seven-character form is opaque.
    std::array<int, 4> bytes{0, 0, 0, 255};
    // Takes one pair of digits per turn: i = 2 reads characters 3 and 4 into bytes[1]. The length
    // check above guarantees whole pairs.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        auto high = hexDigit(text[i + 1]);
        auto low = hexDigit(text[i + 2]);
        if (!high || !low) {
            return std::nullopt;
        }
        bytes[i / 2] = *high * 16 + *low;
    }
    return rgba(bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0, bytes[3] / 255.0);
}

Color Color::withAlpha(double newAlpha) const {
    Color result = *this;
    result.alpha = clampUnit(newAlpha);
    return result;
}

std::string Color::hex() const {
    // Room for '#', six digits and the terminating null. Alpha is not written, so fromHex reads
    // the result back as opaque.
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "#%02x%02x%02x", toByte(red), toByte(green),
                  toByte(blue));
    return std::string(buffer.data());
}

const char* systemColorName(SystemColor color) {
    return valuesOf(color).name;
}

} // namespace quarvel::ui
