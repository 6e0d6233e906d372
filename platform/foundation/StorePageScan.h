#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::platform {

// One entry of the store's table, read from the file's pages without SQLite.
struct ScannedCell {
    std::string key;
    // The value's stored text, or as much of its start as could be read.
    std::string value;
    // The value was read to its end.
    bool whole = false;
    // Found through its page's cell list; otherwise found by searching a page whose header was
    // damaged.
    bool listed = false;
};

// The page size a sound file header gives; empty when the first 100 bytes are no sound header.
std::optional<std::size_t> soundHeaderPageSize(std::string_view file);

// Reads the store's one table straight from the bytes of its file, for when SQLite cannot follow
// the tree: every page that holds records of two texts (key, value), as the store's table keeps
// them, is read on its own. A page whose header is damaged is searched for such records byte by
// byte; there only keys that `isKnownKey` accepts are taken, so stray bytes are not read as an
// entry. Page size, reserved bytes and free pages come from the file's header when it is sound,
// else the store's own page size is assumed and no page is skipped. Every read is checked
// against the bytes there are: any content gives a result, never a read out of bounds.
std::vector<ScannedCell> scanStorePages(std::string_view file,
                                        const std::function<bool(std::string_view)>& isKnownKey);

} // namespace quarvel::platform
