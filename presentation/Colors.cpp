/*
 * Hands out shared colours as references to function-local statics, so each is built at its first
 * call and the reference stays valid until the process ends. System colours go through one helper
 * that pairs a colour's name with the interface style the main screen reports at that moment. The
 * two fixed text colours need no screen.
 */
#include "presentation/Colors.h"

#include "platform/ui/Screen.h"

namespace quarvel {
namespace {

// The style is read at call time, but the callers below keep the result in a static, so this runs
// once for each of them.
ui::Color system(ui::SystemColor color) {
    return ui::Color::systemColor(color, ui::Screen::main().userInterfaceStyle());
}

} // namespace

bool isDarkInterface() {
    return ui::Screen::main().traitCollection().isDark();
}

const ui::Color& darkTextColor() {
    static const ui::Color color = ui::Color::white(0.1, opaqueAlpha);
    return color;
}

const ui::Color& lightTextColor() {
    static const ui::Color color = ui::Color::white(0.9, opaqueAlpha);
    return color;
}

const ui::Color& primaryTextColor() {
    static const ui::Color color = system(ui::SystemColor::Label);
    return color;
}

const ui::Color& primaryBackgroundColor() {
    static const ui::Color color = system(ui::SystemColor::SystemBackground);
    return color;
}

const ui::Color& inactiveTitleColor() {
    static const ui::Color color = system(ui::SystemColor::SystemGray);
    return color;
}

const ui::Color& shadowGrayColor() {
    static const ui::Color color = system(ui::SystemColor::SystemGray);
    return color;
}

const ui::Color& shadowLabelColor() {
    static const ui::Color color = system(ui::SystemColor::Label);
    return color;
}

const ui::Color& toastTextColor() {
    static const ui::Color color = system(ui::SystemColor::TertiarySystemGroupedBackground);
    return color;
}

const ui::Color& fieldBorderColor() {
    // The dark test belongs to the initialiser: a first call in light mode settles on SystemGray4,
    // and a later call in dark mode still returns it.
    static const ui::Color color =
        system(isDarkInterface() ? ui::SystemColor::SystemGray : ui::SystemColor::SystemGray4);
    return color;
}

const ui::Color& enabledFieldBackgroundColor() {
    static const ui::Color color = system(ui::SystemColor::SystemBackground);
    return color;
}

const ui::Color& disabledFieldBackgroundColor() {
    static const ui::Color color = system(ui::SystemColor::SystemFill);
    return color;
}

} // namespace quarvel
