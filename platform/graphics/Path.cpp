/*
 * Records an outline as a list of elements and writes it as SVG path data. The building methods
 * append to elements_ and keep current_ and subpathStart_ in step, so that a following line, arc
 * or close knows where it starts. Arc angles are stored as given; sweepOf() interprets them both
 * when addArc() finds the end point and when svgData() draws, so the two agree. Rectangles and
 * ellipses get non-negative sizes before they are stored.
 */
#include "platform/graphics/Path.h"

#include "platform/foundation/Overloaded.h"
#include "platform/graphics/NumberWriter.h"

#include <cmath>
#include <numbers>

namespace quarvel::graphics {
namespace {

using platform::Overloaded;

constexpr double fullTurn = 2 * std::numbers::pi;
// Sweeps within this distance of zero or of a full turn count as exactly that, which absorbs
// rounding in the angles.
constexpr double tinyAngle = 1e-12;

// Covers the same area with non-negative sizes: origin (10, 10) with width -4 and height 6 becomes
// origin (6, 10) with width 4 and height 6.
Rect standardized(Rect rect) {
    if (rect.size.width < 0) {
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

class SvgPathWriter {
public:
    void command(char letter) {
        separate();
        text_ += letter;
    }
    void number(double value) {
        separate();
        appendNumber(text_, value);
    }
    void point(Point p) {
        number(p.x);
        number(p.y);
    }
    // The 0 after the radii is SVG's x-axis rotation, as the ellipses here are never tilted.
    // `sweep` true means growing angles, which is clockwise on screen.
    void arcTo(double rx, double ry, bool largeArc, bool sweep, Point end) {
        command('A');
        number(rx);
        number(ry);
        number(0);
        number(largeArc ? 1 : 0);
        number(sweep ? 1 : 0);
        point(end);
    }
    // Moves the text out, so it must be the last call on the writer.
    std::string take() { return std::move(text_); }

private:
    // Puts one space between tokens and none before the first.
    void separate() {
        if (!text_.empty()) {
            text_ += ' ';
        }
    }
    std::string text_;
};

} // namespace

Path Path::arc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    Path path;
    path.addArc(center, radius, startAngle, endAngle, clockwise);
    return path;
}

Path Path::ellipse(Rect rect) {
    Path path;
    path.addEllipse(rect);
    return path;
}

Path Path::rectangle(Rect rect) {
    Path path;
    path.addRect(rect);
    return path;
}

Path Path::line(Point from, Point to) {
    Path path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

void Path::moveTo(Point point) {
    elements_.emplace_back(MoveTo{point});
    current_ = point;
    subpathStart_ = point;
}

void Path::lineTo(Point point) {
    if (!current_) {
        moveTo(point);
        return;
    }
    elements_.emplace_back(LineTo{point});
    current_ = point;
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    // A rejected arc leaves the current point alone as well, so later elements go on from where
    // the path was.
    if (!std::isfinite(radius) || radius < 0 || !std::isfinite(startAngle) ||
        !std::isfinite(endAngle)) {
        return;
    }
    const Arc arc{center, radius, startAngle, endAngle, clockwise};
    elements_.emplace_back(arc);
    // Without a current point the arc opens a subpath at its own start. Otherwise it is joined to
    // the open one, and close() still returns to that one's start.
    if (!current_) {
        subpathStart_ = pointOnArc(arc, startAngle);
    }
    // Uses the covered sweep, not endAngle: a clockwise arc from 0 to 5π/2 with radius 10 about
    // (0, 0) is cut to one turn and ends at (10, 0), not (0, 10).
    current_ = pointOnArc(arc, startAngle + sweepOf(arc));
}

void Path::addEllipse(Rect rect) {
    rect = standardized(rect);
    elements_.emplace_back(Ellipse{rect});
    // The middle of the right edge, where svgData() starts and ends the ellipse.
    current_ = Point{rect.maxX(), rect.midY()};
    subpathStart_ = current_;
}

void Path::addRect(Rect rect) {
    rect = standardized(rect);
    elements_.emplace_back(Rectangle{rect});
    current_ = rect.origin;
    subpathStart_ = current_;
}

void Path::close() {
    if (!current_) {
        return;
    }
    elements_.emplace_back(Close{});
    // Back to the subpath's start, as SVG's Z does, so a following line begins there.
    current_ = subpathStart_;
}

void Path::append(const Path& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    // An empty path has no current point, and appending it must not wipe the one held here.
    if (other.current_) {
        current_ = other.current_;
        subpathStart_ = other.subpathStart_;
    }
}

double Path::sweepOf(const Arc& arc) {
    double sweep = arc.endAngle - arc.startAngle;
    if (arc.clockwise) {
        if (sweep >= fullTurn) {
            return fullTurn;
        }
        if (sweep < 0) {
            // fmod keeps the sign and drops whole turns, then one turn is added: from 0 to -5π/2
            // the remainder is -π/2, which gives 3π/2. Exact multiples of a turn leave zero.
            sweep = std::fmod(sweep, fullTurn);
            if (sweep < 0) {
                sweep += fullTurn;
            }
        }
        return sweep;
    }
    if (sweep <= -fullTurn) {
        return -fullTurn;
    }
    if (sweep > 0) {
        // The mirror case: counter-clockwise from 0 to π/2 becomes π/2 - 2π = -3π/2.
        sweep = std::fmod(sweep, fullTurn);
        if (sweep > 0) {
            sweep -= fullTurn;
        }
    }
    return sweep;
}

Point Path::pointOnArc(const Arc& arc, double angle) {
    return {arc.center.x + arc.radius * std::cos(angle),
            arc.center.y + arc.radius * std::sin(angle)};
}

std::string Path::svgData() const {
    SvgPathWriter out;
    // Tells whether the data already has a point to draw from. It stays true after a Close, since
    // Z leaves the pen at the subpath's start.
    bool hasCurrent = false;
    for (const auto& element : elements_) {
        std::visit(Overloaded{
                       [&](const MoveTo& m) {
                           out.command('M');
                           out.point(m.point);
                           hasCurrent = true;
                       },
                       [&](const LineTo& l) {
                           out.command('L');
                           out.point(l.point);
                       },
                       [&](const Arc& a) {
                           const double sweep = sweepOf(a);
                           // A line joins the arc to what came before; as the first element, the
                           // arc needs a move instead.
                           out.command(hasCurrent ? 'L' : 'M');
                           out.point(pointOnArc(a, a.startAngle));
                           hasCurrent = true;
                           // Nothing is left to draw but the start point, which is already
                           // written.
                           if (std::abs(sweep) < tinyAngle || a.radius == 0) {
                               return;
                           }
                           const bool positive = sweep > 0;
                           if (std::abs(sweep) >= fullTurn - tinyAngle) {
                               // SVG cannot draw a closed circle with one arc command.
                               const double half = positive ? std::numbers::pi : -std::numbers::pi;
                               // Two half circles through the opposite point, since SVG drops an
                               // arc whose ends coincide.
                               out.arcTo(a.radius, a.radius, false, positive,
                                         pointOnArc(a, a.startAngle + half));
                               out.arcTo(a.radius, a.radius, false, positive,
                                         pointOnArc(a, a.startAngle));
                               return;
                           }
                           // Two arcs of the same radius and direction join the same ends, so the
                           // large-arc flag picks one: a sweep of 3π/2 sets it, one of -π/2 does
                           // not.
                           out.arcTo(a.radius, a.radius, std::abs(sweep) > std::numbers::pi,
                                     positive, pointOnArc(a, a.startAngle + sweep));
                       },
                       [&](const Ellipse& e) {
                           const double rx = e.rect.width() / 2;
                           const double ry = e.rect.height() / 2;
                           // Two half ellipses from the right edge: a 10 by 4 rectangle at (0, 0)
                           // gives "M 10 2 A 5 2 0 0 1 0 2 A 5 2 0 0 1 10 2 Z".
                           out.command('M');
                           out.point({e.rect.maxX(), e.rect.midY()});
                           out.arcTo(rx, ry, false, true, {e.rect.minX(), e.rect.midY()});
                           out.arcTo(rx, ry, false, true, {e.rect.maxX(), e.rect.midY()});
                           out.command('Z');
                           hasCurrent = true;
                       },
                       [&](const Rectangle& r) {
                           out.command('M');
                           out.point(r.rect.origin);
                           out.command('L');
                           out.point({r.rect.maxX(), r.rect.minY()});
                           out.command('L');
                           out.point({r.rect.maxX(), r.rect.maxY()});
                           out.command('L');
                           out.point({r.rect.minX(), r.rect.maxY()});
                           out.command('Z');
                           hasCurrent = true;
                       },
                       [&](const Close&) { out.command('Z'); },
                   },
                   element);
    }
    return out.take();
}

} // namespace quarvel::graphics
