/*
 * Adds a path with fill and stroke settings to the layer. The setters keep the stored values in
 * range, and the overrides feed them into the base class's animation, rendering and JSON steps.
 */
#include "platform/graphics/ShapeLayer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace quarvel::graphics {
void ShapeLayer::setLineWidth(double width) {
    if (std::isfinite(width) && width >= 0) {
        lineWidth_ = width;
    }
}

void ShapeLayer::setLineDash(std::vector<double> lengths) {
    // An empty list passes both tests and clears the dashes. {4, 0} is accepted, while {4, -1} and
    // {0, 0} leave the old pattern in place.
    const bool valid = std::all_of(lengths.begin(), lengths.end(),
                                   [](double l) { return std::isfinite(l) && l >= 0; });
    const bool allZero = !lengths.empty() && std::all_of(lengths.begin(), lengths.end(),
                                                         [](double l) { return l == 0; });
    if (valid && !allZero) {
        lineDash_ = std::move(lengths);
    }
}

void ShapeLayer::setStrokeEnd(double end) {
    strokeEnd_ = std::isnan(end) ? 0.0 : std::clamp(end, 0.0, 1.0);
}

double ShapeLayer::modelValue(AnimatedProperty property) const {
    // addAnimation() and presentationValue() call this, so stroke animations without given ends
    // start from strokeEnd_.
    return property == AnimatedProperty::strokeEnd ? strokeEnd_ : Layer::modelValue(property);
}

void ShapeLayer::renderContent(std::vector<DisplayItem>& items) const {
    if (path_.isEmpty()) {
        return;
    }
    std::optional<StrokeStyle> stroke;
    if (strokeColor_) {
        stroke = StrokeStyle{*strokeColor_, lineWidth_, lineDash_, 0, lineCap_, lineJoin_};
    }
    // Animation ends are not limited to 0...1, so the shown value is clamped here.
    const double end = std::clamp(presentationValue(AnimatedProperty::strokeEnd), 0.0, 1.0);
    items.push_back({PathItem{path_, {}, fillColor_, stroke, end}});
}

void ShapeLayer::describeContent(nlohmann::json& out, InterfaceStyle style) const {
    // Replaces the "layer" that json() wrote before calling this.
    out["kind"] = "shape";
    out["path"] = path_.svgData();
    out["strokeColor"] = colorJson(strokeColor_, style);
    out["fillColor"] = colorJson(fillColor_, style);
    out["lineWidth"] = lineWidth_;
    out["lineJoin"] = lineJoinName(lineJoin_);
    out["lineCap"] = lineCapName(lineCap_);
    out["lineDash"] = lineDash_;
    out["strokeEnd"] = strokeEnd_;
}

} // namespace quarvel::graphics
