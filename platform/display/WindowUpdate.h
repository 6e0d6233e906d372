#pragma once

#include "platform/display/WindowSnapshot.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quarvel::display {

// What the page receives about the window, as JSON text:
// {"version", "base", "answered": {page: event}, "window": <layers> or null,
//  "views": [<record>...], "removed": [<id>...]}
// With base 0 it is the whole window: every view's record. Otherwise it brings a page that shows
// version `base` to `version`: the records added or changed since, and the ids of views gone.
// `answered` is a JSON object text; an empty `now.layers` means there is no window.
std::string windowUpdateJson(std::uint64_t version, std::string_view answered,
                             const WindowRecords& now, const WindowRecords* before);

} // namespace quarvel::display
