/*
 * Turns a recorded display list into text, either a standalone SVG document or a JSON description.
 * Both walk the item tree depth first, in painting order, and pick the code for an item with
 * std::visit, so a new item kind needs a branch in both walks. The SVG side appends to one string
 * passed down by reference and shares one ColorWriter across the document, while the JSON side
 * builds a value per item and returns it upwards. Neither changes the list, and transforms are
 * written out beside the coordinates instead of being multiplied into them.
 */
#include "platform/graphics/DisplayList.h"

#include "platform/foundation/Overloaded.h"
#include "platform/graphics/NumberWriter.h"
#include "platform/graphics/Utf8.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarvel::graphics {
namespace {

using namespace std::string_view_literals;

using platform::Overloaded;

// The writers append to the document itself: a drawing of thousands of items would otherwise
// build and copy a small string for every attribute.
void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\""sv;
    // Only the value is escaped. The name goes out as it stands, so it must already be a valid
    // attribute name; the callers here pass literals.
    appendEscapedXml(out, value);
    out += '"';
}

// Numbers, colours and path data hold no character XML would need escaped. The suffix ends the
// name ("fill" and "-opacity"), so that no name is put together in a string of its own.
void appendNumberAttribute(std::string& out, std::string_view name, double value,
                           std::string_view suffix = {}) {
    out += ' ';
    out += name;
    out += suffix;
    out += "=\""sv;
    appendNumber(out, value);
    out += '"';
}

// An identity transform writes nothing at all, which leaves the tag valid because the leading
// space belongs to the attribute. The entries follow the order of SVG's matrix(): a translation by
// (10, 20) becomes "matrix(1 0 0 1 10 20)".
void appendTransformAttribute(std::string& out, const AffineTransform& t) {
    if (t.isIdentity()) {
        return;
    }
    out += " transform=\"matrix("sv;
    bool first = true;
    for (const double entry : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        if (!first) {
            out += ' ';
        }
        first = false;
        appendNumber(out, entry);
    }
    out += ")\""sv;
}

// Writes the colours of one document: drawings repeat a handful of colours thousands of times,
// so the texts of the first few are kept.
class ColorWriter {
public:
    explicit ColorWriter(InterfaceStyle style) : style_(style) {}
    // Appends the colour's hex text; returns its alpha.
    double append(std::string& out, const Color& given) {
        for (const auto& known : known_) {
            if (known.given == given) {
                out += known.hex;
                return known.alpha;
            }
        }
        // Resolving comes before both the text and the alpha are taken, so the two describe the
        // same appearance.
        const Color color = given.resolved(style_);
        std::string hex;
        color.appendHexText(hex);
        out += hex;
        // Nothing is evicted: once eight colours are kept, a further one is resolved and formatted
        // at each use, and the linear search above stays short. The text was appended to the
        // output before this point because the push moves it away.
        if (known_.size() < maximumKnown) {
            known_.push_back({given, std::move(hex), color.alpha});
        }
        return color.alpha;
    }

private:
    // The key is the colour as given, including its system name and alpha, so one red at two
    // alphas takes two entries. The text and alpha are those of `style_`, which is why a writer
    // serves a single appearance.
    struct Known {
        Color given;
        std::string hex;
        double alpha = 1;
    };
    static constexpr std::size_t maximumKnown = 8;
    InterfaceStyle style_;
    std::vector<Known> known_;
};

// The hex text carries no alpha, so a translucent colour needs a second attribute. Black at alpha
// 0.5 under the name "fill" gives fill="#000000" and fill-opacity="0.5"; an opaque colour gives
// the first one only.
void appendColorAttributes(std::string& out, std::string_view name, const Color& given,
                           ColorWriter& colors) {
    out += ' ';
    out += name;
    out += "=\""sv;
    const double alpha = colors.append(out, given);
    out += '"';
    if (alpha < 1) {
        appendNumberAttribute(out, name, alpha, "-opacity");
    }
}

