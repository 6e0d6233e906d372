#pragma once

#include "core/AppKey.h"
#include "platform/ui/Color.h"

namespace quarvel {

// A calculator's colours. Text on palette-coloured surfaces is light when lightText is set.
struct Palette {
    bool lightText = false;
    ui::Color c1; // base: tab bar, popup cells, keys tagged 103
    ui::Color c2; // darker shade: status bar, popup table, keys tagged 101
    ui::Color c3; // lighter shade: toolbars, side menu, popup highlight, keys tagged 102
    ui::Color c4; // accent: chart colours, tab-bar line, plus icons, keys tagged 104
    ui::Color c5; // second accent, clear for most calculators: keys tagged 105

    friend bool operator==(const Palette&, const Palette&) = default;
};

// The calculator's fixed palette, as designed (not adjusted for dark mode).
Palette themePalette(AppKey key);

// Makes the calculator's palette current, each colour adjusted for the appearance of this
// moment; after a switch between light and dark the slots read adjusted for the new one.
void applyThemePalette(AppKey key);

// The greys of no calculator, for the appearance of this moment: light bars with dark text in
// the light appearance, dark bars with light text in the dark one. The current palette holds
// them until a calculator's palette is applied; the selection grid is always framed in them.
Palette neutralPalette();

// The current palette that the shell and the screens paint with. Until a calculator's palette is
// applied, it is the neutral palette of the appearance of the moment.
namespace palette {

bool lightText();
const ui::Color& c1();
const ui::Color& c2();
const ui::Color& c3();
const ui::Color& c4();
const ui::Color& c5();
// lightTextColor when lightText is set, else darkTextColor.
const ui::Color& textColor();
// The whole current palette.
Palette all();
// Back to the state at start: lightText off, every slot unread (tests).
void reset();

} // namespace palette

} // namespace quarvel
