#include "platform/foundation/WholeListElements.h"

#include "platform/foundation/PropertyJson.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quarvel::platform {
namespace {

// How many bytes the search may look at, as a multiple of the text's length: enough for damage in
// many places, and never quadratic on a text made of nothing but openings.
constexpr std::size_t kWorkPerByte = 32;

// Whether an element of `kind` may start with `c` in the stored text.
bool mayStart(char c, PropertyValue::Kind kind) {
    using Kind = PropertyValue::Kind;
    switch (kind) {
    case Kind::String:
        return c == '"';
    case Kind::Integer:
        return c == '-' || (c >= '0' && c <= '9');
    case Kind::Double: // a non-finite one is a tagged object
        return c == '-' || (c >= '0' && c <= '9') || c == '{';
    case Kind::Boolean:
        return c == 't' || c == 'f';
    case Kind::Array:
        return c == '[';
    case Kind::Date:
    case Kind::Data:
    case Kind::Dictionary:
        return c == '{';
    }
    return false;
}

// One past the end of the JSON value that starts at `at`, following brackets and texts; empty
// when its brackets do not match or it does not end in the text. Each byte looked at is taken
// from `work`; none left gives empty.
std::optional<std::size_t> valueEnd(std::string_view text, std::size_t at, std::size_t& work) {
    const char first = text[at];
    if (first != '{' && first != '[' && first != '"') {
        const auto end = text.find_first_of(",]} \t\r\n", at);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        work -= std::min(work, stop - at);
        return stop;
    }
    std::string open; // the closing bracket each open one needs
    bool inText = false;
    bool escaped = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (work == 0) {
            return std::nullopt;
        }
        --work;
        const char c = text[i];
        if (inText) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inText = false;
                if (open.empty()) {
                    return i + 1;
                }
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt; // never inside a stored text
            }
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            open.push_back(c == '{' ? '}' : ']');
        } else if (c == '}' || c == ']') {
            if (open.empty() || open.back() != c) {
                return std::nullopt;
            }
            open.pop_back();
            if (open.empty()) {
                return i + 1;
            }
        }
    }
    return std::nullopt;
}

} // namespace

PropertyArray wholeListElements(std::string_view text, const StoredShape& shape) {
    PropertyArray elements;
    if (shape.kind != PropertyValue::Kind::Array || !shape.elements) {
        return elements;
    }
    const auto isElement = [&shape](const PropertyValue& value) {
        if (value.kind() != *shape.elements) {
            return false;
        }
        const auto* dictionary = value.as<PropertyDictionary>();
        return dictionary == nullptr ||
               std::all_of(shape.elementKeys.begin(), shape.elementKeys.end(),
                           [dictionary](const std::string& key) {
                               return dictionary->find(key) != dictionary->end();
                           });
    };
    std::size_t work = kWorkPerByte * text.size();
    for (std::size_t at = text.starts_with('[') ? 1 : 0; at < text.size() && work > 0;) {
        if (!mayStart(text[at], *shape.elements)) {
            ++at;
            continue;
        }
        const auto end = valueEnd(text, at, work);
        if (end) {
            const auto piece = text.substr(at, *end - at);
            work -= std::min(work, piece.size());
            auto element = decodeStorageText(piece);
            if (element && isElement(*element)) {
                elements.push_back(std::move(element).value());
                at = *end;
                continue;
            }
        }
        // A number or word holds no element, so no part of it is tried; anything else may hold
        // one from its next byte on.
        const bool word = text[at] != '{' && text[at] != '[' && text[at] != '"';
        at = word && end ? std::max(*end, at + 1) : at + 1;
    }
    return elements;
}

} // namespace quarvel::platform
