#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quarvel::platform {

// Finds where the JSON value that starts at a given place of a text ends, for a search that tries
// many places of one damaged text. Each value is checked as JSON is written (texts, escapes,
// numbers, words, the commas and colons between), so a place that starts no value fails within a
// few bytes. What an earlier search learnt is kept: an opening whose value was still open where
// that search failed fails at once, and a quote inside a text already read ends where that text
// does. So the bytes of a text are read a bounded number of times, whichever places are tried,
// and the memory kept is a few bytes for each byte of the text.
class JsonValueEnds {
public:
    explicit JsonValueEnds(std::string_view text);

    // One past the end of the value that starts at `at`; empty when none starts there, or it is
    // not valid JSON, or it does not end within the text.
    std::optional<std::size_t> end(std::size_t at);

    // The next byte at or after `at` that is no JSON whitespace (the text's size when none is).
    std::size_t skipSpace(std::size_t at) const;
    // The text searched: all of it, up to the largest size a place is kept in.
    std::string_view text() const { return text_; }

private:
    std::optional<std::size_t> textEnd(std::size_t at);
    std::optional<std::size_t> containerEnd(std::size_t at);
    // The end of a text, number or word that starts at `at`, read without remembering anything.
    std::optional<std::size_t> scalarEnd(std::size_t at) const;
    std::optional<std::size_t> quotedEnd(std::size_t at) const;
    std::optional<std::size_t> numberEnd(std::size_t at) const;

    std::string_view text_;
    // Openings whose value was still open where a search failed: a search from them fails alike.
    std::vector<bool> failedOpening_;
    // The text last searched from its opening quote: where it started, the last byte it covers,
    // and its end (empty when it has none).
    std::size_t lastTextStart_ = 0;
    std::size_t lastTextStop_ = 0;
    std::optional<std::size_t> lastTextEnd_;
    // The openings of the value being followed, innermost last; kept to spare allocations.
    std::vector<std::uint32_t> open_;
};

} // namespace quarvel::platform
