/*
 * Converts property values to JSON and back in two forms, told apart by the `tagged` flag. One
 * recursive pair, toJson and fromJson, does the work for both, and the public functions choose the
 * form and deal with text. Reading returns at the first error, while writing goes on through the
 * value and reports a failure through a shared optional. Both carry a path down the recursion so
 * that an error can name its position.
 */
#include "platform/foundation/PropertyJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace quarvel::platform {

using nlohmann::json;

namespace {

constexpr std::string_view dateTag = "$date";
constexpr std::string_view dataTag = "$data";
constexpr std::string_view realTag = "$real";
constexpr std::string_view dictTag = "$dict";

// The writer and the reader both ask this, so a tag added here changes which dictionaries get
// wrapped and which objects are taken as tagged. A new tag also needs its case in taggedFromJson.
bool isTag(std::string_view name) {
    return name == dateTag || name == dataTag || name == realTag || name == dictTag;
}

// The key "name" under "apps[0]" gives "apps[0].name"; at the top level the key stands alone.
std::string memberPath(const std::string& parent, std::string_view key) {
    return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

// An index needs something to follow, so element 2 of a top-level array is "(root)[2]".
std::string elementPath(const std::string& parent, std::size_t index) {
    return (parent.empty() ? std::string("(root)") : parent) + "[" + std::to_string(index) + "]";
}

std::string where(const std::string& path) {
    return path.empty() ? "(root)" : path;
}

Expected<PropertyValue> numberFromJson(const json& value, const std::string& path) {
    // The unsigned test must come first, because nlohmann also answers is_number_integer with true
    // for unsigned numbers. 9223372036854775807 passes, and one more is refused instead of
    // wrapping to a negative value.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Error{where(path) + ": integer " + std::to_string(number) +
                         " does not fit in 64 signed bits"};
        }
        return PropertyValue(static_cast<std::int64_t>(number));
    }
    if (value.is_number_integer()) {
        return PropertyValue(value.get<std::int64_t>());
    }
    return PropertyValue(value.get<double>());
}

Expected<PropertyValue> fromJson(const json& value, bool tagged, const std::string& path,
                                 int depth = 0);

// The first member that fails ends the conversion, and its error goes up unchanged because it
// already holds the full path.
Expected<PropertyValue> dictionaryFromJson(const json& object, bool tagged, const std::string& path,
                                           int depth) {
    PropertyDictionary dictionary;
    for (const auto& [key, member] : object.items()) {
        auto converted = fromJson(member, tagged, memberPath(path, key), depth + 1);
        if (!converted) {
            return converted;
        }
        dictionary.emplace(key, std::move(converted).value());
    }
    return PropertyValue(std::move(dictionary));
}

// Reads the content of a one-member object whose key is a tag. Malformed content is an error; it
// does not fall back to an ordinary dictionary.
Expected<PropertyValue> taggedFromJson(std::string_view tag, const json& content,
                                       const std::string& path, int depth) {
    const std::string at = where(path) + ": ";
    if (tag == dictTag) {
        if (!content.is_object()) {
            return Error{at + "\"$dict\" must hold an object"};
        }
        // Going straight to dictionaryFromJson skips the tag test for this one object, so
        // {"$dict": {"$date": "x"}} becomes a dictionary with the key "$date". Its members are
        // still read as tagged. The depth is passed on unchanged, since the wrapper is no level of
        // the value itself.
        return dictionaryFromJson(content, true, path, depth);
    }
    if (!content.is_string()) {
        return Error{at + "\"" + std::string(tag) + "\" must hold a string"};
    }
    const auto& text = content.get_ref<const std::string&>();
    if (tag == dateTag) {
        if (auto date = parseIsoDate(text)) {
            return PropertyValue(*date);
        }
        return Error{at + "invalid date \"" + text + "\""};
    }
    if (tag == dataTag) {
        if (auto bytes = decodeBase64(text)) {
            return PropertyValue(std::move(*bytes));
        }
        return Error{at + "invalid base64 data"};
    }
    // The date and data branches have returned by now, so the tag can only be the one for reals.
    // Finite numbers are not accepted here, as they are written as plain JSON numbers.
    if (text == "nan") {
        return PropertyValue(std::numeric_limits<double>::quiet_NaN());
    }
    if (text == "inf" || text == "-inf") {
        const double infinity = std::numeric_limits<double>::infinity();
        return PropertyValue(text == "inf" ? infinity : -infinity);
    }
    return Error{at + "invalid real \"" + text + "\""};
}

Expected<PropertyValue> fromJson(const json& value, bool tagged, const std::string& path,
                                 int depth) {
    // The value at the top has depth 0, and a depth equal to the limit is still accepted. The
    // check comes before the descent and so bounds the recursion.
    if (depth > maxPropertyListDepth) {
        return Error{where(path) + ": nested deeper than " + std::to_string(maxPropertyListDepth) +
                     " levels"};
    }
    switch (value.type()) {
    case json::value_t::string:
        return PropertyValue(value.get<std::string>());
    case json::value_t::boolean:
        return PropertyValue(value.get<bool>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return numberFromJson(value, path);
    case json::value_t::array: {
        PropertyArray array;
        array.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto element = fromJson(value[i], tagged, elementPath(path, i), depth + 1);
            if (!element) {
                return element;
            }
            array.push_back(std::move(element).value());
        }
        return PropertyValue(std::move(array));
    }
    case json::value_t::object:
        // Both conditions matter: an object with a tag-like key among several members is an
        // ordinary dictionary, and so is any object in the plain form.
        if (tagged && value.size() == 1 && isTag(value.begin().key())) {
            return taggedFromJson(value.begin().key(), value.begin().value(), path, depth);
        }
        return dictionaryFromJson(value, tagged, path, depth);
    case json::value_t::null:
    case json::value_t::discarded:
    case json::value_t::binary:
        break;
    }
    return Error{where(path) + ": null has no property-list form"};
}

