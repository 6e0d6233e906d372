#pragma once

#include "platform/foundation/PropertyValue.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace quarvel::platform {

// What one key of a store holds, as its owner knows it.
struct StoredShape {
    StoredShape(PropertyValue::Kind ofKind,
                std::optional<PropertyValue::Kind> ofElements = std::nullopt)
        : kind(ofKind), elements(ofElements) {}

    PropertyValue::Kind kind;
    // For a list: the kind of every element. Such a list whose end was lost keeps its leading
    // elements that were read whole.
    std::optional<PropertyValue::Kind> elements;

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

// The keys a store's owner knows, with what each holds. What is salvaged from a damaged store is
// kept only when it fits its key's shape; a key not named here keeps any value read whole.
using StoreSchema = std::map<std::string, StoredShape, std::less<>>;

} // namespace quarvel::platform
