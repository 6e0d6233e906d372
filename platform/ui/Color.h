#pragma once

#include "platform/graphics/Color.h"

namespace quarvel::ui {

// Views use the drawing colour type, system colours included.
using graphics::Color;
using graphics::InterfaceStyle;
using graphics::SystemColor;
using graphics::systemColorName;

} // namespace quarvel::ui
