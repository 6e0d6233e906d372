#pragma once

#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/StoreSchema.h"

#include <cstddef>
#include <string_view>

namespace quarvel::platform {

// What a damaged list's text still gives.
struct ListElements {
    PropertyArray elements;
    // About how many elements the text held that were not read whole: each damaged stretch
    // between the elements read counts as many as its length holds of elements of their mean
    // length, and at least one.
    std::size_t lost = 0;
};

// The elements still whole in the stored text of a list that was damaged or cut: every element of
// the list itself that decodes whole and is an element of `shape` (of its element kind and, for
// dictionaries, with its element keys), in their order. Where damage hid the list's structure any
// place may start an element, so each is tried; a value nested in an element is never taken for
// one (a run of values that a list inside a value closes, as a record's steps, is not the list's).
// Each place's search ends where its value must end, and what one search learnt spares the others,
// so the work stays within a fixed multiple of the text's length and no element is lost for work
// spent on another.
ListElements wholeListElements(std::string_view text, const StoredShape& shape);

} // namespace quarvel::platform
