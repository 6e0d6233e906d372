/*
 * Reads an XML property list into a PropertyValue. pugixml parses the text, the root and its
 * single value are checked, and Reader then descends through the elements, calling itself for
 * arrays and dictionaries. The first error ends the reading and goes up through the calls. Reader
 * keeps a view of the source beside the parsed tree because error messages count their line
 * numbers in it.
 */
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <pugixml.hpp>
#include <sstream>

namespace quarvel::platform {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isBlank(std::string_view text) {
    return trimmed(text).empty();
}

// "<name>", for messages.
std::string elementName(std::string_view name) {
    std::string text = "<";
    text += name;
    text += '>';
    return text;
}

// Changes ASCII letters alone and does not depend on the locale, which is enough for the words
// parseReal compares.
std::string lowercase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return result;
}

// Accepts a sign, then decimal or 0x digits: "-0x10" gives -16, and "010" is decimal 10. The
// magnitude is read unsigned so that the range can be judged together with the sign.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // More than two characters are required, so a bare "0x" stays decimal and fails at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    // from_chars stops quietly at the first foreign character, so "12a" is caught by comparing
    // `stop` with the end. A second sign fails as well, because an unsigned number takes none.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    constexpr auto maximum = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative) {
        return magnitude <= maximum ? std::optional(static_cast<std::int64_t>(magnitude))
                                    : std::nullopt;
    }
    // The smallest value has a magnitude of 9223372036854775808, one more than the largest
    // positive number. It is returned directly, since the cast and negation below work only up to
    // the maximum.
    if (magnitude == maximum + 1) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return magnitude <= maximum ? std::optional(-static_cast<std::int64_t>(magnitude))
                                : std::nullopt;
}

// The special words are compared first, in any letter case. What is left must be a finite number
// that uses up the whole text.
std::optional<double> parseReal(std::string_view text) {
    const std::string word = lowercase(text);
    if (word == "nan") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    for (const auto* name : {"inf", "+inf", "infinity", "+infinity"}) {
        if (word == name) {
            return std::numeric_limits<double>::infinity();
        }
    }
    if (word == "-inf" || word == "-infinity") {
        return -std::numeric_limits<double>::infinity();
    }
    // from_chars accepts a leading minus but no plus, so the plus is taken off here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double number = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number)) {
        return std::nullopt; // out of range counts as malformed, not as infinity
    }
    return number;
}

// Holds no state that changes between calls. The source it views must outlive it, and the nodes
// passed in must belong to a living document.
class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    // Containers are handled first because their children are elements. The remaining kinds share
    // one step that collects their text and refuses child elements, so an unknown element with a
    // child is reported for the child.
    Expected<PropertyValue> value(const pugi::xml_node& node, int depth) {
        if (depth > maxPropertyListDepth) {
            return fail(node,
                        "nested deeper than " + std::to_string(maxPropertyListDepth) + " levels");
        }
        const std::string_view name = node.name();
        if (name == "dict") {
            return dictionary(node, depth);
        }
        if (name == "array") {
            return array(node, depth);
        }
        auto content = text(node);
        if (!content) {
            return content.error();
        }
        // A view into `content`, used for the kinds where surrounding spaces mean nothing. The
        // string branch moves the untrimmed `content` out and returns at once, so the view is not
        // used after that.
        const std::string_view body = trimmed(*content);
        if (name == "string") {
            return PropertyValue(std::move(content).value());
        }
        if (name == "true" || name == "false") {
            // Spaces and line breaks inside the element are allowed, since the trimmed text is
            // what counts.
            if (!body.empty()) {
                return fail(node, elementName(name) + " must be empty");
            }
            return PropertyValue(name == "true");
        }
        if (name == "integer") {
            if (auto number = parseInteger(body)) {
                return PropertyValue(*number);
            }
            return fail(node, "invalid integer \"" + std::string(body) + "\"");
        }
        if (name == "real") {
            if (auto number = parseReal(body)) {
                return PropertyValue(*number);
            }
            return fail(node, "invalid real \"" + std::string(body) + "\"");
        }
        if (name == "date") {
            if (auto date = parseIsoDate(body)) {
                return PropertyValue(*date);
            }
            return fail(node, "invalid date \"" + std::string(body) + "\"");
        }
        if (name == "data") {
            if (auto bytes = decodeBase64(body)) {
                return PropertyValue(std::move(*bytes));
            }
            return fail(node, "invalid base64 data");
        }
        return fail(node, "unknown element " + elementName(name));
    }

    Error fail(const pugi::xml_node& node, const std::string& message) const {
        return Error{"property list, line " + std::to_string(lineOf(node.offset_debug())) + ": " +
                     message};
    }

    std::size_t lineOf(std::ptrdiff_t offset) const {
        if (offset < 0) {
            return 0;
        }
        const auto end = std::min(static_cast<std::size_t>(offset), source_.size());
        return 1 + static_cast<std::size_t>(
                       std::count(source_.begin(), source_.begin() + static_cast<long>(end), '\n'));
    }

    // The elements among a node's children; text other than whitespace is an error.
    Expected<std::vector<pugi::xml_node>> elements(const pugi::xml_node& parent) const {
        // The nodes are light handles into the document, so copying them into the list copies no
        // content.
        std::vector<pugi::xml_node> result;
        for (const auto& child : parent.children()) {
            if (child.type() == pugi::node_element) {
                result.push_back(child);
            } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
                       !isBlank(child.value())) {
                return fail(parent, "unexpected text inside " + elementName(parent.name()));
            }
        }
        return result;
    }

