/*
 * Holds the traits of the one main screen and passes changes on to the windows. The setters check
 * their input, alter a copy of the current traits and hand it to update(), which stores it and
 * notifies Window. The idiom is derived from the width, so it changes along with the size.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/Window.h"

#include <cmath>

namespace quarvel::ui {

namespace {

UserInterfaceIdiom idiomForWidth(double width) {
    // The limit itself counts as Pad: 768 gives Pad, 767 and the default 390 give Phone. Height
    // plays no part.
    return width >= Screen::kPadMinimumWidth ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
}

bool isNonNegative(double value) {
    // Comparisons alone would let positive infinity through, hence the isfinite test.
    return std::isfinite(value) && value >= 0;
}

TraitCollection defaultTraits() {
    TraitCollection traits;
    traits.screenSize = Screen::kDefaultSize;
    traits.userInterfaceIdiom = idiomForWidth(traits.screenSize.width);
    return traits;
}

} // namespace

TraitCollection TraitCollection::current() {
    return Screen::main().traitCollection();
}

const char* userInterfaceStyleName(UserInterfaceStyle style) {
    return style == UserInterfaceStyle::Dark ? "dark" : "light";
}

const char* userInterfaceIdiomName(UserInterfaceIdiom idiom) {
    return idiom == UserInterfaceIdiom::Pad ? "pad" : "phone";
}

Screen::Screen() : traits_(defaultTraits()) {}

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

void Screen::setUserInterfaceStyle(UserInterfaceStyle style) {
    TraitCollection next = traits_;
    next.userInterfaceStyle = style;
    update(next);
}

bool Screen::setSize(Size size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width <= 0 ||
        size.height <= 0) {
        return false;
    }
    TraitCollection next = traits_;
    next.screenSize = size;
    // Size and idiom go into the same copy, so crossing the limit causes one notification, not
    // two.
    next.userInterfaceIdiom = idiomForWidth(size.width);
    update(next);
    return true;
}

bool Screen::setScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0) {
        return false;
    }
    TraitCollection next = traits_;
    next.displayScale = scale;
    update(next);
    return true;
}

bool Screen::setSafeAreaInsets(EdgeInsets insets) {
    if (!isNonNegative(insets.top) || !isNonNegative(insets.left) ||
        !isNonNegative(insets.bottom) || !isNonNegative(insets.right)) {
        return false;
    }
    TraitCollection next = traits_;
    next.safeAreaInsets = insets;
    update(next);
    return true;
}

void Screen::reset() {
    update(defaultTraits());
}

void Screen::update(TraitCollection next) {
    // Setting a value that is already in place stops here, without a notification.
    if (next == traits_) {
        return;
    }
    const TraitCollection previous = traits_;
    // Stored before the windows are told, so code that reads TraitCollection::current() while
    // reacting gets the new traits; the old ones travel as the argument.
    traits_ = next;
    Window::screenTraitsDidChange(previous);
}

} // namespace quarvel::ui
