#include "platform/graphics/Color.h"

#include "platform/graphics/NumberWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace quarvel::graphics {
namespace {

double unit(double value) {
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

} // namespace

Color Color::rgba(double red, double green, double blue, double alpha) {
    return {unit(red), unit(green), unit(blue), unit(alpha)};
}

Color Color::hsb(double hue, double saturation, double brightness, double alpha) {
    const double h = std::isfinite(hue) ? hue - std::floor(hue) : 0.0;
    const double s = unit(saturation);
    const double v = unit(brightness);
    const double sector = h * 6.0;
    const int index = std::min(static_cast<int>(sector), 5);
    const double f = sector - index;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    static constexpr std::array<std::array<int, 3>, 6> order{
        {{0, 3, 2}, {1, 0, 2}, {2, 0, 3}, {2, 1, 0}, {3, 2, 0}, {0, 2, 1}}};
    const std::array<double, 4> values{v, q, p, t};
    const auto& pick = order[static_cast<std::size_t>(index)];
    return rgba(values[static_cast<std::size_t>(pick[0])],
                values[static_cast<std::size_t>(pick[1])],
                values[static_cast<std::size_t>(pick[2])], alpha);
}

std::optional<Color> Color::fromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    std::array<double, 4> components{0, 0, 0, 1};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const auto high = hexDigit(text[2 * i]);
        const auto low = hexDigit(text[2 * i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        components[i] = (*high * 16 + *low) / 255.0;
    }
    return Color{components[0], components[1], components[2], components[3]};
}

Color Color::withAlpha(double newAlpha) const {
    return rgba(red, green, blue, newAlpha);
}

std::string Color::hexText() const {
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "#%02X%02X%02X", byteOf(red), byteOf(green),
                  byteOf(blue));
    return buffer.data();
}

std::string Color::cssText() const {
    if (byteOf(alpha) == 255) {
        return hexText();
    }
    return "rgba(" + std::to_string(byteOf(red)) + "," + std::to_string(byteOf(green)) + "," +
           std::to_string(byteOf(blue)) + "," + writeNumber(unit(alpha)) + ")";
}

} // namespace quarvel::graphics
