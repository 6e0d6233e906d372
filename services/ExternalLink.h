#pragma once

#include <string_view>

namespace quarvel::services {

// Links that come from the remote configuration open only when they are https links the
// platform accepts; anything else is refused without a word to the user.
bool isOpenableConfigLink(std::string_view text);

// Opens an accepted link on a later turn of the main queue; ignores any other text.
void openExternalLink(std::string_view text);

} // namespace quarvel::services
