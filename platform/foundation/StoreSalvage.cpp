#include "platform/foundation/StoreSalvage.h"

#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/SqliteHandles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace quarvel::platform {

namespace {

constexpr std::size_t damagedCopiesKept = 3;
constexpr std::string_view damagedInfix = ".corrupt-";
constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};
// What a scratch copy takes along: the shared-memory index is rebuilt from the log.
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

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
    return text.data();
}

// Renames without ever replacing an existing file; false when `to` exists.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::error_code& error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        error.clear();
        return true;
    }
    error = std::error_code(errno, std::generic_category());
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without that flag: check first, then rename.
    if (std::filesystem::exists(to, error)) {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    std::filesystem::rename(from, to, error);
    return !error;
}

// Removes all but the newest damaged copies of `file` with their journals. The names carry the
// time they were made, so they sort oldest first.
void pruneDamagedCopies(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + std::string(damagedInfix);
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const auto name = item.path().filename().string();
        const bool companion =
            std::any_of(std::begin(companionSuffixes), std::end(companionSuffixes),
                        [&name](const char* suffix) { return name.ends_with(suffix); });
        if (name.starts_with(prefix) && !companion) {
            copies.push_back(name);
        }
    }
    // "-2" marks a second copy within the same second; sorting by length first keeps it after.
    std::sort(copies.begin(), copies.end(), [](const std::string& a, const std::string& b) {
        return std::pair(a.size(), std::string_view(a)) < std::pair(b.size(), std::string_view(b));
    });
    for (std::size_t i = 0; i + damagedCopiesKept < copies.size(); ++i) {
        const auto old = file.parent_path() / copies[i];
        std::filesystem::remove(old, error);
        for (const char* suffix : companionSuffixes) {
            std::filesystem::remove(old.string() + suffix, error);
        }
    }
}

} // namespace

Expected<std::filesystem::path, std::string>
moveDamagedStoreAside(const std::filesystem::path& file) {
    const std::string base = file.string() + std::string(damagedInfix) + utcStamp();
    // Numbered after every copy of the same second that is still there, so a new copy never
    // takes the name of one pruned before and sorts as the newest.
    const std::string baseName = std::filesystem::path(base).filename().string();
    std::size_t last = 0;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const auto name = item.path().filename().string();
        if (name == baseName) {
            last = std::max<std::size_t>(last, 1);
        } else if (name.starts_with(baseName + "-")) {
            last = std::max(last, std::strtoul(name.c_str() + baseName.size() + 1, nullptr, 10));
        }
    }
    const auto nameFor = [&base](std::size_t n) {
        return std::filesystem::path(n <= 1 ? base : base + "-" + std::to_string(n));
    };
    std::filesystem::path target = nameFor(last + 1);
    for (std::size_t n = last + 2; !renameNoReplace(file, target, error) && n < last + 1000; ++n) {
        if (error != std::errc::file_exists) {
            return "cannot move it aside: " + error.message();
        }
        target = nameFor(n);
    }
    if (error) {
        return "cannot move it aside: " + error.message();
    }
    for (const char* suffix : companionSuffixes) {
        const std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, error)) {
            std::filesystem::rename(companion, target.string() + suffix, error);
        }
    }
    pruneDamagedCopies(file);
    return target;
}

SalvagedEntries salvageEntries(const std::filesystem::path& damaged, int schemaVersion) {
    SalvagedEntries salvaged;
    // A file that does not even start as an SQLite file is not worth a copy.
    std::array<char, 16> magic{};
    std::ifstream(damaged, std::ios::binary).read(magic.data(), magic.size());
    if (std::string_view(magic.data(), magic.size()) != std::string_view("SQLite format 3", 16)) {
        return salvaged;
    }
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
