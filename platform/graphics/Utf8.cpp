/*
 * Turns UTF-8 bytes into code points, code points back into bytes, and text into escaped XML.
 * codePointAt is the one decoder: forEachCodePoint reports its results to a callback, and
 * appendEscapedXml uses it for whatever is not plain ASCII, then escapes, drops or re-encodes the
 * result through appendUtf8. Both loops advance by the length it returns, which is at least 1, so
 * they end on any input.
 */
#include "platform/graphics/Utf8.h"

#include <utility>

namespace quarvel::graphics {
namespace {

constexpr char32_t replacement = 0xFFFD;

unsigned byteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// The code point starting at byte i and its length in bytes; U+FFFD for one byte that does not
// start a valid sequence.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t i) {
    const unsigned lead = byteAt(text, i);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes. It exposes overlong forms: C0 AF decodes to
    // 0x2F, which is below 0x80, and is rejected.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    }
    // Length 0 means a stray continuation byte or a lead byte of 0xF8 and above. The second test
    // stops a sequence cut off by the end of the text before the loop reads past it.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
        const unsigned next = byteAt(text, i + k);
        valid = (next & 0xC0) == 0x80;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (valid && (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) {
        valid = false;
    }
    // A failure uses up one byte only, so E2 41 yields U+FFFD and then the letter A instead of
    // losing it.
    return valid ? std::pair{value, length} : std::pair{replacement, std::size_t{1}};
}

// A byte that stands for itself in XML text: printable ASCII other than the markup characters.
bool isPlainXmlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

void appendEscapedCodePoint(std::string& out, char32_t c) {
    switch (c) {
    case U'&':
        out += "&amp;";
        return;
    case U'<':
        out += "&lt;";
        return;
    case U'>':
        out += "&gt;";
        return;
    case U'"':
        out += "&quot;";
        return;
    case U'\'':
        out += "&apos;";
        return;
    default:
        break;
    }
    const bool allowedControl = c == U'\t' || c == U'\n' || c == U'\r';
    if ((c < 0x20 && !allowedControl) || c == 0xFFFE || c == 0xFFFF) {
        return;
    }
    appendUtf8(out, c);
}

} // namespace

void forEachCodePoint(std::string_view text, const std::function<void(char32_t)>& visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [value, length] = codePointAt(text, i);
        visit(value);
        i += length;
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string escapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscapedXml(out, text);
    return out;
}

void appendEscapedXml(std::string& out, std::string_view text) {
    // Runs of plain ASCII are copied as they stand; only the rest is decoded.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t plainEnd = i;
        while (plainEnd < text.size() && isPlainXmlByte(text[plainEnd])) {
            ++plainEnd;
        }
        out.append(text, i, plainEnd - i);
        i = plainEnd;
        // The run stopped either at the end of the text or at a byte that has to be escaped,
        // dropped or decoded.
        if (i < text.size()) {
            const auto [value, length] = codePointAt(text, i);
            appendEscapedCodePoint(out, value);
            i += length;
        }
    }
}

} // namespace quarvel::graphics
