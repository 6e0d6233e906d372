#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel::platform {

enum class UrlOpenError {
    Empty,              // no text at all
    ForbiddenCharacter, // whitespace, a control character or a non-ASCII byte
    UnsupportedScheme,  // anything but http:// and https://
    MissingHost,        // "https://" with nothing after it
};

std::string_view describe(UrlOpenError error);

// Opens external links. Only http and https links are accepted; they go to the handler the
// display installs (the browser opens them), or to the console while there is none.
class UrlOpener {
public:
    using Handler = std::function<void(const std::string&)>;

    static UrlOpener& shared();

    UrlOpener() = default;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    void setHandler(Handler handler);

    // Nothing when the link may be opened, else why not.
    static std::optional<UrlOpenError> check(std::string_view url);
    static bool canOpen(std::string_view url) { return !check(url).has_value(); }
    // Links from settings, stores and the configuration open only over https.
    static bool isHttpsLink(std::string_view url);

    // Hands an accepted link to the handler on the calling thread; a refused link is only
    // reported on the console.
    std::optional<UrlOpenError> open(std::string_view url);

private:
    std::mutex mutex_;
    Handler handler_;
};

} // namespace quarvel::platform
