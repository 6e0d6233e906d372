#pragma once

#include <string>
#include <string_view>

namespace quarvel::platform {

// Replaces every occurrence of `key` in `text`, left to right and without overlap; the
// replacement is inserted literally and never searched again. An empty key has no occurrences.
void replaceAll(std::string& text, std::string_view key, std::string_view replacement);

// The same on a copy.
std::string replacingAll(std::string text, std::string_view key, std::string_view replacement);

} // namespace quarvel::platform
