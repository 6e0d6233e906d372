#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel::display {

// What the guard needs to know of one HTTP request.
struct RequestInfo {
    std::string method;
    std::string path;
    std::optional<std::string> host;
    std::optional<std::string> origin;
    std::optional<std::string> tokenHeader; // X-Quarvel-Token
    std::optional<std::string> cookie;      // the whole Cookie header
    std::optional<std::string> tokenQuery;  // ?token= (only the page itself may carry it)
};

struct Rejection {
    int status;
    std::string message;
};

// Checks that a request comes from the page this process served: the Host names the loopback
// address and our port (no DNS rebinding), the Origin matches when sent, and every request but the
// page itself carries the launch token, in a header or the cookie the page set.
class RequestGuard {
public:
    RequestGuard(std::string token, std::uint16_t port);

    std::optional<Rejection> check(const RequestInfo& request) const;

    // The page request: "/" or "/index.html".
    static bool isPagePath(std::string_view path);
    // The Set-Cookie value that lets the page's own requests pass.
    std::string sessionCookie() const;
    const std::string& token() const { return token_; }
    void setPort(std::uint16_t port) { port_ = port; }

private:
    bool hostAllowed(std::string_view host) const;
    bool originAllowed(std::string_view origin) const;
    bool tokenMatches(std::string_view candidate) const;
    std::optional<std::string> cookieToken(std::string_view cookieHeader) const;

    std::string token_;
    std::uint16_t port_;
};

// A random token of 32 hexadecimal digits from the system's random source.
std::string makeLaunchToken();

} // namespace quarvel::display
