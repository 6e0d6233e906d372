/*
 * Finds where a JSON value in a text ends, as the place one past its last byte, without building
 * the value. end chooses by the first byte: containers are walked with an explicit stack, while
 * quoted texts, numbers and words are scanned directly. Two results are remembered between calls
 * on the same text: openings known to fail, and the extent of the quoted text read last. They
 * spare a caller who asks at many places from reading the same bytes again.
 */
#include "platform/foundation/JsonValueEnds.h"

#include <algorithm>
#include <limits>

namespace quarvel::platform {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// What reading a quoted text from its opening quote found: one past its closing quote (empty when
// it has none), and the last byte read.
struct QuotedRead {
    std::optional<std::size_t> end;
    std::size_t stop = 0;
};

// Expects a quote at `at`. On failure, stop is the offending byte, or the text's size when the
// text ran out; textEnd relies on it to know how far the read was in step.
QuotedRead readQuoted(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            return {i + 1, i};
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            return {std::nullopt, i}; // never inside a stored text
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) {
            break;
        }
        const char escaped = text[i + 1];
        if (escaped == 'u') {
            // All four hex digits are checked here, so a quote among them is reported as the
            // failure and not skipped as content.
            for (std::size_t k = i + 2; k < i + 6; ++k) {
                if (k >= text.size() || !isHexDigit(text[k])) {
                    return {std::nullopt, std::min(k, text.size())};
                }
            }
            i += 6;
        } else if (std::string_view(R"("\/bfnrt)").find(escaped) != std::string_view::npos) {
            i += 2;
        } else {
            return {std::nullopt, i + 1};
        }
    }
    return {std::nullopt, text.size()};
}

} // namespace

JsonValueEnds::JsonValueEnds(std::string_view text)
    // Openings are kept as 32-bit places; no stored text comes near that size.
    : text_(text.substr(0, std::numeric_limits<std::uint32_t>::max())),
      failedOpening_(text_.size(), false) {}

std::size_t JsonValueEnds::skipSpace(std::size_t at) const {
    while (at < text_.size() && isSpace(text_[at])) {
        ++at;
    }
    return std::min(at, text_.size());
}

// Expects the first byte of a value: leading blanks are not skipped and give no end.
std::optional<std::size_t> JsonValueEnds::end(std::size_t at) {
    if (at >= text_.size()) {
        return std::nullopt;
    }
    const char c = text_[at];
    if (c == '{' || c == '[') {
        return failedOpening_[at] ? std::nullopt : containerEnd(at);
    }
    return c == '"' ? textEnd(at) : scalarEnd(at);
}

std::optional<std::size_t> JsonValueEnds::textEnd(std::size_t at) {
    // A quote inside the text read last is an escaped one (its closing quote ends the text): from
    // the byte after it the two reads are in step, so they end alike.
    if (at > lastTextStart_ && at < lastTextStop_) {
        // In "a\"b" the quotes stand at 0, 3 and 5. Reading from 0 gives end 6 and stop 5; asking
        // at 3 then returns 6 without a read. The quote at 5 is not below stop, so it starts a new
        // read.
        return lastTextEnd_;
    }
    const auto read = readQuoted(text_, at);
    lastTextStart_ = at;
    lastTextStop_ = read.stop;
    lastTextEnd_ = read.end;
    return read.end;
}

// Leaves the remembered text alone, so texts met inside a container do not replace what textEnd
// read last.
std::optional<std::size_t> JsonValueEnds::quotedEnd(std::size_t at) const {
    return readQuoted(text_, at).end;
}

std::optional<std::size_t> JsonValueEnds::numberEnd(std::size_t at) const {
    std::size_t i = at;
    const auto digits = [this, &i] {
        const std::size_t from = i;
        while (i < text_.size() && isDigit(text_[i])) {
            ++i;
        }
        return i > from;
    };
    if (i < text_.size() && text_[i] == '-') {
        ++i;
    }
    // A leading zero stands alone: for "01" the number ends after the 0. Inside a container the 1
    // that follows is neither a comma nor a closing bracket, so the container fails.
    if (i < text_.size() && text_[i] == '0') {
        ++i;
    } else if (!digits()) {
        return std::nullopt;
    }
    if (i < text_.size() && text_[i] == '.') {
        ++i;
        // A point or exponent without digits fails the whole number; "1." does not fall back to
        // "1".
        if (!digits()) {
            return std::nullopt;
        }
    }
    if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
        ++i;
        if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) {
            ++i;
        }
        if (!digits()) {
            return std::nullopt;
        }
    }
    return i;
}

