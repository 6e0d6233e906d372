#include "platform/foundation/StoreSalvage.h"

#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/SqliteHandles.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace quarvel::platform {

namespace {

constexpr const char* journalSuffixes[] = {"-wal", "-journal"};

// The scratch copy of a damaged file and its journals; removed when done.
class ScratchCopy {
public:
    explicit ScratchCopy(const std::filesystem::path& damaged)
        : path_(damaged.parent_path() / ("." + damaged.filename().string() + ".salvage")) {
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
        for (const char* suffix : {"-wal", "-journal", "-shm"}) {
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

// The keys a scan reaches before it meets a damaged page, in scan order.
std::vector<std::string> scanKeys(sqlite3* db, const std::string& sql) {
    std::vector<std::string> keys;
    if (const auto statement = prepare(db, sql)) {
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            keys.push_back(columnText(statement.get()).value_or(""));
        }
    }
    return keys;
}

bool isOurStore(sqlite3* db, int schemaVersion) {
    const auto version = prepare(db, "PRAGMA user_version");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW ||
        sqlite3_column_int64(version.get(), 0) != schemaVersion) {
        return false;
    }
    return prepare(db, "SELECT key, value FROM entries LIMIT 0") != nullptr;
}

} // namespace

SalvagedEntries salvageEntries(const std::filesystem::path& damaged, int schemaVersion) {
    SalvagedEntries salvaged;
    const ScratchCopy scratch(damaged);
    if (!scratch.copied()) {
        return salvaged;
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(scratch.path().c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const Database db(raw);
    // Lets SQLite read a file shorter than its header says, as a cut-off copy is.
    if (opened != SQLITE_OK ||
        sqlite3_exec(raw, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr) != SQLITE_OK ||
        !isOurStore(raw, schemaVersion)) {
        return salvaged;
    }

    // A scan stops at the first damaged page; scanning from both ends also reaches the entries
    // behind it. Each entry is then read alone by its place in the scan: a seek by key could
    // trip over a damaged neighbour, and one bad value must cost only its own entry.
    std::set<std::string> seen;
    for (const bool ascending : {true, false}) {
        const std::string order = ascending ? " ORDER BY key" : " ORDER BY key DESC";
        const auto keys = scanKeys(raw, "SELECT key FROM entries" + order);
        const auto read =
            prepare(raw, "SELECT key, value FROM entries" + order + " LIMIT 1 OFFSET ?1");
        for (std::size_t place = 0; read && place < keys.size(); ++place) {
            if (!seen.insert(keys[place]).second) {
                break; // the forward scan already read it and all after it
            }
            sqlite3_reset(read.get());
            sqlite3_bind_int64(read.get(), 1, static_cast<sqlite3_int64>(place));
            std::optional<std::string> text;
            if (sqlite3_step(read.get()) == SQLITE_ROW && columnText(read.get()) == keys[place]) {
                text = columnText(read.get(), 1);
            }
            // Only a value that decodes whole is kept: a half-read list is never written back.
            if (auto decoded = decodeStorageText(text.value_or(""))) {
                salvaged.entries.emplace_back(keys[place], std::move(decoded).value());
            } else {
                ++salvaged.unreadable;
            }
        }
    }
    std::sort(salvaged.entries.begin(), salvaged.entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return salvaged;
}

} // namespace quarvel::platform
