#pragma once

#include "platform/foundation/PropertyValue.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarvel::platform {

// What one key of a store holds, as its owner knows it.
struct StoredShape {
    StoredShape(PropertyValue::Kind ofKind,
                std::optional<PropertyValue::Kind> ofElements = std::nullopt,
                std::vector<std::string> ofElementKeys = {})
        : kind(ofKind), elements(ofElements), elementKeys(std::move(ofElementKeys)) {}

    PropertyValue::Kind kind;
    // For a list: the kind of every element. Of such a list whose text was damaged, every element
    // that is still read whole is kept, in its order.
    std::optional<PropertyValue::Kind> elements;
    // For a list of dictionaries: the keys each element the owner writes has. A piece of a
    // damaged list counts as an element only when it has them all, so that a dictionary nested
    // in an element is never taken for one.
    std::vector<std::string> elementKeys;

    bool fits(const PropertyValue& value) const {
        if (value.kind() != kind) {
            return false;
        }
        const auto* list = value.as<PropertyArray>();
        return list == nullptr || !elements ||
               std::all_of(list->begin(), list->end(), [this](const PropertyValue& element) {
                   return element.kind() == *elements;
               });
    }
};

// The keys a store's owner knows, with what each holds. A stored value that does not fit its key's
// shape is damage; what is salvaged from a damaged store is kept only under a key named here and
// when it fits that key's shape.
using StoreSchema = std::map<std::string, StoredShape, std::less<>>;

// The known key that a key whose name was damaged can only be: the one known key of the same
// length that differs from it in a few bytes (at most three, and at most a quarter of its bytes,
// so that a short key is never taken for another).
inline std::optional<std::string> knownKeyFor(std::string_view key, const StoreSchema& schema) {
    const std::size_t mostDamagedBytes = std::min<std::size_t>(3, key.size() / 4);
    std::optional<std::string> match;
    for (const auto& [known, shape] : schema) {
        if (known.size() != key.size()) {
            continue;
        }
        std::size_t differing = 0;
        for (std::size_t i = 0; i < key.size() && differing <= mostDamagedBytes; ++i) {
            differing += known[i] != key[i] ? 1u : 0u;
        }
        if (differing == 0 || differing > mostDamagedBytes) {
            continue;
        }
        if (match) {
            return std::nullopt; // more than one could be meant
        }
        match = known;
    }
    return match;
}

} // namespace quarvel::platform
