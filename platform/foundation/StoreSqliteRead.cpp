#include "platform/foundation/StoreSqliteRead.h"

#include "platform/foundation/DamagedStoreCopy.h"
#include "platform/foundation/SqliteHandles.h"
#include "platform/foundation/StoreSalvage.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace quarvel::platform {

namespace {

// What a scratch copy takes along: the shared-memory index is rebuilt from the log.
constexpr const char* journalSuffixes[] = {"-wal", "-journal"};

// The scratch copy of a damaged file and its journals; removed when done.
class ScratchCopy {
public:
    explicit ScratchCopy(const std::filesystem::path& damaged)
        : path_(sqliteScratchCopy(damaged)) {
        removeAll();
        std::error_code error;
        copied_ = std::filesystem::copy_file(damaged, path_, error) && !error;
        for (const char* suffix : journalSuffixes) {
            const std::filesystem::path journal = damaged.string() + suffix;
            if (copied_ && std::filesystem::exists(journal, error)) {
                // Without its write-ahead log the copy would lack the last committed writes.
                copied_ =
                    std::filesystem::copy_file(journal, path_.string() + suffix, error) && !error;
            }
        }
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
    ~ScratchCopy() { removeAll(); }

    bool copied() const { return copied_; }
    const std::filesystem::path& path() const { return path_; }

private:
    void removeAll() const {
        std::error_code error;
        std::filesystem::remove(path_, error);
        for (const char* suffix : companionSuffixes) {
            std::filesystem::remove(path_.string() + suffix, error);
        }
    }

    std::filesystem::path path_;
    bool copied_ = false;
};

Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

std::optional<std::string> columnText(sqlite3_stmt* statement, int column = 0) {
    const auto* bytes = sqlite3_column_text(statement, column);
    if (bytes == nullptr) {
        return std::nullopt; // NULL, or the text could not be read
    }
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Opens the scratch copy so that SQLite reads as much of a damaged file as it can.
Database openScratch(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK) {
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Lets SQLite read a file shorter than its header says, as a cut-off copy is, and leaves a
    // damaged table definition out instead of failing.
    if (sqlite3_exec(raw, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return nullptr;
    }
    return db;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * (width - 1 - i)) & 0xFF);
    }
}

// A header as SQLite writes it for the store, for a file whose own header was lost: the store
// never changes SQLite's defaults of page size, encoding or format, so these are known.
std::string storeHeader(std::uintmax_t fileSize, bool writeAheadLog, std::size_t pageSize,
                        int schemaVersion) {
    std::string header(100, '\0');
    header.replace(0, 16, std::string_view("SQLite format 3\0", 16));
    putBigEndian(header, 16, static_cast<std::uint32_t>(pageSize), 2);
    putBigEndian(header, 18, writeAheadLog ? 2 : 1, 1); // write and read format
    putBigEndian(header, 19, writeAheadLog ? 2 : 1, 1);
    putBigEndian(header, 21, 64, 1); // payload fractions, fixed by the format
    putBigEndian(header, 22, 32, 1);
    putBigEndian(header, 23, 32, 1);
    putBigEndian(header, 24, 1, 4); // change counter; the page count below is valid for it
    putBigEndian(header, 28, static_cast<std::uint32_t>((fileSize + pageSize - 1) / pageSize), 4);
    putBigEndian(header, 40, 1, 4); // schema cookie
    putBigEndian(header, 44, 4, 4); // schema format
    putBigEndian(header, 56, 1, 4); // UTF-8
    putBigEndian(header, 60, static_cast<std::uint32_t>(schemaVersion), 4);
    putBigEndian(header, 92, 1, 4);
    putBigEndian(header, 96, static_cast<std::uint32_t>(sqlite3_libversion_number()), 4);
    return header;
}

// Makes the scratch copy's header say what `layout` found: rebuilt whole where it was lost, else
// with the page size and reserved bytes that agree with the file.
void mendHeader(const std::filesystem::path& scratch, const StoreLayout& layout,
                int schemaVersion) {
    std::error_code error;
    std::fstream io(scratch, std::ios::binary | std::ios::in | std::ios::out);
    std::string header(100, '\0');
    if (!layout.headerSound) {
        const bool log = std::filesystem::exists(scratch.string() + "-wal", error);
        header = storeHeader(std::filesystem::file_size(scratch, error), log, layout.pageSize,
                             schemaVersion);
    } else if (layout.headerCorrected && io.read(header.data(), 100)) {
        // The field holds 1 for the largest page size, which does not fit its two bytes.
        putBigEndian(header, 16,
                     layout.pageSize == 65536 ? 1 : static_cast<std::uint32_t>(layout.pageSize), 2);
        putBigEndian(header, 20, static_cast<std::uint32_t>(layout.reserved), 1);
    } else {
        return;
    }
    io.seekp(0);
    io.write(header.data(), static_cast<std::streamsize>(header.size()));
}

// Whether the schema is that of a store whose table definition alone was damaged: the store's
// format version, and one table only, starting where the store's table starts.
bool onlyTheTableDefinitionDamaged(sqlite3* db, const StoreLayout& layout, int schemaVersion) {
    const auto version = prepare(db, "PRAGMA user_version");
    const auto schema = prepare(db, "SELECT count(*), max(rootpage) FROM sqlite_schema");
    return version && sqlite3_step(version.get()) == SQLITE_ROW &&
           sqlite3_column_int64(version.get(), 0) == schemaVersion && schema &&
           sqlite3_step(schema.get()) == SQLITE_ROW && sqlite3_column_int64(schema.get(), 0) == 1 &&
           sqlite3_column_int64(schema.get(), 1) == 2 && !layout.rowTableAtRoot;
}

// Writes the store's own table definition over the damaged one; SQLite reads it at the next
// opening.
bool restoreTableDefinition(sqlite3* db) {
    const auto update = prepare(db, "UPDATE sqlite_schema SET type = 'table', name = 'entries',"
                                    " tbl_name = 'entries', sql = ?1");
    return update &&
           sqlite3_bind_text(update.get(), 1, storeTableSql, -1, SQLITE_STATIC) == SQLITE_OK &&
           sqlite3_step(update.get()) == SQLITE_DONE;
}

SqliteRead::Owner ownership(sqlite3* db, int schemaVersion) {
    const auto version = prepare(db, "PRAGMA user_version");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW) {
        return SqliteRead::Owner::Unreadable;
    }
    if (sqlite3_column_int64(version.get(), 0) != schemaVersion) {
        return SqliteRead::Owner::Another;
    }
    if (prepare(db, "SELECT key, value FROM entries LIMIT 0")) {
        return SqliteRead::Owner::Ours;
    }
    // Without the table: a schema that cannot be read (SQLite then knows no tables at all), or
    // a file that holds other tables.
    const auto schema = prepare(db, "SELECT count(*) FROM sqlite_schema");
    return schema && sqlite3_step(schema.get()) == SQLITE_ROW ? SqliteRead::Owner::Another
                                                              : SqliteRead::Owner::Unreadable;
}

