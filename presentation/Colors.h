#pragma once

#include "platform/ui/Color.h"

namespace quarvel {

// Shared colours of the user interface, each made once at first use. System colours keep their
// name, so the display follows a later switch between light and dark.

// Palette text when lightText is clear: white 0.1.
const ui::Color& darkTextColor();
// Palette text when lightText is set, and the loading indicator in dark mode: white 0.9.
const ui::Color& lightTextColor();
// Labels of cells; the toast background at alpha 0.8.
const ui::Color& primaryTextColor();
// Backgrounds of cell input fields and charts.
const ui::Color& primaryBackgroundColor();
// Titles of disabled tab items, chart greys.
const ui::Color& inactiveTitleColor();
// The light-mode shadow of keys and star views.
const ui::Color& shadowGrayColor();
// The light-mode shadow of table headers and cards.
const ui::Color& shadowLabelColor();
// Toast text; the loading indicator in light mode.
const ui::Color& toastTextColor();
// The normal border of a calculator input field: system grey when the interface is dark at first
// use, else the fourth system grey. Chosen once for the life of the process.
const ui::Color& fieldBorderColor();
// Background layer of an enabled input field.
const ui::Color& enabledFieldBackgroundColor();
// Background layer of an input field locked because enough fields are filled.
const ui::Color& disabledFieldBackgroundColor();
// The alpha of every palette colour.
inline constexpr double opaqueAlpha = 1.0;

// Whether the interface is dark now.
bool isDarkInterface();

} // namespace quarvel
