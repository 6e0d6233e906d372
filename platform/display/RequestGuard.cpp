/*
 * Decides whether an HTTP request may be served, from its Host, Origin, method, path and launch
 * token. check() runs the tests in a fixed order and returns the first rejection, or nothing when
 * the request passes. The token may arrive in a header or in the cookie whose value
 * sessionCookie() builds and cookieToken() reads back, so those two must agree on name and form.
 */
#include "platform/display/RequestGuard.h"

#include <array>
#include <random>

namespace quarvel::display {
namespace {

constexpr std::string_view kCookieName = "quarvel_token";

} // namespace

RequestGuard::RequestGuard(std::string token, std::uint16_t port)
    : token_(std::move(token)), port_(port) {}

bool RequestGuard::isPagePath(std::string_view path) {
    return path == "/" || path == "/index.html";
}

std::string RequestGuard::sessionCookie() const {
    return std::string(kCookieName) + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict";
}

// The match is exact and includes the port: with port 8080, "localhost:8080" passes and a bare
// "localhost" does not.
bool RequestGuard::hostAllowed(std::string_view host) const {
    const std::string port = std::to_string(port_);
    return host == "127.0.0.1:" + port || host == "localhost:" + port;
}

bool RequestGuard::originAllowed(std::string_view origin) const {
    const std::string port = std::to_string(port_);
    return origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
}

// Constant-time comparison so the token cannot be guessed a character at a time.
bool RequestGuard::tokenMatches(std::string_view candidate) const {
    // Without the empty test, a guard with an empty token would accept an empty candidate.
    if (candidate.size() != token_.size() || token_.empty()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < token_.size(); ++i) {
        difference |= static_cast<unsigned char>(candidate[i] ^ token_[i]);
    }
    return difference == 0;
}

std::optional<std::string> RequestGuard::cookieToken(std::string_view header) const {
    while (!header.empty()) {
        const auto end = header.find(';');
        std::string_view pair = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 1);
        while (!pair.empty() && pair.front() == ' ') {
            pair.remove_prefix(1);
        }
        // The character after the name must be '=', so "quarvel_token2=x" is passed over. From
        // "a=1; quarvel_token=ab" the second pair gives "ab"; the first match wins.
        if (pair.starts_with(kCookieName) && pair.size() > kCookieName.size() &&
            pair[kCookieName.size()] == '=') {
            return std::string(pair.substr(kCookieName.size() + 1));
        }
    }
    return std::nullopt;
}

std::optional<Rejection> RequestGuard::check(const RequestInfo& request) const {
    if (!request.host || !hostAllowed(*request.host)) {
        return Rejection{421, "unknown host: Quarvel answers only on its loopback address"};
    }
    if (request.origin && !originAllowed(*request.origin)) {
        return Rejection{403, "cross-origin requests are not allowed"};
    }
    // A GET may come without an Origin, since browsers leave it out of plain navigation and
    // same-origin fetches; other methods must name theirs.
    if (request.method != "GET" && !request.origin) {
        return Rejection{403, "an Origin header is required"};
    }
    // The page itself needs no token, but this exemption must stay below the Host and Origin
    // checks so that they still cover it.
    if (request.method == "GET" && isPagePath(request.path)) {
        return std::nullopt;
    }
    const bool headerOk = request.tokenHeader && tokenMatches(*request.tokenHeader);
    const auto fromCookie = request.cookie ? cookieToken(*request.cookie) : std::nullopt;
    const bool cookieOk = fromCookie && tokenMatches(*fromCookie);
    if (!headerOk && !cookieOk) {
        return Rejection{401, "missing or wrong launch token: open the address Quarvel printed"};
    }
    return std::nullopt;
}

std::string makeLaunchToken() {
    std::random_device device;
    static constexpr std::array<char, 16> digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                    '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string token;
    token.reserve(32);
    // Eight draws of four digits give 32. Each draw supplies its low 16 bits, lowest digit first:
    // a word ending in 0x12ab adds "ba21".
    for (int i = 0; i < 8; ++i) {
        auto word = device();
        for (int j = 0; j < 4; ++j) {
            token.push_back(digits[word & 0xFu]);
            word >>= 4;
        }
    }
    return token;
}

} // namespace quarvel::display
