#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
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
    // Found through its page's cell list; otherwise found by searching the page's bytes.
    bool listed = false;
};

// The page size a sound file header gives; empty when the first 100 bytes are no sound header.
std::optional<std::size_t> soundHeaderPageSize(std::string_view file);

// How a store file's pages are laid out: what its header says where that agrees with the file,
// else what the store always uses (SQLite's default page size, no reserved bytes).
struct StoreLayout {
    std::size_t pageSize = 0;
    std::size_t reserved = 0;
    // The first 100 bytes are a header SQLite reads.
    bool headerSound = false;
    // The header's page size or reserved bytes disagree with the file and were replaced above.
    bool headerCorrected = false;
    // Pages the free list names that no page of the store's table points to.
    std::set<std::uint32_t> freePages;
    // The page where the store's table starts holds a table kept by row ids, as no store does.
    bool rowTableAtRoot = false;

    std::size_t usable() const { return pageSize - reserved; }
};

// The layout of a store file from its bytes (`file`, the whole file or as much of its start as
// was read) and its size on disk.
StoreLayout storeLayout(std::string_view file, std::uintmax_t fileSize);

// Reads the store's one table straight from the bytes of its file, for when SQLite cannot follow
// the tree: every page that holds records of two texts (key, value), as the store's table keeps
// them, is read on its own. A page whose header is damaged, or whose listed cells do not all read
// whole, is searched for such records byte by byte, the length of each taken from the record
// itself; there only keys that `isKnownKey` accepts are taken, so stray bytes are not read as an
// entry. Free pages are skipped. Every read is checked against the bytes there are: any content
// gives a result, never a read out of bounds.
std::vector<ScannedCell> scanStorePages(std::string_view file, const StoreLayout& layout,
                                        const std::function<bool(std::string_view)>& isKnownKey);

} // namespace quarvel::platform
