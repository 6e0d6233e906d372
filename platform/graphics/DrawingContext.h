#pragma once

#include "platform/graphics/DisplayList.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quarvel::graphics {

struct TextAttributes {
    Font font;
    std::optional<Color> color; // absent: black
};

// A drawing context in the manner of a Core Graphics context: graphics state (colours, line
// width, dash, transform) with save/restore, a current path consumed by each paint, and text
// drawing. Nothing is rasterised: every paint appends an item to a display list.
class DrawingContext {
public:
    explicit DrawingContext(Size canvasSize);

    // State stack. A restore without a matching save changes nothing.
    void saveGState();
    void restoreGState();
    std::size_t gStateDepth() const { return saved_.size(); }

    // The transform applies to everything painted afterwards (until restored).
    void translateBy(double dx, double dy);
    void rotateBy(double radians);
    void scaleBy(double sx, double sy);
    void concatenate(const AffineTransform& transform);
    const AffineTransform& ctm() const { return state_.transform; }

    void setStrokeColor(const Color& color) { state_.stroke.color = color; }
    void setFillColor(const Color& color) { state_.fill = color; }
    // Negative or non-finite widths are ignored.
    void setLineWidth(double width);
    // Empty lengths give a solid line; lengths that are negative, non-finite or all zero are
    // ignored (the previous dash stays).
    void setLineDash(double phase, std::vector<double> lengths);
    void setLineCap(LineCap cap) { state_.stroke.cap = cap; }
    void setLineJoin(LineJoin join) { state_.stroke.join = join; }
    const StrokeStyle& strokeStyle() const { return state_.stroke; }
    const Color& fillColor() const { return state_.fill; }

    // Current path, painted and cleared by strokePath/fillPath.
    void beginPath() { currentPath_ = Path(); }
    void move(Point to) { currentPath_.moveTo(to); }
    void addLine(Point to) { currentPath_.lineTo(to); }
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
        currentPath_.addArc(center, radius, startAngle, endAngle, clockwise);
    }
    void addEllipse(Rect rect) { currentPath_.addEllipse(rect); }
    void addRect(Rect rect) { currentPath_.addRect(rect); }
    void addPath(const Path& path) { currentPath_.append(path); }
    void closePath() { currentPath_.close(); }
    void strokePath();
    void fillPath();

    void strokePath(const Path& path);
    void fillPath(const Path& path);
    void strokeEllipse(Rect rect) { strokePath(Path::ellipse(rect)); }
    void fillEllipse(Rect rect) { fillPath(Path::ellipse(rect)); }
    void strokeRect(Rect rect) { strokePath(Path::rectangle(rect)); }
    void fillRect(Rect rect) { fillPath(Path::rectangle(rect)); }

    // Text whose top-left corner is `point`; returns the box it takes (measureText).
    Rect drawText(std::string_view text, Point point, const TextAttributes& attributes);
    // Text laid out from the top-left corner of `rect`.
    void drawText(std::string_view text, Rect rect, const TextAttributes& attributes);

    const DisplayList& displayList() const { return list_; }
    DisplayList takeDisplayList();
    // Room for about `count` drawing calls (see DisplayList::reserve).
    void reserveItems(std::size_t count) { list_.reserve(count); }

private:
    struct State {
        AffineTransform transform;
        StrokeStyle stroke;
        Color fill = Color::black();
    };

    State state_;
    std::vector<State> saved_;
    Path currentPath_;
    DisplayList list_;
};

} // namespace quarvel::graphics
