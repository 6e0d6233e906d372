#pragma once

#include <compare>

namespace quarvel::ui {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect makeRect(double x, double y, double width, double height) {
    return Rect{Point{x, y}, Size{width, height}};
}

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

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
