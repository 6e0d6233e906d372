#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::ui {

class PropertyWriter;

// The drawing properties of a view's backing layer that screens set.
struct LayerStyle {
    double cornerRadius = 0;
    std::optional<Color> shadowColor;
    Size shadowOffset{0, -3};
    double shadowRadius = 3;
    double shadowOpacity = 0;
    double borderWidth = 0;
    std::optional<Color> borderColor;
    bool masksToBounds = false;

    friend bool operator==(const LayerStyle&, const LayerStyle&) = default;
};

// A named child layer (for example a popover's "border" outline or a star of a rating view).
struct Sublayer {
    std::string name;
    LayerStyle style;
    std::optional<Rect> frame;
    std::optional<Color> strokeColor;
    std::optional<Color> fillColor;
    double lineWidth = 0;

    friend bool operator==(const Sublayer&, const Sublayer&) = default;
};

class Layer {
public:
    LayerStyle style;
    std::vector<Sublayer> sublayers;

    Sublayer* sublayerNamed(std::string_view name);
    const Sublayer* sublayerNamed(std::string_view name) const;
    void addSublayer(Sublayer sublayer) { sublayers.push_back(std::move(sublayer)); }

    void serialize(PropertyWriter& writer) const;
};

} // namespace quarvel::ui
