#include "calculators/equations/FindXPreview.h"

#include <cctype>
#include <cstddef>

namespace quarvel {

namespace {

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string sideLatex(std::string_view text) {
    if (text.empty()) {
        return "0";
    }
    std::string latex;
    bool afterSuperscript = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool superscriptBefore = afterSuperscript;
        afterSuperscript = false;
        switch (c) {
        case '*':
            latex += " \\cdot ";
            break;
        case '^': {
            std::size_t end = i + 1;
            while (end < text.size() && isAsciiDigit(text[end])) {
                ++end;
            }
            // Only a plain character before it is a base of its own; else the exponent gets an
            // empty one, so that no two exponents meet.
            const bool hasBase = i > 0 && !superscriptBefore &&
                                 (std::isalnum(static_cast<unsigned char>(text[i - 1])) != 0 ||
                                  text[i - 1] == ')' || text[i - 1] == '.');
            latex += hasBase ? "^{" : "{}^{";
            latex += std::string(text.substr(i + 1, end - i - 1)) + "}";
            i = end - 1;
            afterSuperscript = true;
            break;
        }
        case '{':
        case '}':
        case '$':
        case '%':
        case '&':
        case '#':
        case '_':
            latex += '\\';
            latex += c;
            break;
        case '\\':
            latex += "\\backslash ";
            break;
        case '~':
            latex += "\\sim ";
            break;
        case '\'':
            latex += "\\prime ";
            break;
        default:
            // Printable ASCII is plain in math mode; control and non-ASCII bytes are left out.
            if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) {
                latex += c;
            }
        }
    }
    return latex;
}

} // namespace

std::string findXPreviewLatex(std::string_view left, std::string_view right) {
    return sideLatex(left) + " = " + sideLatex(right);
}

} // namespace quarvel
