#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"

#include <string>

namespace quarvel::chartcolors {

// The shared colours the charts use, as colours and as the "#rrggbb" texts chart options take.
ui::Color inactiveTitleColor();
ui::Color primaryBackgroundColor();
ui::Color primaryTextColor();
ui::Color shadowLabelColor();
ui::Color paletteAccentColor();
std::string hexString(const ui::Color& color);
bool isDarkMode();
void applyCardShadow(ui::Layer& layer);

} // namespace quarvel::chartcolors
