#include "platform/graphics/DisplayList.h"

#include "platform/foundation/Overloaded.h"
#include "platform/graphics/NumberWriter.h"
#include "platform/graphics/Utf8.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace quarvel::graphics {
namespace {

using platform::Overloaded;

// The writers append to the document itself: a drawing of thousands of items would otherwise
// build and copy a small string for every attribute.
void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendEscapedXml(out, value);
    out += '"';
}

void appendNumberAttribute(std::string& out, std::string_view name, double value) {
    appendAttribute(out, name, writeNumber(value));
}

void appendTransformAttribute(std::string& out, const AffineTransform& t) {
    if (t.isIdentity()) {
        return;
    }
    std::string matrix = "matrix(";
    for (const double entry : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        matrix += writeNumber(entry);
        matrix += ' ';
    }
    matrix.back() = ')';
    appendAttribute(out, "transform", matrix);
}

void appendColorAttributes(std::string& out, std::string_view name, const Color& given,
                           InterfaceStyle style) {
    const Color color = given.resolved(style);
    appendAttribute(out, name, color.hexText());
    if (color.alpha < 1) {
        appendNumberAttribute(out, std::string(name) + "-opacity", color.alpha);
    }
}

std::string_view fontFamily(const Font& font) {
    if (font.name == "system") {
        return "system-ui, -apple-system, sans-serif";
    }
    return font.name;
}

void writeSvg(std::string& out, const DisplayItem& item, InterfaceStyle style);

void writePath(std::string& out, const PathItem& item, InterfaceStyle style) {
    out += "<path";
    appendAttribute(out, "d", item.path.svgData());
    appendTransformAttribute(out, item.transform);
    if (item.fill) {
        appendColorAttributes(out, "fill", *item.fill, style);
    } else {
        appendAttribute(out, "fill", "none");
    }
    if (item.stroke) {
        const StrokeStyle& stroke = *item.stroke;
        appendColorAttributes(out, "stroke", stroke.color, style);
        appendNumberAttribute(out, "stroke-width", stroke.width);
        if (stroke.cap != LineCap::butt) {
            appendAttribute(out, "stroke-linecap", lineCapName(stroke.cap));
        }
        if (stroke.join != LineJoin::miter) {
            appendAttribute(out, "stroke-linejoin", lineJoinName(stroke.join));
        }
        const double end = std::isfinite(item.strokeEnd) ? item.strokeEnd : 1.0;
        if (end < 1) {
            // A dash as long as the stroked part, measured on a path normalised to length 1.
            appendAttribute(out, "pathLength", "1");
            appendAttribute(out, "stroke-dasharray", writeNumber(std::max(end, 0.0)) + " 2");
        } else if (!stroke.dash.empty()) {
            std::string dash;
            for (const double length : stroke.dash) {
                dash += (dash.empty() ? "" : " ") + writeNumber(length);
            }
            appendAttribute(out, "stroke-dasharray", dash);
            if (stroke.dashPhase != 0) {
                appendNumberAttribute(out, "stroke-dashoffset", stroke.dashPhase);
            }
        }
    }
    out += "/>";
}

