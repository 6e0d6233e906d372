#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quarvel::display {

// How much of a request head a connection may send before it is refused.
struct HeadLimits {
    std::size_t maxBytes = 16 * 1024; // request line, header lines and the blank line
    std::size_t maxLines = 64;        // header lines, the request line not counted
};

enum class HeadStatus {
    Incomplete, // the blank line has not arrived yet
    Complete,
    TooLarge,  // 431
    Malformed, // 400
};

// What the framing of one request is, read from its head before the HTTP library sees it.
struct RequestHead {
    HeadStatus status = HeadStatus::Incomplete;
    std::size_t headBytes = 0;     // up to and including the blank line
    std::size_t contentLength = 0; // declared body length
    bool chunked = false;          // Transfer-Encoding: the body's end is only known by parsing it
    std::string problem;           // why the head is refused
};

// Checks a request head as it arrives: its size, its number of lines, one Host, one body length,
// and only CRLF line ends (a bare CR or LF could make two readers see different headers).
// `buffer` starts at the request line.
RequestHead scanRequestHead(std::string_view buffer, const HeadLimits& limits);

// Header names and tokens compare without regard to ASCII case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// A header value without the spaces and tabs around it.
std::string_view trimmed(std::string_view text);

} // namespace quarvel::display