// The keys a scan reaches before it meets a damaged page, in scan order; `complete` tells
// whether it reached the end. `stopAt` ends it early at a key already known.
std::vector<std::string> scanKeys(sqlite3* db, const char* sql, bool& complete,
                                  const std::optional<std::string>& stopAt = std::nullopt) {
    std::vector<std::string> keys;
    complete = false;
    if (const auto statement = prepare(db, sql)) {
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
            auto key = columnText(statement.get()).value_or("");
            if (key == stopAt) {
                break;
            }
            keys.push_back(std::move(key));
        }
        complete = code == SQLITE_DONE || code == SQLITE_ROW;
    }
    return keys;
}

// Reads the value of every key in `keys` (ascending) in one pass of a cursor. Where a step fails
// the cursor seeks to the next key not yet read; failing again right there, that entry itself
// cannot be read and is left out.
void readValues(sqlite3* db, const std::vector<std::string>& keys, SqliteRead& result) {
    const auto cursor = prepare(db, "SELECT key, value FROM entries WHERE key >= ?1 ORDER BY key");
    if (!cursor) {
        return;
    }
    std::size_t next = 0;
    bool positioned = false;
    bool justSought = false;
    while (next < keys.size()) {
        if (!positioned) {
            sqlite3_reset(cursor.get());
            sqlite3_bind_text64(cursor.get(), 1, keys[next].data(), keys[next].size(),
                                SQLITE_STATIC, SQLITE_UTF8);
            positioned = justSought = true;
        }
        const int code = sqlite3_step(cursor.get());
        if (code == SQLITE_DONE) {
            break;
        }
        if (code != SQLITE_ROW) {
            if (justSought) {
                ++next;
            }
            positioned = false;
            continue;
        }
        justSought = false;
        const auto key = columnText(cursor.get()).value_or("");
        while (next < keys.size() && keys[next] < key) {
            ++next; // not met where the scan of keys found it
        }
        result.values[key].push_back(columnText(cursor.get(), 1));
        if (next < keys.size() && keys[next] == key) {
            ++next;
        }
    }
}

} // namespace

std::filesystem::path sqliteScratchCopy(const std::filesystem::path& damaged) {
    return damaged.parent_path() / ("." + damaged.filename().string() + ".salvage");
}

SqliteRead readStoreWithSqlite(const std::filesystem::path& damaged, const StoreLayout& layout,
                               int schemaVersion) {
    SqliteRead result;
    const ScratchCopy scratch(damaged);
    if (!scratch.copied()) {
        return result;
    }
    mendHeader(scratch.path(), layout, schemaVersion);
    auto db = openScratch(scratch.path());
    if (!db) {
        return result;
    }
    result.owner = ownership(db.get(), schemaVersion);
    if (result.owner == SqliteRead::Owner::Another &&
        onlyTheTableDefinitionDamaged(db.get(), layout, schemaVersion) &&
        restoreTableDefinition(db.get())) {
        db = openScratch(scratch.path());
        if (!db) {
            return result;
        }
        result.owner = ownership(db.get(), schemaVersion);
    }
    if (result.owner != SqliteRead::Owner::Ours) {
        return result;
    }
    // A scan stops at the first damaged page; scanning back from the end reaches the entries
    // behind it.
    bool forwardComplete = false;
    auto keys = scanKeys(db.get(), "SELECT key FROM entries ORDER BY key", forwardComplete);
    bool backwardComplete = true;
    if (!forwardComplete) {
        auto behind =
            scanKeys(db.get(), "SELECT key FROM entries ORDER BY key DESC", backwardComplete,
                     keys.empty() ? std::nullopt : std::optional(keys.back()));
        keys.insert(keys.end(), behind.rbegin(), behind.rend());
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    readValues(db.get(), keys, result);
    result.complete =
        forwardComplete && result.values.size() == keys.size() &&
        std::all_of(result.values.begin(), result.values.end(), [](const auto& entry) {
            return std::all_of(entry.second.begin(), entry.second.end(),
                               [](const auto& text) { return text.has_value(); });
        });
    for (const auto& key : keys) {
        // Reached, but its value could not be read.
        result.values.try_emplace(key, std::vector<std::optional<std::string>>{std::nullopt});
    }
    return result;
}

} // namespace quarvel::platform
