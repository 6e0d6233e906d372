#pragma once

#include "platform/ui/Screen.h"

namespace quarvel::shell {

// Screen-size classes of the running device, for layout constants of small phones.
enum class DisplayType {
    unknown,
    iphone4,       // phone, longer side below 568 points
    iphone5,       // phone, longer side 568 points
    iphone6,       // phone, longer side 667 points
    iphone6plus,   // phone, longer side 736 points
    iPadNonRetina, // tablet, scale below 2
    iPad,          // tablet, scale 2 or more, longer side 1024 points
    iPadProBig,    // tablet, longer side 1366 points
};

class Display {
public:
    // The class of the main screen now (computed on every call).
    static DisplayType currentType();
    // The class of a screen with these traits.
    static DisplayType type(const ui::TraitCollection& traits);
};

} // namespace quarvel::shell
