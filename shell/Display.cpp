#include "shell/Display.h"

#include <algorithm>

namespace quarvel::shell {

DisplayType Display::currentType() {
    return type(ui::Screen::main().traitCollection());
}

DisplayType Display::type(const ui::TraitCollection& traits) {
    // The longer side, so the class does not change with the orientation. The sizes are the
    // devices' exact point sizes, hence the exact comparisons.
    const double longer = std::max(traits.screenSize.width, traits.screenSize.height);
    if (traits.userInterfaceIdiom == ui::UserInterfaceIdiom::Phone) {
        if (longer < 568) {
            return DisplayType::iphone4;
        }
        if (longer == 568) {
            return DisplayType::iphone5;
        }
        if (longer == 667) {
            return DisplayType::iphone6;
        }
        if (longer == 736) {
            return DisplayType::iphone6plus;
        }
        return DisplayType::unknown;
    }
    if (!(traits.displayScale >= 2)) {
        return DisplayType::iPadNonRetina;
    }
    if (longer == 1024) {
        return DisplayType::iPad;
    }
    if (longer == 1366) {
        return DisplayType::iPadProBig;
    }
    return DisplayType::unknown;
}

} // namespace quarvel::shell
