#pragma once

#include "platform/foundation/Expected.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/StoreSchema.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quarvel::platform {

// Renames a store file that cannot be used (and its journal files) to
// "<name>.corrupt-<UTC time>", never over an earlier copy and never deleting it; of the damaged
// copies of that file only the newest few are kept. Gives the copy's path.
Expected<std::filesystem::path, std::string>
moveDamagedStoreAside(const std::filesystem::path& file);

// What a damaged store file still gives back.
struct SalvagedEntries {
    // Entries whose key and value were read and decoded whole, in key order.
    std::vector<std::pair<std::string, PropertyValue>> entries;
    // Entries whose key was seen but of which nothing could be kept.
    std::size_t unreadable = 0;
};

// Reads every entry that can still be read whole from a store file that failed its checks.
// SQLite works on a scratch copy beside the file (with the header rebuilt when it was lost), so
// the damaged file and its journals stay exactly as they were; where SQLite cannot reach every
// entry, the file's pages are read directly. A value is kept only when it decodes whole and fits
// its key's shape in `schema`; of a list whose end was lost, the leading elements read whole are
// kept. A file of another format version or of another program gives nothing: what its values
// mean is unknown.
SalvagedEntries salvageEntries(const std::filesystem::path& damaged, int schemaVersion,
                               const StoreSchema& schema);

} // namespace quarvel::platform
