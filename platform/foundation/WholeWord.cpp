/*
 * Finds where a literal key stands as a whole word in UTF-8 text and builds copies of the text
 * with those places replaced. The search compares bytes, and a hit counts only if both its ends
 * start a character and lie on a word boundary. The containment test and both replacement forms
 * use the same list of ranges, so they agree on what an occurrence is.
 */
#include "platform/foundation/WholeWord.h"

#include <cstdint>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quarvel::platform {
namespace {

bool isWordCharacter(UChar32 c) {
    if (c < 0) {
        return false; // an invalid UTF-8 sequence
    }
    constexpr auto kWordCategories = U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK;
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & kWordCategories) != 0 ||
           c == 0x200C || c == 0x200D;
}

// Marks and format characters extend the character before them and never form a boundary.
bool extendsPrevious(UChar32 c) {
    return c >= 0 &&
           (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || u_charType(c) == U_FORMAT_CHAR);
}

// Decodes the character that ends at `at` and moves `at` to its start; a broken sequence gives
// a negative value for its last byte.
UChar32 characterBefore(const std::uint8_t* bytes, std::int32_t& at) {
    std::int32_t start = at - 1;
    // Steps back over at most three continuation bytes, since a UTF-8 character has at most four
    // bytes.
    while (start > 0 && at - start < 4 && (bytes[start] & 0xC0) == 0x80) {
        --start;
    }
    std::int32_t next = start;
    UChar32 c = 0;
    U8_NEXT(bytes, next, at, c);
    // The decoded character must end exactly at `at`. For "a" and a stray continuation byte,
    // decoding from "a" stops one byte early, so only the stray byte is consumed.
    if (next != at) {
        at -= 1;
        return -1;
    }
    at = start;
    return c;
}

bool isWordBoundary(std::string_view text, std::size_t position) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    auto at = static_cast<std::int32_t>(position);

    bool currentIsWord = false;
    if (at < length) {
        std::int32_t next = at;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        // A mark after the position belongs to the character before it, so the key "e" is not
        // found in an "e" that a combining accent follows.
        if (extendsPrevious(c)) {
            return false;
        }
        currentIsWord = isWordCharacter(c);
    }
    bool previousIsWord = false;
    // Goes back over marks to their base character, which decides. At the start of the text the
    // side stays non-word.
    while (at > 0) {
        const UChar32 c = characterBefore(bytes, at);
        if (!extendsPrevious(c)) {
            previousIsWord = isWordCharacter(c);
            break;
        }
    }
    return currentIsWord != previousIsWord;
}

bool startsCharacter(std::string_view text, std::size_t position) {
    return position >= text.size() || (static_cast<unsigned char>(text[position]) & 0xC0) != 0x80;
}

} // namespace

std::vector<TextRange> wholeWordRanges(std::string_view text, std::string_view key) {
    std::vector<TextRange> ranges;
    // Offsets are handed to ICU's 32-bit UTF-8 macros.
    if (key.empty() || text.size() > static_cast<std::size_t>(INT32_MAX)) {
        // An empty key would be accepted without moving `from`, and the search would never end.
        return ranges;
    }
    std::size_t from = 0;
    while (true) {
        const std::size_t found = text.find(key, from);
        if (found == std::string_view::npos) {
            break;
        }
        const std::size_t end = found + key.size();
        if (startsCharacter(text, found) && startsCharacter(text, end) &&
            isWordBoundary(text, found) && isWordBoundary(text, end)) {
            ranges.push_back({found, key.size()});
            from = end;
        } else {
            // Moves on by one byte because a later hit may overlap the rejected one: for the key
            // "a a" in "ba a a", offset 1 is refused and offset 3 accepted.
            from = found + 1;
        }
    }
    return ranges;
}

bool containsWholeWord(std::string_view text, std::string_view key) {
    return !wholeWordRanges(text, key).empty();
}

std::string replacingWholeWords(std::string_view text, std::string_view key,
                                std::string_view replacement) {
    return replacingWholeWords(
        text, key, [replacement](const TextRange&) { return std::string(replacement); });
}

std::string replacingWholeWords(std::string_view text, std::string_view key,
                                const std::function<std::string(const TextRange&)>& replacement) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (const auto& range : wholeWordRanges(text, key)) {
        // The ranges are ascending and do not overlap, so this difference cannot go below zero.
        result.append(text.substr(copied, range.offset - copied));
        result += replacement(range);
        copied = range.offset + range.length;
    }
    result.append(text.substr(copied));
    return result;
}

} // namespace quarvel::platform
