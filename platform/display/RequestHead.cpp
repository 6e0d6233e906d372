/*
 * Checks the framing of an HTTP request head held in a buffer that may still be growing.
 * scanRequestHead() looks for the blank line, applies the size limits, then walks the header lines
 * for Host, Content-Length and Transfer-Encoding. An incomplete head gives a default result, and
 * the caller scans again from the request line once more bytes are there. The request line is
 * skipped here, apart from the check for stray line-end and NUL bytes.
 */
#include "platform/display/RequestHead.h"

#include <algorithm>
#include <charconv>

namespace quarvel::display {

// The sizes must be compared first, because std::equal gets no end for b and would read past a
// shorter one.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

namespace {

// Going through unsigned char puts bytes of 0x80 and above over the upper bound, where a signed
// char would be negative.
bool isTokenCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) {
        return false;
    }
    return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

} // namespace

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

namespace {

RequestHead refused(HeadStatus status, std::string problem) {
    RequestHead head;
    head.status = status;
    head.problem = std::move(problem);
    return head;
}

} // namespace

RequestHead scanRequestHead(std::string_view buffer, const HeadLimits& limits) {
    const auto end = buffer.find("\r\n\r\n");
    // Keeps the CRLF of the last line but not the blank line, so in a complete head each line, the
    // last included, ends in CRLF and the search below finds it.
    const auto head = end == std::string_view::npos ? buffer : buffer.substr(0, end + 2);
    const auto lines = static_cast<std::size_t>(std::count(head.begin(), head.end(), '\n'));
    // This runs before the incomplete case returns, so a head that never ends is refused too. The
    // 2 stands for the blank line's CRLF, and the extra line is the request line: with maxLines
    // 64, 65 line feeds pass and 66 do not.
    if (head.size() + (end == std::string_view::npos ? 0 : 2) > limits.maxBytes ||
        lines > limits.maxLines + 1) {
        return refused(HeadStatus::TooLarge, "the request head is too large");
    }
    if (end == std::string_view::npos) {
        return {};
    }

    RequestHead result;
    result.status = HeadStatus::Complete;
    result.headBytes = end + 4;
    std::size_t hosts = 0;
    bool hasLength = false;
    std::size_t start = 0;
    bool requestLine = true;
    while (start < head.size()) {
        const auto lineEnd = head.find("\r\n", start);
        const auto line = head.substr(start, lineEnd - start);
        start = lineEnd + 2;
        // The explicit length 3 keeps the NUL in the set; a plain literal would stop before it.
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
            return refused(HeadStatus::Malformed,
                           "a line of the request head is not ended by CRLF");
        }
        if (requestLine) {
            requestLine = false;
            continue;
        }
        const auto colon = line.find(':');
        const auto name = line.substr(0, colon);
        // A space is no token character, so "Host : x" and continuation lines that begin with a
        // space are refused.
        if (colon == std::string_view::npos || name.empty() ||
            !std::all_of(name.begin(), name.end(), isTokenCharacter)) {
            return refused(HeadStatus::Malformed, "a header line has no valid name");
        }
        const auto value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Host")) {
            if (++hosts > 1) {
                return refused(HeadStatus::Malformed, "the request has more than one Host header");
            }
        } else if (equalsIgnoringCase(name, "Content-Length")) {
            std::size_t length = 0;
            const auto [ptr, error] =
                std::from_chars(value.data(), value.data() + value.size(), length);
            // The whole value must be digits that fit: "+5", "5, 5" and an overflowing number all
            // fail. A repeated header passes if it gives the same length.
            if (value.empty() || error != std::errc{} || ptr != value.data() + value.size() ||
                (hasLength && length != result.contentLength)) {
                return refused(HeadStatus::Malformed, "the request's Content-Length is not valid");
            }
            // Kept apart from the length, since a declared 0 must still clash with
            // Transfer-Encoding below.
            hasLength = true;
            result.contentLength = length;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            result.chunked = true;
        }
    }
    if (result.chunked && hasLength) {
        return refused(HeadStatus::Malformed,
                       "the request has both Content-Length and Transfer-Encoding");
    }
    return result;
}

} // namespace quarvel::display
