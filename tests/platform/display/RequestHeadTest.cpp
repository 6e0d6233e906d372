/*
 * Runs a table of raw request bytes through scanRequestHead under one small pair of limits and
 * compares the status and body length reported for each row, so a new framing rule needs just
 * another row.
 */
#include "platform/display/RequestHead.h"

#include <gtest/gtest.h>

namespace quarvel::display {
namespace {

TEST(RequestHead, FramesOnlyUnambiguousHeadsWithinTheLimits) {
    struct Case {
        const char* what;
        std::string bytes;
        HeadStatus status;
        // Rows that leave this out expect 0, which also holds malformed and unfinished heads to
        // reporting no body length.
        std::size_t contentLength = 0;
    };
    // Five header lines come to 46 bytes with the request line, well under 128, so it is the limit
    // of 4 lines that refuses this text.
    const std::string many = [] {
        std::string head = "GET / HTTP/1.1\r\n";
        for (int i = 0; i < 5; ++i) {
            head += "X: y\r\n";
        }
        return head;
    }();
    const Case cases[] = {
        {"half a head", "GET / HTTP/1.1\r\nHost: a", HeadStatus::Incomplete},
        {"a plain GET", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", HeadStatus::Complete},
        {"a body follows", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 12\r\n\r\n{}",
         HeadStatus::Complete, 12},
        {"the same length twice",
         "POST / HTTP/1.1\r\ncontent-length: 3\r\nContent-Length: 3\r\n\r\n", HeadStatus::Complete,
         3},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n",
         HeadStatus::Malformed},
        {"a signed length", "POST / HTTP/1.1\r\nContent-Length: +3\r\n\r\n", HeadStatus::Malformed},
        {"two hosts in any case", "GET / HTTP/1.1\r\nHost: a\r\nhOST: b\r\n\r\n",
         HeadStatus::Malformed},
        {"a folded line", "GET / HTTP/1.1\r\nHost: a\r\n  b\r\n\r\n", HeadStatus::Malformed},
        {"space before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", HeadStatus::Malformed},
        {"a bare CR", "GET / HTTP/1.1\r\nX: a\rHost: b\r\n\r\n", HeadStatus::Malformed},
        {"too many lines, unfinished", many, HeadStatus::TooLarge},
        {"too many bytes, unfinished", "GET /" + std::string(200, 'a'), HeadStatus::TooLarge},
    };
    const HeadLimits limits{128, 4};
    for (const auto& c : cases) {
        const auto head = scanRequestHead(c.bytes, limits);
        EXPECT_EQ(head.status, c.status) << c.what << ": " << head.problem;
        EXPECT_EQ(head.contentLength, c.contentLength) << c.what;
    }
    // The head is 16 bytes of request line, 9 of Host line and 2 of blank line, 27 in all; the
    // trailing GET is not counted.
    EXPECT_EQ(scanRequestHead("GET / HTTP/1.1\r\nHost: a\r\n\r\nGET", limits).headBytes, 27u);
}

} // namespace
} // namespace quarvel::display