void appendFontFamily(std::string& out, const Font& font) {
    if (font.name == "system") {
        // Holds no character XML would need escaped.
        out += " font-family=\"system-ui, -apple-system, sans-serif\""sv;
        return;
    }
    // A font name is free text and may hold quotes or ampersands, so it takes the escaping route.
    appendAttribute(out, "font-family", font.name);
}

// Declared ahead because groups and items call each other: writeGroup writes its children through
// writeSvg, which may lead back to writeGroup.
void writeSvg(std::string& out, const DisplayItem& item, ColorWriter& colors);

// The path data stays in the item's own coordinates and the transform applies to the finished
// shape, so a scale also widens the stroke and stretches its dashes.
void writePath(std::string& out, const PathItem& item, ColorWriter& colors) {
    out += "<path d=\""sv;
    item.path.appendSvgData(out);
    out += '"';
    appendTransformAttribute(out, item.transform);
    if (item.fill) {
        appendColorAttributes(out, "fill", *item.fill, colors);
    } else {
        // SVG fills a path with black when the attribute is absent, so having no fill must be said
        // outright. A missing stroke needs no such text, since SVG draws none by default.
        appendAttribute(out, "fill", "none");
    }
    if (item.stroke) {
        const StrokeStyle& stroke = *item.stroke;
        appendColorAttributes(out, "stroke", stroke.color, colors);
        appendNumberAttribute(out, "stroke-width", stroke.width);
        // Butt caps and miter joins are SVG's defaults and are left out to keep the document
        // small.
        if (stroke.cap != LineCap::butt) {
            appendAttribute(out, "stroke-linecap", lineCapName(stroke.cap));
        }
        if (stroke.join != LineJoin::miter) {
            appendAttribute(out, "stroke-linejoin", lineJoinName(stroke.join));
        }
        // A strokeEnd that is NaN or infinite counts as 1, so the whole outline is stroked and the
        // stroke's own dash pattern still applies.
        const double end = std::isfinite(item.strokeEnd) ? item.strokeEnd : 1.0;
        if (end < 1) {
            // A dash as long as the stroked part, measured on a path normalised to length 1.
            appendAttribute(out, "pathLength", "1");
            // With strokeEnd 0.25 this writes "0.25 2": a dash over the first quarter, then a gap
            // longer than what remains, so the pattern cannot start again. A negative end is
            // raised to 0. The partial stroke uses the dash attribute itself, so the item's own
            // dash pattern gives way to it.
            appendAttribute(out, "stroke-dasharray", writeNumber(std::max(end, 0.0)) + " 2");
        } else if (!stroke.dash.empty()) {
            std::string dash;
            // Lengths {4, 2} become "4 2"; the separator is written only once the text has
            // content.
            for (const double length : stroke.dash) {
                dash += (dash.empty() ? "" : " ") + writeNumber(length);
            }
            appendAttribute(out, "stroke-dasharray", dash);
            if (stroke.dashPhase != 0) {
                appendNumberAttribute(out, "stroke-dashoffset", stroke.dashPhase);
            }
        }
    }
    out += "/>"sv;
}

