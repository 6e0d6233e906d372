#pragma once

#include "platform/graphics/Layer.h"
#include "platform/graphics/Path.h"

namespace quarvel::graphics {

// A layer that paints a path: filled, then stroked up to strokeEnd of its length.
class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> make() { return std::make_shared<ShapeLayer>(); }

    const Path& path() const { return path_; }
    void setPath(Path path) { path_ = std::move(path); }
    // Absent: not stroked (the default).
    const std::optional<Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<Color> color) { strokeColor_ = color; }
    // Absent: not filled. The default is opaque black, as on the reference platform.
    const std::optional<Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> color) { fillColor_ = color; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width); // negative or non-finite widths are ignored
    LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(LineJoin join) { lineJoin_ = join; }
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap cap) { lineCap_ = cap; }
    const std::vector<double>& lineDash() const { return lineDash_; }
    void setLineDash(std::vector<double> lengths); // invalid lengths (negative, all zero) ignored
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double end); // clamped to 0...1

    double modelValue(AnimatedProperty property) const override;

protected:
    void renderContent(std::vector<DisplayItem>& items) const override;
    void describeContent(nlohmann::json& out, InterfaceStyle style) const override;

private:
    Path path_;
    std::optional<Color> strokeColor_;
    std::optional<Color> fillColor_ = Color::black();
    double lineWidth_ = 1;
    LineJoin lineJoin_ = LineJoin::miter;
    LineCap lineCap_ = LineCap::butt;
    std::vector<double> lineDash_;
    double strokeEnd_ = 1;
};

} // namespace quarvel::graphics
