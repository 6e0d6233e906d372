#pragma once

#include "platform/foundation/StoreLayout.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::platform {

// One entry of the store's table, read from the file's pages without SQLite.
struct ScannedCell {
    std::string key;
    // The value's stored text, or as much of it as could be read.
    std::string value;
    // The value was read to its end.
    bool whole = false;
    // Found through its page's cell list; otherwise found by searching the page's bytes.
    bool listed = false;
};

// Reads the store's one table straight from the bytes of its file, for when SQLite cannot follow
// the tree: every page that holds records of two texts (key, value), as the store's table keeps
// them, is read on its own. A page whose header is damaged, or whose listed cells do not all read
// whole, is searched for such records byte by byte, the length of each taken from the record
// itself; there only keys that `isKnownKey` accepts are taken, so stray bytes are not read as an
// entry. Free pages are skipped. A value's overflow pages are followed from page to page, each
// page for one value only: the cells a page lists come first, and a page that a value's chain
// takes is not searched. Where damage cut a chain, the pages no chain reached that hold no cells
// (what SQLite's own check calls never used) are joined, in their links' order and else in page
// order, to the largest value of a known key that was not read to its end, each piece apart, so
// that what they hold is not lost; where no such value was found, they make one cell of an empty
// key. Every read is checked against the bytes there are: any
// content gives a result, never a read out of bounds, and the work and the text kept grow with
// the file's size only.
std::vector<ScannedCell> scanStorePages(std::string_view file, const StoreLayout& layout,
                                        const std::function<bool(std::string_view)>& isKnownKey);

} // namespace quarvel::platform
