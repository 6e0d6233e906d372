#pragma once

#include <optional>
#include <string>

namespace quarvel::display {

// Opens a URL in the user's browser: $BROWSER when set, else xdg-open, else sensible-browser.
// The URL is passed as one argument to the program, never through a shell. Returns the problem
// when no browser could be started.
std::optional<std::string> openInBrowser(const std::string& url);

} // namespace quarvel::display
