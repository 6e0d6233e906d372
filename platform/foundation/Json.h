#pragma once

// Strict decoding of JSON records by their member names. A record type T provides
//
//     static T decode(JsonDecoder& decoder) {
//         return T{.category = decoder.require<std::string>("category"),
//                  .conditions = decoder.optional<std::vector<Condition>>("conditions")};
//     }
//
// and decodeJsonText<T>(text) gives the record or the first error. A required member that is
// missing, null or of the wrong type fails the whole document with a message naming the member's
// path ("apps[2].category: expected a string, found null"); unknown members are ignored; an
// optional member may be missing or null. Nothing here throws.

#include "platform/foundation/Expected.h"
#include "platform/foundation/PropertyValue.h"

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quarvel::platform {

class JsonDecoder;

template <class T>
concept JsonRecord = requires(JsonDecoder& decoder) {
    { T::decode(decoder) } -> std::same_as<T>;
};

// A parsed JSON document; owns the tree so that decoders can point into it.
class JsonDocument {
public:
    static Expected<JsonDocument> parse(std::string_view text);
    // The plain JSON form of a property-list value (fails for dates, data, non-finite numbers).
    static Expected<JsonDocument> fromProperty(const PropertyValue& value);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    const nlohmann::json& root() const { return *root_; }

private:
    explicit JsonDocument(std::unique_ptr<nlohmann::json> root);
    std::unique_ptr<nlohmann::json> root_;
};

// Reads the members of one JSON object. Every decoder of a document shares the document's first
// error; after a failure, reads return empty values and the error stays the first one.
class JsonDecoder {
public:
    template <class T>
    T require(std::string_view name) {
        const nlohmann::json* node = member(name, true);
        if (node == nullptr) {
            return T{};
        }
        return decodeNode<T>(*node, memberPath(name));
    }

    template <class T>
    std::optional<T> optional(std::string_view name) {
        const nlohmann::json* node = member(name, false);
        if (node == nullptr) {
            return std::nullopt;
        }
        T value = decodeNode<T>(*node, memberPath(name));
        if (failed()) {
            return std::nullopt;
        }
        return value;
    }

    // The record, or the first error met while decoding the document.
    template <class T>
    Expected<T> finish(T value) const {
        if (state_->error) {
            return *state_->error;
        }
        return value;
    }

    bool failed() const noexcept { return state_->error.has_value(); }
    const std::string& path() const noexcept { return path_; }

    // Records a failure of this object's own making (e.g. two members that contradict each other).
    void fail(std::string_view message);

    // Decodes a whole document as T.
    template <class T>
    static Expected<T> decodeRoot(const nlohmann::json& root) {
        State state;
        JsonDecoder decoder(root, "", state);
        T value = decoder.decodeNode<T>(root, "");
        return decoder.finish(std::move(value));
    }

private:
    struct State {
        std::optional<Error> error;
    };

    JsonDecoder(const nlohmann::json& object, std::string path, State& state)
        : object_(&object), path_(std::move(path)), state_(&state) {}

    // The member, or null when it is absent (or null and not required). Records the error for a
    // required member that is absent or null, or when this decoder's node is not an object.
    const nlohmann::json* member(std::string_view name, bool required);
    std::string memberPath(std::string_view name) const;
    static std::string elementPath(const std::string& parent, std::size_t index);
    void failAt(const std::string& path, std::string_view expected, const nlohmann::json& found);
    void failAt(const std::string& path, std::string message);

    // Leaf readers: true when the node holds a value of the kind.
    bool leaf(const nlohmann::json& node, const std::string& path, std::string& out);
    bool leaf(const nlohmann::json& node, const std::string& path, bool& out);
    bool leaf(const nlohmann::json& node, const std::string& path, std::int64_t& out);
    bool leaf(const nlohmann::json& node, const std::string& path, int& out);
    bool leaf(const nlohmann::json& node, const std::string& path, double& out);
    bool leaf(const nlohmann::json& node, const std::string& path, PropertyValue& out);

    bool expectArray(const nlohmann::json& node, const std::string& path, std::size_t& size);
    bool expectObject(const nlohmann::json& node, const std::string& path);
    static const nlohmann::json& element(const nlohmann::json& array, std::size_t index);
    static std::vector<std::pair<std::string, const nlohmann::json*>>
    members(const nlohmann::json& object);

    template <class T>
    struct IsVector : std::false_type {};
    template <class U>
    struct IsVector<std::vector<U>> : std::true_type {
        using Element = U;
    };
    template <class T>
    struct IsStringMap : std::false_type {};
    template <class U>
    struct IsStringMap<std::map<std::string, U>> : std::true_type {
        using Mapped = U;
    };

    template <class T>
    T decodeNode(const nlohmann::json& node, const std::string& path) {
        T value{};
        if (failed()) {
            return value;
        }
        if constexpr (JsonRecord<T>) {
            if (expectObject(node, path)) {
                JsonDecoder nested(node, path, *state_);
                value = T::decode(nested);
            }
        } else if constexpr (IsVector<T>::value) {
            std::size_t size = 0;
            if (expectArray(node, path, size)) {
                value.reserve(size);
                for (std::size_t i = 0; i < size && !failed(); ++i) {
                    value.push_back(decodeNode<typename IsVector<T>::Element>(
                        element(node, i), elementPath(path, i)));
                }
            }
        } else if constexpr (IsStringMap<T>::value) {
            if (expectObject(node, path)) {
                for (const auto& [key, child] : members(node)) {
                    auto decoded = decodeNode<typename IsStringMap<T>::Mapped>(
                        *child, path.empty() ? key : path + "." + key);
                    if (failed()) {
                        break;
                    }
                    value.emplace(key, std::move(decoded));
                }
            }
        } else {
            leaf(node, path, value);
        }
        return value;
    }

    const nlohmann::json* object_;
    std::string path_;
    State* state_; // owned by decodeRoot, which outlives every decoder of the document
};

template <class T>
Expected<T> decodeJsonValue(const nlohmann::json& root) {
    return JsonDecoder::decodeRoot<T>(root);
}

template <class T>
Expected<T> decodeJsonText(std::string_view text) {
    auto document = JsonDocument::parse(text);
    if (!document) {
        return document.error();
    }
    return JsonDecoder::decodeRoot<T>(document->root());
}

// Decodes the plain JSON form of a property-list value, e.g. a dictionary read from a plist.
template <class T>
Expected<T> decodePropertyValue(const PropertyValue& value) {
    auto document = JsonDocument::fromProperty(value);
    if (!document) {
        return document.error();
    }
    return JsonDecoder::decodeRoot<T>(document->root());
}

} // namespace quarvel::platform
