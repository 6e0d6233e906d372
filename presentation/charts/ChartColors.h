#pragma once

#include "platform/ui/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// The colour a chart shows. A system colour is read in the appearance of this moment, as a chart
// is built for the appearance it is shown in.
ui::Color chartColor(const ui::Color& color);
// A chart colour from the "#rrggbb" text that chart data carries; black when unreadable.
ui::Color chartColor(std::string_view hex);
std::vector<ui::Color> chartColors(const std::vector<std::string>& hexes);

} // namespace quarvel
