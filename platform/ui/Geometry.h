#pragma once

#include "platform/graphics/Geometry.h"

#include <compare>

namespace quarvel::ui {

// Views share the drawing geometry types.
using graphics::EdgeInsets;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

inline Rect makeRect(double x, double y, double width, double height) {
    return Rect::make(x, y, width, height);
}

// A row (table) or an item (collection) in a section.
struct IndexPath {
    int section = 0;
    int row = 0;
    int item() const { return row; }
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

enum class Axis { Horizontal, Vertical };

enum class TextAlignment { Natural, Left, Center, Right, Justified };

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
};

const char* textAlignmentName(TextAlignment);
const char* contentModeName(ContentMode);

} // namespace quarvel::ui
