#pragma once

#include "platform/foundation/PropertyValue.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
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

} // namespace quarvel::platform
