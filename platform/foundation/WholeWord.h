#pragma once

// Whole-word search and replacement of a literal key in UTF-8 text, with the word-boundary
// rule of the regular expression \bKEY\b: a boundary lies between a word character (a letter,
// a mark, a decimal digit, a connector such as "_", in any script) and a non-word character or
// either end of the text; combining marks and format characters belong to the character before
// them. The key and the replacement are always literal: "a+b", "r_1", "\alpha", "$1" mean
// themselves.
//
// A key that begins or ends with a non-word character behaves as \b would there: "\alpha"
// matches only after a word character ("2\alpha"), not after a blank or at the start. An empty
// key has no occurrences.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::platform {

struct TextRange {
    std::size_t offset = 0; // in bytes
    std::size_t length = 0;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Non-overlapping occurrences from left to right, as a regular-expression search finds them.
std::vector<TextRange> wholeWordRanges(std::string_view text, std::string_view key);

bool containsWholeWord(std::string_view text, std::string_view key);

// Every occurrence replaced by the replacement text, inserted literally.
std::string replacingWholeWords(std::string_view text, std::string_view key,
                                std::string_view replacement);

// Every occurrence replaced by what the function makes for it (it sees the range in the
// original text, e.g. to look at the character after it).
std::string replacingWholeWords(std::string_view text, std::string_view key,
                                const std::function<std::string(const TextRange&)>& replacement);

} // namespace quarvel::platform
