#pragma once

#include "platform/ui/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// The colour a chart shows. A system colour is read in the appearance of this moment, as a chart
// is built for the appearance it is shown in.
ui::Color chartColor(const ui::Color& color);

// What a chart is drawn on: the system background of this moment's appearance.
ui::Color chartBackgroundColor();
// Texts of a chart (its title, axis names and numbers, legend, the labels of a drawing): the
// colour itself where it reads on the chart's background (4.5:1), else the least shade of it,
// toward black or white, that does. Without a colour: the system grey.
ui::Color chartTextColor();
ui::Color chartTextColor(const ui::Color& color);
// Curves, bars, points and the lines of a drawing: the colour itself where it stands out from the
// chart's background (3:1), else the least shade of it that does. A "#rrggbb" text that cannot be
// read is black.
ui::Color chartMarkColor(const ui::Color& color);
ui::Color chartMarkColor(std::string_view hex);
std::vector<ui::Color> chartMarkColors(const std::vector<std::string>& hexes);

} // namespace quarvel
