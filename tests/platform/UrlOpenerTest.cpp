/*
 * Feeds links to UrlOpener's static check and canOpen, then to open on an instance, and compares
 * the verdicts. An empty optional means that the link was accepted, from check and open alike. The
 * later tests follow a link past the verdict: to the installed handler, to an escaped notice on
 * stderr when it is refused, or to stdout when no handler is set.
 */
#include "platform/foundation/UrlOpener.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quarvel::platform {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// Puts the verdict into words, so that a failed comparison prints the reason instead of the raw
// bytes of an optional.
std::string show(const std::optional<UrlOpenError>& error) {
    return error ? std::string(describe(*error)) : "accepted";
}

TEST(UrlOpener, AcceptsOnlyWellFormedHttpAndHttpsLinks) {
    using namespace std::string_literals;
    using enum UrlOpenError;
    const struct {
        std::string url;
        std::optional<UrlOpenError> expected;
    } cases[] = {
        {"https://example.org", std::nullopt},
        {"https://example.org/a/b?c=d#e", std::nullopt},
        {"http://example.org:8080/", std::nullopt},
        {"HTTPS://Example.org/", std::nullopt},
        {"https://user@example.org/", std::nullopt},
        {"https://[::1]:8443/x", std::nullopt},
        {"", Empty},
        {"ftp://example.org/file", UnsupportedScheme},
        {"file:///etc/passwd", UnsupportedScheme},
        {"javascript:alert(1)", UnsupportedScheme},
        {"mailto:someone@example.org", UnsupportedScheme},
        {"quarvelapp://open", UnsupportedScheme},
        {"https:example.org", UnsupportedScheme},
        {"//example.org", UnsupportedScheme},
        {"example.org", UnsupportedScheme},
        {"https://", MissingHost},
        {"https:///path", MissingHost},
        {"https://user@/path", MissingHost},
        {"https://:443/", MissingHost},
        {" https://example.org", ForbiddenCharacter},
        {"https://example.org/a b", ForbiddenCharacter},
        {"https://example.org/\t", ForbiddenCharacter},
        {"https://example.org/\n", ForbiddenCharacter},
        {"https://example.org/\r\nSet-Cookie:x", ForbiddenCharacter},
        {"https://example.org/"s + '\0', ForbiddenCharacter},
        {"https://example.org/\x7f", ForbiddenCharacter},
        {"https://example.org/\x1b[2J", ForbiddenCharacter},
        {"https://exämple.org/", ForbiddenCharacter},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(UrlOpener::check(c.url)), show(c.expected)) << "link \"" << c.url << "\"";
        EXPECT_EQ(UrlOpener::canOpen(c.url), !c.expected.has_value()) << "link \"" << c.url << "\"";
    }
}

TEST(UrlOpener, HandsAcceptedLinksToTheHandlerOnly) {
    UrlOpener opener;
    std::vector<std::string> opened;
    opener.setHandler([&](const std::string& url) { opened.push_back(url); });

    EXPECT_EQ(opener.open("https://example.org/rate"), std::nullopt);
    // Capturing starts after the accepted link, so the console text holds the output of the two
    // refusals alone.
    CaptureStderr();
    EXPECT_EQ(opener.open("quarvelapp://open"), UrlOpenError::UnsupportedScheme);
    EXPECT_EQ(opener.open("https://example.org/\x1b[2J"), UrlOpenError::ForbiddenCharacter);
    const std::string console = GetCapturedStderr();

    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/rate"});
    EXPECT_NE(console.find("not opening link \"quarvelapp://open\": only http and https"),
              std::string::npos)
        << console;
    // Control characters are escaped, not sent to the terminal.
    EXPECT_NE(console.find("\\x1b[2J"), std::string::npos) << console;
    // The check above finds the escaped spelling; this one proves that the raw escape byte was not
    // written as well.
    EXPECT_EQ(console.find('\x1b'), std::string::npos) << console;
}

TEST(UrlOpener, PrintsLinksWhileNoHandlerIsInstalled) {
    UrlOpener opener;
    CaptureStdout();
    // Printing the link counts as opening it, so no error comes back.
    EXPECT_EQ(opener.open("https://example.org/invite"), std::nullopt);
    EXPECT_EQ(GetCapturedStdout(), "Open link: https://example.org/invite\n");
}

} // namespace
} // namespace quarvel::platform