std::optional<std::size_t> JsonValueEnds::scalarEnd(std::size_t at) const {
    if (at >= text_.size()) {
        return std::nullopt;
    }
    const char c = text_[at];
    if (c == '"') {
        return quotedEnd(at);
    }
    if (c == '-' || isDigit(c)) {
        return numberEnd(at);
    }
    // The byte after the word is not looked at: "nullx" ends after four bytes, and it is for the
    // caller to judge what follows.
    for (const std::string_view word : {"true", "false", "null"}) {
        if (text_.substr(at, word.size()) == word) {
            return at + word.size();
        }
    }
    return std::nullopt;
}

// Keeps the unclosed openings in open_ instead of recursing, so deep nesting does not use up the
// call stack. For {"a":[1,2]} it pushes 0 and 5, pops 5 at the "]" and 0 at the "}", and returns
// 11.
std::optional<std::size_t> JsonValueEnds::containerEnd(std::size_t at) {
    // A failed walk leaves its openings behind, so they must be cleared first.
    open_.clear();
    const std::size_t size = text_.size();
    const auto fail = [this]() -> std::optional<std::size_t> {
        // Whatever is still open here would fail at the same byte if asked about itself, so each
        // one is marked. For "[[[" the first call marks 0, 1 and 2, and later calls at 1 and 2
        // answer at once.
        for (const auto opening : open_) {
            failedOpening_[opening] = true;
        }
        return std::nullopt;
    };
    // A member's name and colon, from `i`; the place of its value.
    const auto member = [this, size](std::size_t i) -> std::optional<std::size_t> {
        const auto name = i < size && text_[i] == '"' ? quotedEnd(i) : std::nullopt;
        if (!name) {
            return std::nullopt;
        }
        const std::size_t colon = skipSpace(*name);
        if (colon >= size || text_[colon] != ':') {
            return std::nullopt;
        }
        return skipSpace(colon + 1);
    };
    std::size_t i = at;
    for (;;) {
        // A value starts at `i`.
        if (i >= size) {
            return fail();
        }
        const char c = text_[i];
        if (c == '{' || c == '[') {
            open_.push_back(static_cast<std::uint32_t>(i));
            i = skipSpace(i + 1);
            // An empty container is recognised only right after its opening. After a comma a value
            // or a member must follow, which is why "[1,]" fails.
            if (i < size && text_[i] == (c == '{' ? '}' : ']')) {
                open_.pop_back();
                ++i;
            } else if (c == '{') {
                const auto value = member(i);
                if (!value) {
                    return fail();
                }
                i = *value;
                continue;
            } else {
                continue;
            }
        } else {
            const auto end = scalarEnd(i);
            if (!end) {
                return fail();
            }
            i = *end;
        }
        // A value ended at `i`: the containers it closes, then the next value.
        for (;;) {
            // The outermost container has just closed; what follows it is not examined.
            if (open_.empty()) {
                return i;
            }
            i = skipSpace(i);
            if (i >= size) {
                return fail();
            }
            // The byte at the innermost opening tells which bracket may close it and whether a
            // name must follow a comma, so the stack needs to hold only places.
            const bool inObject = text_[open_.back()] == '{';
            if (text_[i] == (inObject ? '}' : ']')) {
                open_.pop_back();
                ++i;
                continue;
            }
            if (text_[i] != ',') {
                return fail();
            }
            i = skipSpace(i + 1);
            if (inObject) {
                const auto value = member(i);
                if (!value) {
                    return fail();
                }
                i = *value;
            }
            // Leaves the closing loop with `i` at the next value; the outer loop checks whether
            // the text ends there.
            break;
        }
    }
}

} // namespace quarvel::platform
