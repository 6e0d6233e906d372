#pragma once

#include "platform/ui/Color.h"

#include <string>

namespace quarvel {

// The "#rrggbb" text that chart options take. A system colour is read in the appearance of this
// moment, as a chart is built for the appearance it is shown in.
std::string chartHexString(const ui::Color& color);

} // namespace quarvel
