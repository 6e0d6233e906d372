#include "presentation/charts/ChartColors.h"

#include "platform/ui/Screen.h"

#include <cmath>
#include <cstdio>

namespace quarvel::chartcolors {
namespace {

ui::Color system(ui::SystemColor color) {
    return ui::Color::systemColor(color, ui::TraitCollection::current().userInterfaceStyle);
}

} // namespace

ui::Color inactiveTitleColor() {
    return system(ui::SystemColor::SystemGray);
}
ui::Color primaryBackgroundColor() {
    return system(ui::SystemColor::SystemBackground);
}
ui::Color primaryTextColor() {
    return system(ui::SystemColor::Label);
}
ui::Color shadowLabelColor() {
    return system(ui::SystemColor::Label);
}
ui::Color paletteAccentColor() {
    return ui::Color::white(0.13);
}

std::string hexString(const ui::Color& color) {
    const auto component = [](double value) {
        return static_cast<unsigned>(std::trunc(value * 255));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", component(color.red), component(color.green),
                  component(color.blue));
    return text;
}

bool isDarkMode() {
    return ui::TraitCollection::current().isDark();
}

void applyCardShadow(ui::Layer& layer) {
    const bool dark = isDarkMode();
    layer.style.masksToBounds = false;
    layer.style.shadowColor = shadowLabelColor();
    layer.style.shadowOpacity = 0.5;
    layer.style.shadowOffset = dark ? ui::Size{0, 0} : ui::Size{0, 1.5};
    layer.style.shadowRadius = dark ? 1 : 2;
}

} // namespace quarvel::chartcolors
