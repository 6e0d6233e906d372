/*
 * Decodes typed text in one pass: the lead byte gives the sequence length and the first bits, and
 * the continuation bytes add six bits apiece.
 */
#include "calculators/equations/FindXCharacters.h"

#include <cstddef>

namespace quarvel::findx {

std::vector<char32_t> characters(std::string_view text) {
    std::vector<char32_t> result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0U) == 0xC0U) {
            length = 2;
            code = lead & 0x1FU;
        } else if ((lead & 0xF0U) == 0xE0U) {
            length = 3;
            code = lead & 0x0FU;
        } else if ((lead & 0xF8U) == 0xF0U) {
            length = 4;
            code = lead & 0x07U;
        }
        // The length is checked before the continuation bytes are read, so a sequence cut off by
        // the end of the text is never read past it.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0U) == 0x80U;
            // For the bytes C3 A9 the lead leaves 3, and 3 * 64 + 0x29 gives 0xE9.
            code = (code << 6U) | (next & 0x3FU);
        }
        if (!valid) {
            result.push_back(U'\uFFFD');
            // Just one byte is skipped, so a valid character right after a broken lead is still
            // decoded.
            ++i;
            continue;
        }
        result.push_back(code);
        i += length;
    }
    return result;
}

} // namespace quarvel::findx
