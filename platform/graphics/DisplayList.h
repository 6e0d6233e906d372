#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quarvel::graphics {

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

// The names SVG and the display use: "butt", "round", "square" and "miter", "round", "bevel".
const char* lineCapName(LineCap);
const char* lineJoinName(LineJoin);
// A paint colour for the display: its CSS text (a system colour as it looks in `style`), or null
// when there is none.
nlohmann::json colorJson(const std::optional<Color>& color,
                         InterfaceStyle style = InterfaceStyle::Light);

struct StrokeStyle {
    Color color = Color::black();
    double width = 1;
    std::vector<double> dash; // empty: a solid line
    double dashPhase = 0;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

// A painted outline. `strokeEnd` (0...1) is the fraction of the outline's length stroked.
struct PathItem {
    Path path;
    AffineTransform transform;
    std::optional<Color> fill;
    std::optional<StrokeStyle> stroke;
    double strokeEnd = 1;
};

// Text laid out from the top-left corner of `rect` (its size is the measured or given box).
struct TextItem {
    std::string text;
    Font font;
    Color color = Color::black();
    Rect rect;
    AffineTransform transform;
};

struct DisplayItem;

// Items drawn together under one transform and opacity (a layer and its sublayers).
struct GroupItem {
    AffineTransform transform;
    double opacity = 1;
    std::string name;
    std::vector<DisplayItem> items;
};

struct DisplayItem {
    std::variant<PathItem, TextItem, GroupItem> content;
};

// What a drawing recorded, in painting order, on a canvas of `size`.
class DisplayList {
public:
    explicit DisplayList(Size size = {}) : size_(size) {}

    Size size() const { return size_; }
    const std::vector<DisplayItem>& items() const { return items_; }
    void add(DisplayItem item) { items_.push_back(std::move(item)); }
    // Room for `count` items, so that a large drawing does not move its items as it grows.
    void reserve(std::size_t count) { items_.reserve(count); }

    // A standalone SVG document of the canvas size; system colours as they look in `style`.
    std::string svg(InterfaceStyle style = InterfaceStyle::Light) const;
    // {"width","height","items":[{"kind":"path"|"text"|"group", ...}]}; see DisplayList.cpp.
    nlohmann::json json() const;
    std::string jsonText() const;

private:
    Size size_;
    std::vector<DisplayItem> items_;
};

} // namespace quarvel::graphics