private:
    // The text of an element that must not hold other elements.
    Expected<std::string> text(const pugi::xml_node& node) const {
        // Character data and CDATA sections may alternate within one element, so the pieces are
        // joined: "a<![CDATA[b]]>" gives "ab". An element without text gives an empty string.
        std::string content;
        for (const auto& child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                content += child.value();
            } else if (child.type() == pugi::node_element) {
                return fail(node, elementName(node.name()) + " must not contain " +
                                      elementName(child.name()));
            }
        }
        return content;
    }

    Expected<PropertyValue> array(const pugi::xml_node& node, int depth) {
        auto children = elements(node);
        if (!children) {
            return children.error();
        }
        PropertyArray result;
        result.reserve(children->size());
        for (const auto& child : *children) {
            // One level deeper per container, which is what the limit in value() counts.
            auto element = value(child, depth + 1);
            if (!element) {
                return element;
            }
            result.push_back(std::move(element).value());
        }
        return PropertyValue(std::move(result));
    }

    Expected<PropertyValue> dictionary(const pugi::xml_node& node, int depth) {
        auto children = elements(node);
        if (!children) {
            return children.error();
        }
        PropertyDictionary result;
        // Keys and values alternate, so each round takes two elements. In
        // <dict><key>a</key><key>b</key></dict> the second key sits in the value's place and is
        // reported as an unknown element.
        for (std::size_t i = 0; i < children->size(); i += 2) {
            const auto& key = (*children)[i];
            if (std::string_view(key.name()) != "key") {
                return fail(key, "expected <key> in <dict>, found " + elementName(key.name()));
            }
            auto keyText = text(key);
            if (!keyText) {
                return keyText.error();
            }
            // With an odd number of elements the last key has no partner. This must be checked
            // before the next element is indexed.
            if (i + 1 == children->size()) {
                return fail(key, "key \"" + *keyText + "\" has no value");
            }
            auto member = value((*children)[i + 1], depth + 1);
            if (!member) {
                return member;
            }
            // A repeated key: the later value wins.
            result.insert_or_assign(std::move(keyText).value(), std::move(member).value());
        }
        return PropertyValue(std::move(result));
    }

    std::string_view source_;
};

} // namespace

Expected<PropertyValue> readPropertyList(std::string_view xml) {
    // Binary lists start with these letters. Testing for them gives a clear message instead of a
    // complaint about malformed XML.
    if (xml.starts_with("bplist")) {
        return Error{"property list: binary property lists are not supported"};
    }
    pugi::xml_document document;
    // Whitespace-only text is kept so that "<string>  </string>" keeps its spaces.
    const auto parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    // Created before the parse result is examined, because the message for malformed XML needs its
    // line count too. load_buffer works on its own copy, so `xml` still holds the original line
    // breaks.
    Reader reader(xml);
    if (!parsed) {
        return Error{"property list, line " + std::to_string(reader.lineOf(parsed.offset)) +
                     ": malformed XML (" + parsed.description() + ")"};
    }
    const auto root = document.document_element();
    if (!root) {
        return Error{"property list: the document has no root element"};
    }
    if (std::string_view(root.name()) != "plist") {
        return Error{"property list: the root element is " + elementName(root.name()) +
                     ", not <plist>"};
    }
    auto children = reader.elements(root);
    if (!children) {
        return children.error();
    }
    // Both an empty <plist> and one with several values are refused, which makes front() below
    // valid.
    if (children->size() != 1) {
        return reader.fail(root, "<plist> must hold exactly one value, found " +
                                     std::to_string(children->size()));
    }
    return reader.value(children->front(), 0);
}

Expected<PropertyValue> readPropertyListFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are, so nothing is translated before the XML parser sees
    // it.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Error{"property list: cannot open " + path.string()};
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) {
        return Error{"property list: cannot read " + path.string()};
    }
    // The temporary string lives until the call returns, which covers the reader's view of it. The
    // texts in the result are strings of their own.
    return readPropertyList(bytes.str());
}

} // namespace quarvel::platform