void writeText(std::string& out, const TextItem& item, InterfaceStyle style) {
    out += "<text xml:space=\"preserve\" dominant-baseline=\"text-before-edge\"";
    appendNumberAttribute(out, "x", item.rect.minX());
    appendNumberAttribute(out, "y", item.rect.minY());
    appendAttribute(out, "font-family", fontFamily(item.font));
    appendNumberAttribute(out, "font-size", item.font.size);
    if (item.font.bold) {
        appendAttribute(out, "font-weight", "bold");
    }
    appendColorAttributes(out, "fill", item.color, style);
    appendTransformAttribute(out, item.transform);
    out += ">";
    // One tspan per line, each 1.2 em below the previous one (as measureText counts).
    std::string_view rest = item.text;
    bool first = true;
    while (true) {
        const auto newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        if (first && newline == std::string_view::npos) {
            appendEscapedXml(out, line);
            break;
        }
        out += "<tspan";
        appendNumberAttribute(out, "x", item.rect.minX());
        if (!first) {
            appendAttribute(out, "dy", "1.2em");
        }
        out += ">";
        appendEscapedXml(out, line);
        out += "</tspan>";
        first = false;
        if (newline == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(newline + 1);
    }
    out += "</text>";
}

void writeGroup(std::string& out, const GroupItem& group, InterfaceStyle style) {
    out += "<g";
    appendTransformAttribute(out, group.transform);
    if (group.opacity < 1) {
        appendNumberAttribute(out, "opacity", std::max(group.opacity, 0.0));
    }
    if (!group.name.empty()) {
        appendAttribute(out, "data-name", group.name);
    }
    out += ">";
    for (const auto& child : group.items) {
        writeSvg(out, child, style);
    }
    out += "</g>";
}

void writeSvg(std::string& out, const DisplayItem& item, InterfaceStyle style) {
    std::visit(Overloaded{[&](const PathItem& p) { writePath(out, p, style); },
                          [&](const TextItem& t) { writeText(out, t, style); },
                          [&](const GroupItem& g) { writeGroup(out, g, style); }},
               item.content);
}

nlohmann::json transformJson(const AffineTransform& t) {
    return nlohmann::json::array({t.a, t.b, t.c, t.d, t.tx, t.ty});
}

nlohmann::json itemJson(const DisplayItem& item) {
    return std::visit(
        Overloaded{[](const PathItem& p) {
                       nlohmann::json stroke = nullptr;
                       if (p.stroke) {
                           stroke = {{"color", p.stroke->color.cssText()},
                                     {"width", p.stroke->width},
                                     {"dash", p.stroke->dash},
                                     {"dashPhase", p.stroke->dashPhase},
                                     {"cap", lineCapName(p.stroke->cap)},
                                     {"join", lineJoinName(p.stroke->join)}};
                       }
                       return nlohmann::json{{"kind", "path"},
                                             {"d", p.path.svgData()},
                                             {"transform", transformJson(p.transform)},
                                             {"fill", colorJson(p.fill)},
                                             {"stroke", stroke},
                                             {"strokeEnd", p.strokeEnd}};
                   },
                   [](const TextItem& t) {
                       return nlohmann::json{
                           {"kind", "text"},
                           {"text", t.text},
                           {"x", t.rect.minX()},
                           {"y", t.rect.minY()},
                           {"width", t.rect.width()},
                           {"height", t.rect.height()},
                           {"font",
                            {{"name", t.font.name}, {"size", t.font.size}, {"bold", t.font.bold}}},
                           {"color", t.color.cssText()},
                           {"transform", transformJson(t.transform)}};
                   },
                   [](const GroupItem& g) {
                       nlohmann::json children = nlohmann::json::array();
                       for (const auto& child : g.items) {
                           children.push_back(itemJson(child));
                       }
                       return nlohmann::json{{"kind", "group"},
                                             {"name", g.name},
                                             {"transform", transformJson(g.transform)},
                                             {"opacity", g.opacity},
                                             {"items", std::move(children)}};
                   }},
        item.content);
}

} // namespace

const char* lineCapName(LineCap cap) {
    switch (cap) {
    case LineCap::round:
        return "round";
    case LineCap::square:
        return "square";
    case LineCap::butt:
        break;
    }
    return "butt";
}

const char* lineJoinName(LineJoin join) {
    switch (join) {
    case LineJoin::round:
        return "round";
    case LineJoin::bevel:
        return "bevel";
    case LineJoin::miter:
        break;
    }
    return "miter";
}

nlohmann::json colorJson(const std::optional<Color>& color, InterfaceStyle style) {
    return color ? nlohmann::json(color->resolved(style).cssText()) : nlohmann::json(nullptr);
}

std::string DisplayList::svg(InterfaceStyle style) const {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    appendNumberAttribute(out, "width", size_.width);
    appendNumberAttribute(out, "height", size_.height);
    appendAttribute(out, "viewBox",
                    "0 0 " + writeNumber(size_.width) + " " + writeNumber(size_.height));
    out += ">";
    for (const auto& item : items_) {
        writeSvg(out, item, style);
    }
    out += "</svg>";
    return out;
}

nlohmann::json DisplayList::json() const {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : items_) {
        items.push_back(itemJson(item));
    }
    return {{"width", size_.width}, {"height", size_.height}, {"items", std::move(items)}};
}

std::string DisplayList::jsonText() const {
    // Invalid UTF-8 in a text becomes U+FFFD instead of an exception.
    return json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quarvel::graphics
