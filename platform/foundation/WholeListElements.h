#pragma once

#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/StoreSchema.h"

#include <string_view>

namespace quarvel::platform {

// The elements still whole in the stored text of a list that was damaged or cut: every element,
// wherever it sits, that decodes whole and is an element of `shape` (of its element kind and, for
// dictionaries, with its element keys), in their order. Where damage hid the list's structure
// any place may start an element, so each is tried; the work stays within a fixed multiple of
// the text's length.
PropertyArray wholeListElements(std::string_view text, const StoredShape& shape);

} // namespace quarvel::platform
