/*
 * Converts between byte positions in UTF-8 text and offsets in UTF-16 code units. sanitize() comes
 * first, as the other functions count on valid input. They walk the characters from the start
 * through forEachCharacter(), so a call costs time in proportion to the text it passes. The
 * boundary functions build on floorBoundary(), which keeps results from falling between the two
 * halves of a surrogate pair.
 */
#include "platform/ui/Utf16Text.h"

#include <algorithm>
#include <unicode/utf8.h>

namespace quarvel::ui::utf16 {

namespace {

// Calls visit(byteStart, unitStart, units) for each character of valid UTF-8 text until it
// returns false.
template <class Visit>
void forEachCharacter(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // U8_NEXT works with 32-bit indexes here, so the walk stops at INT32_MAX bytes.
    const auto size = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::int32_t index = 0;
    std::int64_t unit = 0;
    while (index < size) {
        const std::int32_t start = index;
        UChar32 c = 0;
        U8_NEXT(bytes, index, size, c);
        const std::int64_t units = c > 0xFFFF ? 2 : 1;
        if (!visit(static_cast<std::size_t>(start), unit, units)) {
            return;
        }
        unit += units;
    }
}

} // namespace

std::string sanitize(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::int32_t index = 0;
    while (index < size) {
        const std::int32_t start = index;
        UChar32 c = 0;
        U8_NEXT(bytes, index, size, c);
        // U8_NEXT reports an ill-formed sequence with a negative value and moves past it, so the
        // loop goes on: a byte FF between a and b becomes U+FFFD, and 3 bytes grow to 5.
        if (c < 0) {
            result += "\xEF\xBF\xBD";
        } else {
            result.append(text.substr(static_cast<std::size_t>(start),
                                      static_cast<std::size_t>(index - start)));
        }
    }
    return result;
}

std::int64_t length(std::string_view text) {
    std::int64_t total = 0;
    forEachCharacter(text, [&total](std::size_t, std::int64_t, std::int64_t units) {
        total += units;
        return true;
    });
    return total;
}

std::int64_t floorBoundary(std::string_view text, std::int64_t offset) {
    if (offset <= 0) {
        return 0;
    }
    std::int64_t result = 0;
    forEachCharacter(text, [&](std::size_t, std::int64_t start, std::int64_t units) {
        // In a text of a, an emoji and b, offset 2 stops at the emoji, which would end at 3, and
        // gives 1. An offset past the end gives the whole length.
        if (start + units > offset) {
            return false;
        }
        result = start + units;
        return true;
    });
    return result;
}

std::int64_t ceilBoundary(std::string_view text, std::int64_t offset) {
    const std::int64_t floor = floorBoundary(text, offset);
    if (floor >= offset) {
        return floor;
    }
    // Either past the end (floor is the length) or inside a surrogate pair starting at floor.
    const std::int64_t total = length(text);
    return floor >= total ? total : floor + 2;
}

std::int64_t previousBoundary(std::string_view text, std::int64_t offset) {
    offset = floorBoundary(text, offset);
    std::int64_t result = 0;
    forEachCharacter(text, [&](std::size_t, std::int64_t start, std::int64_t units) {
        // Finds the first character whose end reaches offset: an emoji from 1 to 3 gives 1 for
        // offset 3.
        if (start + units > offset - 1) {
            result = start;
            return false;
        }
        return true;
    });
    return offset == 0 ? 0 : result;
}

std::size_t byteOffset(std::string_view text, std::int64_t offset) {
    offset = floorBoundary(text, offset);
    // Kept when offset is the length, since no character starts there. In a, emoji, b, offset 3
    // gives byte 5, after 1 byte for a and 4 for the emoji.
    std::size_t result = text.size();
    forEachCharacter(text, [&](std::size_t byte, std::int64_t start, std::int64_t) {
        if (start >= offset) {
            result = byte;
            return false;
        }
        return true;
    });
    return result;
}

} // namespace quarvel::ui::utf16
