#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quarvel::graphics {

// A vector outline built from moves, lines, circular arcs, ellipses and rectangles.
class Path {
public:
    struct MoveTo {
        Point point;
        friend bool operator==(const MoveTo&, const MoveTo&) = default;
    };
    struct LineTo {
        Point point;
        friend bool operator==(const LineTo&, const LineTo&) = default;
    };
    // Angles in radians from the positive x axis. Because y grows downwards, growing angles turn
    // clockwise on screen; `clockwise` says in which direction the arc runs from start to end.
    struct Arc {
        Point center;
        double radius = 0;
        double startAngle = 0;
        double endAngle = 0;
        bool clockwise = true;
        friend bool operator==(const Arc&, const Arc&) = default;
    };
    struct Ellipse {
        Rect rect;
        friend bool operator==(const Ellipse&, const Ellipse&) = default;
    };
    struct Rectangle {
        Rect rect;
        friend bool operator==(const Rectangle&, const Rectangle&) = default;
    };
    struct Close {
        friend bool operator==(const Close&, const Close&) = default;
    };
    using Element = std::variant<MoveTo, LineTo, Arc, Ellipse, Rectangle, Close>;

    static Path arc(Point center, double radius, double startAngle, double endAngle,
                    bool clockwise);
    static Path ellipse(Rect rect);
    static Path rectangle(Rect rect);
    static Path line(Point from, Point to);

    void moveTo(Point point);
    // Without a current point a line starts with a move to its end, as the reference platform does.
    void lineTo(Point point);
    // Joins the current point to the arc's start with a line. A negative or non-finite radius
    // adds nothing.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addEllipse(Rect rect);
    void addRect(Rect rect);
    void close();
    void append(const Path& other);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    std::optional<Point> currentPoint() const { return current_; }

    // The signed angle an arc actually covers: a sweep of a full turn or more in the arc's
    // direction draws the whole circle once; a sweep against the direction wraps around (so 0
    // to 2π counter-clockwise covers nothing, and 0 to -π/2 clockwise covers 3π/2).
    static double sweepOf(const Arc& arc);
    static Point pointOnArc(const Arc& arc, double angle);

    // The outline as SVG path data ("M 0 0 L 10 0 A ...").
    std::string svgData() const;
    // The same data appended to text.
    void appendSvgData(std::string& text) const;

    friend bool operator==(const Path& left, const Path& right) {
        return left.elements_ == right.elements_;
    }

private:
    std::vector<Element> elements_;
    std::optional<Point> current_;
    std::optional<Point> subpathStart_;
};

} // namespace quarvel::graphics
