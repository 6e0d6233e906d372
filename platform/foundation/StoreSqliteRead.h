#pragma once

#include "platform/foundation/StorePageScan.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::platform {

// What SQLite reads of a damaged store's table.
struct SqliteRead {
    enum class Owner {
        Ours,       // the store's table, as far as SQLite can read it
        Another,    // a readable file of another program or format
        Unreadable, // SQLite cannot even read the schema
    };
    Owner owner = Owner::Unreadable;
    // Each key reached, with its value's text, or none when the value could not be read; a key
    // that damage made appear more than once has a text for each time, in the table's order.
    std::map<std::string, std::vector<std::optional<std::string>>> values;
    // Every entry was reached and read.
    bool complete = false;
};

// Where readStoreWithSqlite() makes its scratch copy of `damaged` (and its journals beside it).
std::filesystem::path sqliteScratchCopy(const std::filesystem::path& damaged);

// Reads the table of a damaged store through SQLite, on a scratch copy beside the file (with its
// journals), so that the file stays exactly as it was. In the copy a header that was lost or
// whose page layout disagrees with the file (`layout`) is rebuilt, and the table's definition is
// restored where only it was damaged. Each entry is read once, so the time grows with the number
// of entries only; a damaged page costs only the entries on it, a damaged value only its entry.
SqliteRead readStoreWithSqlite(const std::filesystem::path& damaged, const StoreLayout& layout,
                               int schemaVersion);

} // namespace quarvel::platform
