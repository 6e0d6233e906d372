/*
 * Parses JSON text into an owned tree and supplies the type checks behind the decoder templates of
 * the header. The templates see only a forward declaration of the JSON type, so each look into a
 * node goes through a function here. Readers check the node's kind first and then convert; a
 * mismatch is recorded with the member's path in the state shared by all decoders of the document.
 * Only the first error is kept, and later reads stop at it.
 */
#include "platform/foundation/Json.h"

#include "platform/foundation/PropertyJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace quarvel::platform {

using nlohmann::json;

namespace {

// The root has an empty path, which would leave an error message without a place.
std::string where(const std::string& path) {
    return path.empty() ? "(root)" : path;
}

std::string_view describeJsonType(const json& node) {
    switch (node.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "an integer";
    case json::value_t::number_float:
        return "a number with a fraction";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    // JSON text has no form for these two kinds; they are listed so that the switch covers the
    // whole enumeration.
    case json::value_t::binary:
    case json::value_t::discarded:
        break;
    }
    return "an unknown value";
}

// A whole-numbered value within [low, high], from any JSON number.
std::optional<std::int64_t> wholeNumber(const json& node, std::int64_t low, std::int64_t high) {
    // Unsigned comes first because is_number_integer is also true for unsigned values, and reading
    // 18446744073709551615 as signed would give -1. Only high is compared, so callers must pass a
    // low of at most 0 and a high of at least 0.
    if (node.is_number_unsigned()) {
        const auto number = node.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(high)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    if (node.is_number_integer()) {
        const auto number = node.get<std::int64_t>();
        if (number < low || number > high) {
            return std::nullopt;
        }
        return number;
    }
    // 2.0 counts as 2; the bounds are checked in double, where 2^63 itself is out of range.
    const double number = node.get<double>();
    // For 64 bits, high becomes 2^63 when converted to double, so the last test alone would let
    // 2^63 through and the cast below would be undefined; comparing with -low shuts it out. This
    // relies on low being -(high + 1), as it is for both integer types used here.
    if (!std::isfinite(number) || std::trunc(number) != number ||
        number < static_cast<double>(low) || number >= -static_cast<double>(low) ||
        number > static_cast<double>(high)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
}

} // namespace

// ---- JsonDocument

JsonDocument::JsonDocument(std::unique_ptr<json> root) : root_(std::move(root)) {}
// These are defined here because destroying the tree needs the complete JSON type. A move passes
// on the pointer only: nodes stay where decoders point to them, and the moved-from document has no
// root left to read.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

Expected<JsonDocument> JsonDocument::parse(std::string_view text) {
    try {
        return JsonDocument(std::make_unique<json>(json::parse(text)));
    } catch (const json::exception& error) {
        std::string message = error.what();
        if (const auto end = message.find("] "); end != std::string::npos) {
            message.erase(0, end + 2); // drop nlohmann's "[json.exception.parse_error.101] "
        }
        return Error{"invalid JSON: " + message};
    }
}

Expected<JsonDocument> JsonDocument::fromProperty(const PropertyValue& value) {
    auto converted = toPlainJson(value);
    if (!converted) {
        return converted.error();
    }
    return JsonDocument(std::make_unique<json>(std::move(converted).value()));
}

// ---- JsonDecoder

void JsonDecoder::fail(std::string_view message) {
    failAt(path_, std::string(message));
}

// The first error wins, so a failure that follows from an earlier one cannot hide the cause.
void JsonDecoder::failAt(const std::string& path, std::string message) {
    if (!state_->error) {
        state_->error = Error{where(path) + ": " + std::move(message)};
    }
}

void JsonDecoder::failAt(const std::string& path, std::string_view expected, const json& found) {
    failAt(path,
           "expected " + std::string(expected) + ", found " + std::string(describeJsonType(found)));
}

std::string JsonDecoder::memberPath(std::string_view name) const {
    return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
}

// An element of a root array is named "(root)[0]", one of a member "apps[2]". memberPath, in
// contrast, leaves the root out and gives just "category".
std::string JsonDecoder::elementPath(const std::string& parent, std::size_t index) {
    return where(parent) + "[" + std::to_string(index) + "]";
}

// A null result has two meanings: an absent optional member, which is no error, or a failure
// already recorded. Callers tell them apart with failed(). The returned pointer leads into the
// document's tree and lives no longer than it.
const json* JsonDecoder::member(std::string_view name, bool required) {
    if (failed() || !expectObject(*object_, path_)) {
        return nullptr;
    }
    const auto found = object_->find(name);
    if (found == object_->end()) {
        if (required) {
            failAt(memberPath(name), "required member is missing");
        }
        return nullptr;
    }
    // An explicit null counts as absent for an optional member; for a required one it gets its own
    // message, distinct from a missing name.
    if (found->is_null()) {
        if (required) {
            failAt(memberPath(name), "expected a value, found null");
        }
        return nullptr;
    }
    return &*found;
}

bool JsonDecoder::expectObject(const json& node, const std::string& path) {
    if (node.is_object()) {
        return true;
    }
    failAt(path, "an object", node);
    return false;
}

// size is written only on success.
bool JsonDecoder::expectArray(const json& node, const std::string& path, std::size_t& size) {
    if (node.is_array()) {
        size = node.size();
        return true;
    }
    failAt(path, "an array", node);
    return false;
}

// No bounds check happens here: the node must be an array and index below the size that
// expectArray reported.
const json& JsonDecoder::element(const json& array, std::size_t index) {
    return array[index];
}

// Keys are copied, but values are pointers into the tree, so the document must outlive the list.
std::vector<std::pair<std::string, const json*>> JsonDecoder::members(const json& object) {
    std::vector<std::pair<std::string, const json*>> result;
    result.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        result.emplace_back(it.key(), &it.value());
    }
    return result;
}

// This and the other leaf readers leave out untouched when they fail, and none converts between
// kinds: "5" is no number and 1 is no boolean.
bool JsonDecoder::leaf(const json& node, const std::string& path, std::string& out) {
    if (!node.is_string()) {
        failAt(path, "a string", node);
        return false;
    }
    out = node.get<std::string>();
    return true;
}

bool JsonDecoder::leaf(const json& node, const std::string& path, bool& out) {
    if (!node.is_boolean()) {
        failAt(path, "a boolean", node);
        return false;
    }
    out = node.get<bool>();
    return true;
}

bool JsonDecoder::leaf(const json& node, const std::string& path, std::int64_t& out) {
    if (!node.is_number()) {
        failAt(path, "an integer", node);
        return false;
    }
    // The kind was checked above because wholeNumber throws for a node that is not a number. 7 and
    // 7.0 are both taken; 7.5 is refused, with the value in the message.
    const auto number = wholeNumber(node, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max());
    if (!number) {
        failAt(path, node.dump() + " is not a 64-bit integer");
        return false;
    }
    out = *number;
    return true;
}

bool JsonDecoder::leaf(const json& node, const std::string& path, int& out) {
    if (!node.is_number()) {
        failAt(path, "an integer", node);
        return false;
    }
    // The range is checked before the cast below, so 3000000000 is an error and not a wrapped
    // negative number.
    const auto number =
        wholeNumber(node, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!number) {
        failAt(path, node.dump() + " is not a 32-bit integer");
        return false;
    }
    out = static_cast<int>(*number);
    return true;
}

bool JsonDecoder::leaf(const json& node, const std::string& path, double& out) {
    if (!node.is_number()) {
        failAt(path, "a number", node);
        return false;
    }
    // Integers are accepted too, but beyond 2^53 they may be rounded: 9007199254740993 reads as
    // 9007199254740992.
    out = node.get<double>();
    return true;
}

bool JsonDecoder::leaf(const json& node, const std::string& path, PropertyValue& out) {
    auto converted = fromPlainJson(node, path);
    if (!converted) {
        // The converter received the path, so its error is stored as returned, without failAt
        // putting the path in front again; the first-error rule is therefore repeated here.
        if (!state_->error) {
            state_->error = converted.error();
        }
        return false;
    }
    out = std::move(converted).value();
    return true;
}

} // namespace quarvel::platform
