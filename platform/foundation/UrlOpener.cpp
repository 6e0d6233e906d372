/*
 * Decides whether a link may be opened and passes accepted ones on. check() tests for empty text,
 * forbidden bytes, scheme and host in that order, and the first failure is the answer. open() runs
 * it before anything else, prints a refusal with its unprintable bytes escaped, and otherwise
 * calls the installed handler or writes to the console. The handler is shared state guarded by
 * mutex_.
 */
#include "platform/foundation/UrlOpener.h"

#include <array>
#include <iostream>
#include <utility>

namespace quarvel::platform {

namespace {

bool isForbidden(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte >= 0x7f;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// A refused link may hold control characters; never send them to a terminal as they are.
std::string printable(std::string_view text) {
    static constexpr std::array<char, 16> hex{'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string result;
    for (const char c : text) {
        // As an unsigned value the byte shifts to an index from 0 to 15 even where char is signed;
        // byte 0x1b comes out as \x1b.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            result.append("\\x").push_back(hex[byte >> 4]);
            result.push_back(hex[byte & 0xf]);
        } else {
            result.push_back(c);
        }
    }
    return result;
}

} // namespace

std::string_view describe(UrlOpenError error) {
    switch (error) {
    case UrlOpenError::Empty:
        return "the link is empty";
    case UrlOpenError::ForbiddenCharacter:
        return "the link contains whitespace, a control character or a non-ASCII character";
    case UrlOpenError::UnsupportedScheme:
        return "only http and https links are opened";
    case UrlOpenError::MissingHost:
        return "the link has no host";
    }
    return "the link is not valid";
}

UrlOpener& UrlOpener::shared() {
    static UrlOpener opener;
    return opener;
}

void UrlOpener::setHandler(Handler handler) {
    const std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::optional<UrlOpenError> UrlOpener::check(std::string_view url) {
    if (url.empty()) {
        return UrlOpenError::Empty;
    }
    for (const char c : url) {
        if (isForbidden(c)) {
            return UrlOpenError::ForbiddenCharacter;
        }
    }
    std::string_view rest;
    if (startsWithIgnoringCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithIgnoringCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return UrlOpenError::UnsupportedScheme;
    }
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const auto at = authority.rfind('@');
    const std::string_view hostAndPort =
        at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (hostAndPort.empty() || hostAndPort.front() == ':') {
        return UrlOpenError::MissingHost;
    }
    return std::nullopt;
}

bool UrlOpener::isHttpsLink(std::string_view url) {
    return canOpen(url) && startsWithIgnoringCase(url, "https://");
}

std::optional<UrlOpenError> UrlOpener::open(std::string_view url) {
    if (const auto error = check(url)) {
        std::cerr << "quarvel: not opening link \"" << printable(url) << "\": " << describe(*error)
                  << '\n';
        return error;
    }
    Handler handler;
    {
        // The handler is copied under the lock but called after its release, so it may itself call
        // setHandler() or open() without a deadlock.
        const std::lock_guard lock(mutex_);
        handler = handler_;
    }
    const std::string link(url);
    if (handler) {
        handler(link);
    } else {
        std::cout << "Open link: " << link << std::endl;
    }
    return std::nullopt;
}

} // namespace quarvel::platform