json singleMember(std::string_view tag, json content) {
    json object = json::object();
    object[std::string(tag)] = std::move(content);
    return object;
}

// Tagged = storage form; otherwise plain, where a kind without a JSON form sets `failure`.
json toJson(const PropertyValue& value, bool tagged, const std::string& path,
            std::optional<Error>& failure) {
    // Only the first failure is kept, so the error names the first offending value met. The null
    // returned here just fills the place until toPlainJson sees `failure` and drops the result.
    const auto noPlainForm = [&](std::string_view what) {
        if (!failure) {
            failure = Error{where(path) + ": " + std::string(what) + " has no JSON form"};
        }
        return json();
    };
    return value.visit([&](const auto& content) -> json {
        using Content = std::decay_t<decltype(content)>;
        if constexpr (std::is_same_v<Content, double>) {
            if (std::isfinite(content)) {
                return content;
            }
            if (!tagged) {
                return noPlainForm("a non-finite number");
            }
            return singleMember(realTag, std::isnan(content) ? "nan"
                                         : content > 0       ? "inf"
                                                             : "-inf");
        } else if constexpr (std::is_same_v<Content, PropertyDate>) {
            return tagged ? singleMember(dateTag, formatIsoDate(content)) : noPlainForm("a date");
        } else if constexpr (std::is_same_v<Content, PropertyData>) {
            return tagged ? singleMember(dataTag, encodeBase64(content)) : noPlainForm("data");
        } else if constexpr (std::is_same_v<Content, PropertyArray>) {
            json array = json::array();
            for (std::size_t i = 0; i < content.size(); ++i) {
                array.push_back(toJson(content[i], tagged, elementPath(path, i), failure));
            }
            return array;
        } else if constexpr (std::is_same_v<Content, PropertyDictionary>) {
            json object = json::object();
            for (const auto& [key, member] : content) {
                object[key] = toJson(member, tagged, memberPath(path, key), failure);
            }
            // Without the wrapper, a dictionary holding just "$data" would read back as bytes. It
            // is tested after the members are converted, so nested dictionaries of this kind are
            // wrapped at their own level.
            if (tagged && content.size() == 1 && isTag(content.begin()->first)) {
                return singleMember(dictTag, std::move(object));
            }
            return object;
        } else {
            return content; // text, integer, boolean
        }
    });
}

std::string parseErrorText(const std::exception& error) {
    // nlohmann prefixes its messages with "[json.exception.<kind>.<id>] ".
    std::string text = error.what();
    // "[json.exception.type_error.316] invalid" becomes "invalid". Text without that prefix is
    // returned whole.
    if (const auto end = text.find("] ");
        text.starts_with("[json.exception") && end != std::string::npos) {
        text.erase(0, end + 2);
    }
    return text;
}

} // namespace

json toStorageJson(const PropertyValue& value) {
    // The tagged form has a representation for each kind, so toJson never sets this and it need
    // not be looked at.
    std::optional<Error> unused;
    return toJson(value, true, "", unused);
}

Expected<PropertyValue> fromStorageJson(const json& value) {
    return fromJson(value, true, "");
}

Expected<std::string> encodeStorageText(const PropertyValue& value) {
    try {
        // Building the JSON does not check the encoding of strings; dump does, and it throws on
        // invalid UTF-8. The exception is turned into an Error here.
        return toStorageJson(value).dump();
    } catch (const json::exception& error) {
        return Error{parseErrorText(error)};
    }
}

Expected<PropertyValue> decodeStorageText(std::string_view text) {
    // With exceptions switched off, a syntax error gives a discarded value, which is tested before
    // any conversion.
    const json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        return Error{"stored value is not valid JSON"};
    }
    return fromStorageJson(parsed);
}

Expected<json> toPlainJson(const PropertyValue& value) {
    std::optional<Error> failure;
    json converted = toJson(value, false, "", failure);
    // This test must come before the result is used, because a failed conversion still returns a
    // tree with nulls in it.
    if (failure) {
        return std::move(*failure);
    }
    return converted;
}

Expected<PropertyValue> fromPlainJson(const json& value, const std::string& path) {
    return fromJson(value, false, path);
}

Expected<PropertyValue> parsePlainJsonText(std::string_view text) {
    try {
        // parse throws on bad syntax, with the position in its message, and so gets the "invalid
        // JSON" prefix. Conversion errors come back as an ordinary Error without it.
        return fromPlainJson(json::parse(text));
    } catch (const json::exception& error) {
        return Error{"invalid JSON: " + parseErrorText(error)};
    }
}

Expected<std::string> toPlainJsonText(const PropertyValue& value, bool pretty) {
    auto converted = toPlainJson(value);
    if (!converted) {
        return converted.error();
    }
    try {
        // An indent of 2 spreads the text over lines, and -1 is nlohmann's value for everything on
        // one line.
        return converted->dump(pretty ? 2 : -1);
    } catch (const json::exception& error) {
        return Error{parseErrorText(error)};
    }
}

} // namespace quarvel::platform
