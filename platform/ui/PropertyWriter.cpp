/*
 * Builds the compound property forms out of the writer's basic calls: objects, arrays, text,
 * numbers, flags and null. Each beginObject or beginArray is matched by its end call on the same
 * path, and array elements are written with an empty key. The bodies of Layer live here too, and
 * they write a layer and its sublayers through the same calls. Absent optional values become an
 * explicit null, so their key is still present.
 */
#include "platform/ui/PropertyWriter.h"

#include "platform/ui/Layer.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace quarvel::ui {

// Replays a parsed JSON value by recursion: containers open, write their members through this same
// method and close, and scalars go to the matching basic call. Recursion is as deep as the value
// is nested.
void PropertyWriter::json(std::string_view key, const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::object:
        beginObject(key);
        for (const auto& [name, member] : value.items()) {
            json(name, member);
        }
        endObject();
        break;
    case nlohmann::json::value_t::array:
        beginArray(key);
        for (const auto& element : value) {
            json({}, element);
        }
        endArray();
        break;
    case nlohmann::json::value_t::string:
        text(key, value.get_ref<const std::string&>());
        break;
    case nlohmann::json::value_t::boolean:
        flag(key, value.get<bool>());
        break;
    case nlohmann::json::value_t::number_integer:
        integer(key, value.get<std::int64_t>());
        break;
    // The library's parser stores non-negative whole numbers as unsigned, so an ordinary 5 arrives
    // here and is written as an integer.
    case nlohmann::json::value_t::number_unsigned: {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue <= static_cast<std::uint64_t>(INT64_MAX)) {
            integer(key, static_cast<std::int64_t>(unsignedValue));
        } else {
            // Too large for int64, so it is written as a double and may lose low digits:
            // 18446744073709551615 becomes 18446744073709551616.
            number(key, static_cast<double>(unsignedValue));
        }
        break;
    }
    case nlohmann::json::value_t::number_float:
        number(key, value.get<double>());
        break;
    default: // null, discarded, binary
        null(key);
        break;
    }
}

void PropertyWriter::optionalText(std::string_view key, const std::optional<std::string>& value) {
    if (value) {
        text(key, *value);
    } else {
        null(key);
    }
}

void PropertyWriter::color(std::string_view key, const std::optional<Color>& value) {
    if (!value) {
        null(key);
        return;
    }
    // A color can differ between interface styles, so hex and alpha are those for the writer's
    // current style. The system name is taken from the original value, which keeps the link to the
    // named color beside the concrete shade.
    const Color shown = value->resolved(interfaceStyle_);
    beginObject(key);
    text("hex", shown.hex());
    number("alpha", shown.alpha);
    if (value->system) {
        text("system", systemColorName(*value->system));
    }
    endObject();
}

void PropertyWriter::font(std::string_view key, const Font& value) {
    beginObject(key);
    text("name", value.name);
    number("size", value.size);
    text("weight", fontWeightName(value.weight));
    endObject();
}

void PropertyWriter::size(std::string_view key, const Size& value) {
    beginObject(key);
    number("width", value.width);
    number("height", value.height);
    endObject();
}

void PropertyWriter::point(std::string_view key, const Point& value) {
    beginObject(key);
    number("x", value.x);
    number("y", value.y);
    endObject();
}

// Origin and size are flattened into four sibling keys; an absent rectangle is null, which differs
// from one with four zeros.
void PropertyWriter::rect(std::string_view key, const std::optional<Rect>& value) {
    if (!value) {
        null(key);
        return;
    }
    beginObject(key);
    number("x", value->origin.x);
    number("y", value->origin.y);
    number("width", value->size.width);
    number("height", value->size.height);
    endObject();
}

void PropertyWriter::insets(std::string_view key, const EdgeInsets& value) {
    beginObject(key);
    number("top", value.top);
    number("left", value.left);
    number("bottom", value.bottom);
    number("right", value.right);
    endObject();
}

void PropertyWriter::textList(std::string_view key, const std::vector<std::string>& values) {
    beginArray(key);
    for (const auto& value : values) {
        text({}, value);
    }
    endArray();
}

void PropertyWriter::textMap(std::string_view key,
                             const std::map<std::string, std::string>& values) {
    beginObject(key);
    // std::map iterates in key order, so equal maps give the same sequence however they were
    // filled.
    for (const auto& [name, value] : values) {
        text(name, value);
    }
    endObject();
}

namespace {

// Writes into whatever object the caller has open and opens none itself. That is how a sublayer's
// style keys end up beside its own name and frame.
void writeStyle(PropertyWriter& writer, const LayerStyle& style) {
    writer.number("cornerRadius", style.cornerRadius);
    writer.color("shadowColor", style.shadowColor);
    writer.size("shadowOffset", style.shadowOffset);
    writer.number("shadowRadius", style.shadowRadius);
    writer.number("shadowOpacity", style.shadowOpacity);
    writer.number("borderWidth", style.borderWidth);
    writer.color("borderColor", style.borderColor);
    writer.flag("masksToBounds", style.masksToBounds);
}

} // namespace

// Returns the first match in insertion order, so a later sublayer with the same name is not found,
// and nullptr when there is none. The pointer refers into the vector: adding a sublayer may
// reallocate it and leave the pointer dangling, so look the name up again after any change.
Sublayer* Layer::sublayerNamed(std::string_view name) {
    for (auto& sublayer : sublayers) {
        if (sublayer.name == name) {
            return &sublayer;
        }
    }
    return nullptr;
}

const Sublayer* Layer::sublayerNamed(std::string_view name) const {
    for (const auto& sublayer : sublayers) {
        if (sublayer.name == name) {
            return &sublayer;
        }
    }
    return nullptr;
}

// Writes one "layer" object into the object that is open. The sublayers array is written even when
// empty and keeps the order of the vector.
void Layer::serialize(PropertyWriter& writer) const {
    writer.beginObject("layer");
    writeStyle(writer, style);
    writer.beginArray("sublayers");
    for (const auto& sublayer : sublayers) {
        writer.beginObject({});
        writer.text("name", sublayer.name);
        writeStyle(writer, sublayer.style);
        writer.rect("frame", sublayer.frame);
        writer.color("strokeColor", sublayer.strokeColor);
        writer.color("fillColor", sublayer.fillColor);
        writer.number("lineWidth", sublayer.lineWidth);
        writer.endObject();
    }
    writer.endArray();
    writer.endObject();
}

} // namespace quarvel::ui
