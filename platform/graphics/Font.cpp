/*
 * Estimates text size from fixed widths per character, without any font data. measureText adds up
 * em widths line by line and scales the result at the end; ASCII widths come from a table built
 * once, and other characters are sorted by code point range.
 */
#include "platform/graphics/Font.h"

#include "platform/graphics/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace quarvel::graphics {
namespace {

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x1F300;
}

// The order of the tests decides: 'i' is caught as thinnest before the lower-case range could give
// it 0.52.
double asciiEmWidth(char ascii) {
    constexpr std::string_view thinnest = "ijl|!.,:;'`";
    constexpr std::string_view thin = "frtI()[]{}\"-/";
    constexpr std::string_view widest = "mwMW";
    if (ascii == ' ') {
        return 0.28;
    }
    if (thinnest.find(ascii) != std::string_view::npos) {
        return 0.25;
    }
    if (thin.find(ascii) != std::string_view::npos) {
        return 0.35;
    }
    if (ascii >= '0' && ascii <= '9') {
        return 0.56;
    }
    if (widest.find(ascii) != std::string_view::npos) {
        return 0.85;
    }
    if (ascii >= 'A' && ascii <= 'Z') {
        return 0.66;
    }
    if (ascii >= 'a' && ascii <= 'z') {
        return 0.52;
    }
    return 0.6;
}

// Looked up once per character of every label a drawing measures.
const std::array<double, 0x80>& asciiEmWidths() {
    // Built on first use; C++ makes this initialisation happen once even when threads race for it.
    static const auto widths = [] {
        std::array<double, 0x80> table{};
        for (std::size_t c = 0; c < table.size(); ++c) {
            table[c] = asciiEmWidth(static_cast<char>(c));
        }
        return table;
    }();
    return widths;
}

double emWidth(char32_t c) {
    if (c < 0x80) {
        return asciiEmWidths()[c];
    }
    if (c >= 0x0300 && c <= 0x036F) {
        return 0;
    }
    return isWide(c) ? 1.0 : 0.6;
}

} // namespace

// "Hi" at size 10 is 0.66 + 0.25 = 0.91 em, so 9.1 wide and 12 high, or 9.555 wide in bold. Empty
// text is still one line high, and a size that is not positive and finite gives 0 by 0.
Size measureText(std::string_view text, const Font& font) {
    const double size = std::isfinite(font.size) && font.size > 0 ? font.size : 0.0;
    const double factor = font.bold ? 1.05 : 1.0;
    double widest = 0;
    double line = 0;
    int lines = 1;
    const auto visit = [&](char32_t c) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            return;
        }
        line += emWidth(c);
    };
    // Labels are mostly ASCII, where each byte is its own code point: no decoding needed.
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        for (const char c : text) {
            visit(static_cast<char32_t>(c));
        }
    } else {
        forEachCodePoint(text, visit);
    }
    // The last line has no newline to close it, so it is compared here.
    widest = std::max(widest, line);
    return {widest * size * factor, lines * 1.2 * size};
}

} // namespace quarvel::graphics
