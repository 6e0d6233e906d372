#pragma once

#include "platform/foundation/Expected.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/SqliteHandles.h"
#include "platform/foundation/StoreSchema.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarvel::platform {

// The format version a store writes into its file.
inline constexpr int storeSchemaVersion = 1;

// One open store database with its prepared statements. Members are destroyed bottom-up, so the
// statements are finalized before the database closes.
struct Connection {
    Database db;
    Statement select;
    Statement upsert;
    Statement erase;
    Statement exists;
    bool persistent = false;
};

// How a store is opened.
enum class StoreAccess {
    Write,    // the store file, written through a write-ahead log
    Aside,    // a new store built beside the file: a rollback journal, so it is one whole file
    ReadOnly, // the store file, only read: the connection holds a copy of it in memory
    Memory,   // a store that lives in memory only
};

// Why a store could not be opened as asked.
struct OpenFailure {
    enum class Kind {
        CannotOpen,  // the file (or its folder) could not be opened, read or written
        Damaged,     // the file is no store, or it is damaged
        NewerFormat, // a newer version wrote it
    };
    Kind kind = Kind::CannotOpen;
    std::string reason;
    // The disk (or the user's quota) is full.
    bool diskFull = false;
};

// Opens `location` (a file path, or ":memory:" for Memory) as a store. A file is checked before
// anything is written to it: its integrity, its format version, its table and that every value of
// a key in `schema` is of that key's shape, and that no key of `schema` is missing while a
// damaged name of it is there; a file that fails is closed exactly as it was found.
Expected<Connection, OpenFailure> connect(const std::string& location, StoreAccess access,
                                          const StoreSchema& schema = {});

// The format version in a store file's header, read without SQLite, so that a file of a newer
// version is not even opened for writing.
std::optional<std::int32_t> headerVersion(const std::filesystem::path& file);

// Writes entries into a store, all or none; gives the keys written. An entry that cannot be
// encoded is left out.
Expected<std::vector<std::string>, OpenFailure>
writeEntries(Connection& connection,
             const std::vector<std::pair<std::string, PropertyValue>>& entries);

// Resets and unbinds a statement when a call is done with it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    bool bindText(int index, std::string_view text) {
        // A null destructor means "static": the text outlives the step that reads it.
        return sqlite3_bind_text64(statement_, index, text.data(), text.size(), nullptr,
                                   SQLITE_UTF8) == SQLITE_OK;
    }

private:
    sqlite3_stmt* statement_;
};

// SQLite's message for a failed call on `db` (or for `code` when there is no database).
std::string describeSqlite(sqlite3* db, int code);

} // namespace quarvel::platform