// The baseline setting makes y mean the top edge of the text, matching the top-left corner of
// `rect`, and xml:space keeps runs of spaces from collapsing. The size of `rect` is not used, so
// text is neither wrapped nor cut to it.
void writeText(std::string& out, const TextItem& item, ColorWriter& colors) {
    out += "<text xml:space=\"preserve\" dominant-baseline=\"text-before-edge\""sv;
    appendNumberAttribute(out, "x", item.rect.minX());
    appendNumberAttribute(out, "y", item.rect.minY());
    appendFontFamily(out, item.font);
    appendNumberAttribute(out, "font-size", item.font.size);
    if (item.font.bold) {
        appendAttribute(out, "font-weight", "bold");
    }
    appendColorAttributes(out, "fill", item.color, colors);
    appendTransformAttribute(out, item.transform);
    out += ">"sv;
    // One tspan per line, each 1.2 em below the previous one (as measureText counts).
    std::string_view rest = item.text;
    bool first = true;
    while (true) {
        const auto newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        // Text without a newline goes straight into the text element, which already has the
        // position. For "a\nb" the first pass writes "a" in a tspan without dy, and the second
        // writes "b" with dy and stops because no newline is left.
        if (first && newline == std::string_view::npos) {
            appendEscapedXml(out, line);
            break;
        }
        out += "<tspan"sv;
        // Each line names x again; otherwise it would start where the line before it ended.
        appendNumberAttribute(out, "x", item.rect.minX());
        if (!first) {
            appendAttribute(out, "dy", "1.2em");
        }
        out += ">"sv;
        appendEscapedXml(out, line);
        out += "</tspan>"sv;
        first = false;
        if (newline == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(newline + 1);
    }
    out += "</text>"sv;
}

void writeGroup(std::string& out, const GroupItem& group, ColorWriter& colors) {
    out += "<g"sv;
    appendTransformAttribute(out, group.transform);
    // Full opacity is left out and a negative one is written as 0. SVG applies the value to the
    // group as a whole, so overlapping children do not show through each other.
    if (group.opacity < 1) {
        appendNumberAttribute(out, "opacity", std::max(group.opacity, 0.0));
    }
    if (!group.name.empty()) {
        appendAttribute(out, "data-name", group.name);
    }
    out += ">"sv;
    for (const auto& child : group.items) {
        writeSvg(out, child, colors);
    }
    out += "</g>"sv;
}

void writeSvg(std::string& out, const DisplayItem& item, ColorWriter& colors) {
    std::visit(Overloaded{[&](const PathItem& p) { writePath(out, p, colors); },
                          [&](const TextItem& t) { writeText(out, t, colors); },
                          [&](const GroupItem& g) { writeGroup(out, g, colors); }},
               item.content);
}

// Same entry order as the SVG matrix, so a reader can use the six numbers in either place.
nlohmann::json transformJson(const AffineTransform& t) {
    return nlohmann::json::array({t.a, t.b, t.c, t.d, t.tx, t.ty});
}

// Recurses through groups, so the JSON nests as the items do. The keys of a kind are present even
// when a value is missing: a path without fill or stroke has null there.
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
                       // Starts as an explicit array because a default json value is null; a group
                       // without children then gives [] and not null.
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

// The switch lists every enumerator and has no default, so compilers that check switches can point
// out a cap added later. A value outside the enumeration ends up as "butt".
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

// The colour is resolved first and formatted afterwards, so the CSS text holds fixed components
// for the given style and keeps the alpha.
nlohmann::json colorJson(const std::optional<Color>& color, InterfaceStyle style) {
    return color ? nlohmann::json(color->resolved(style).cssText()) : nlohmann::json(nullptr);
}

std::string DisplayList::svg(InterfaceStyle style) const {
    std::string out;
    // A drawn item takes some hundred characters: room for all of them, so that a drawing of
    // thousands of items is not copied again and again as the text grows.
    constexpr std::size_t kCharactersPerItem = 160;
    // Only top-level items are counted, so 1000 of them reserve 160256 characters, while the
    // contents of large groups may still make the string grow. The figure affects speed, not the
    // result.
    out.reserve(256 + items_.size() * kCharactersPerItem);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\""sv;
    appendNumberAttribute(out, "width", size_.width);
    appendNumberAttribute(out, "height", size_.height);
    // The viewBox equals the canvas size, so one drawing unit is one SVG unit until a viewer
    // scales the document.
    appendAttribute(out, "viewBox",
                    "0 0 " + writeNumber(size_.width) + " " + writeNumber(size_.height));
    out += ">"sv;
    ColorWriter colors(style);
    for (const auto& item : items_) {
        writeSvg(out, item, colors);
    }
    out += "</svg>"sv;
    return out;
}

nlohmann::json DisplayList::json() const {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : items_) {
        items.push_back(itemJson(item));
    }
    return {{"width", size_.width}, {"height", size_.height}, {"items", std::move(items)}};
}

// The indent of -1 gives compact text on a single line. Numbers that are NaN or infinite come out
// as null, since JSON cannot express them.
std::string DisplayList::jsonText() const {
    // Invalid UTF-8 in a text becomes U+FFFD instead of an exception.
    return json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quarvel::graphics
