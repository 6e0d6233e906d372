#pragma once

#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/StoreSchema.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quarvel::platform {

// The store's one table, as the store creates it.
inline constexpr const char* storeTableSql = "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL,"
                                             " value TEXT NOT NULL) WITHOUT ROWID";

// The largest damaged file whose bytes are searched for entries SQLite cannot read: a store is
// far smaller, and a search of this much stays within a few seconds.
inline constexpr std::uintmax_t largestSearchedStore = 32u * 1024u * 1024u;

// What a damaged store file still gives back.
struct SalvagedEntries {
    // Entries whose key and value were read and decoded whole, in key order.
    std::vector<std::pair<std::string, PropertyValue>> entries;
    // Entries that were seen but not kept: unreadable, not of their key's shape, or under a key
    // the owner does not know.
    std::size_t leftOut = 0;
    // About how many elements of the lists kept in part could not be read whole.
    std::size_t lostElements = 0;
    // SQLite could not read every entry, and the file was too large for its bytes to be searched.
    bool tooLargeToSearch = false;
};

// Reads every entry that can still be read whole from a store file that failed its checks.
// SQLite works on a scratch copy beside the file (with the header rebuilt where it was lost or
// disagrees with the file, and the table's definition restored where only it was damaged), so the
// damaged file and its journals stay exactly as they were; where SQLite cannot reach every entry,
// the file's pages are read directly (up to largestSearchedStore). Only keys that `schema` names
// are kept; a key whose name was damaged is matched to the one known key it can only be. A value
// is kept only when it decodes whole and fits its key's shape; of a damaged list, every element
// still read whole is kept. Where a key was found more than once, a list keeps its longest whole
// value, or, with none whole, the elements still whole in any of them; other kinds keep nothing,
// as which is meant cannot be told. A file of another format version or of another program gives
// nothing: what its values mean is unknown.
SalvagedEntries salvageEntries(const std::filesystem::path& damaged, int schemaVersion,
                               const StoreSchema& schema);

} // namespace quarvel::platform
