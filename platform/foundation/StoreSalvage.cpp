#include "platform/foundation/StoreSalvage.h"

#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/SqliteHandles.h"
#include "platform/foundation/StorePageScan.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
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

// The keys a scan reaches before it meets a damaged page, in scan order; `complete` tells
// whether the scan reached the end.
std::vector<std::string> scanKeys(sqlite3* db, const std::string& sql, bool& complete) {
    std::vector<std::string> keys;
    complete = false;
    if (const auto statement = prepare(db, sql)) {
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
            keys.push_back(columnText(statement.get()).value_or(""));
        }
        complete = code == SQLITE_DONE;
    }
    return keys;
}

enum class Ownership {
    Ours,       // our table, as far as SQLite can read it
    Another,    // a readable file of another program or format
    Unreadable, // SQLite cannot even read the schema
};

Ownership ownership(sqlite3* db, int schemaVersion) {
    const auto version = prepare(db, "PRAGMA user_version");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW) {
        return Ownership::Unreadable;
    }
    if (sqlite3_column_int64(version.get(), 0) != schemaVersion) {
        return Ownership::Another;
    }
    if (prepare(db, "SELECT key, value FROM entries LIMIT 0")) {
        return Ownership::Ours;
    }
    // Without the table: a schema that cannot be read (SQLite then knows no tables at all), or
    // a file that holds other tables.
    const auto schema = prepare(db, "SELECT count(*) FROM sqlite_schema");
    return schema && sqlite3_step(schema.get()) == SQLITE_ROW ? Ownership::Another
                                                              : Ownership::Unreadable;
}

// A header as SQLite writes it for the store, for a file whose own header was lost: the store
// never changes SQLite's defaults of page size, encoding or format, so these are known.
std::string storeHeader(std::uintmax_t fileSize, bool writeAheadLog, int schemaVersion) {
    constexpr std::uint32_t pageSize = 4096;
    std::string header(100, '\0');
    const auto put = [&header](std::size_t at, std::uint32_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            header[at + i] = static_cast<char>(value >> (8 * (width - 1 - i)) & 0xFF);
        }
    };
    header.replace(0, 16, std::string_view("SQLite format 3\0", 16));
    put(16, pageSize, 2);
    put(18, writeAheadLog ? 2 : 1, 1); // write and read format
    put(19, writeAheadLog ? 2 : 1, 1);
    put(21, 64, 1); // payload fractions, fixed by the format
    put(22, 32, 1);
    put(23, 32, 1);
    put(24, 1, 4); // change counter; the page count below is valid for it
    put(28, static_cast<std::uint32_t>((fileSize + pageSize - 1) / pageSize), 4);
    put(40, 1, 4); // schema cookie
    put(44, 4, 4); // schema format
    put(56, 1, 4); // UTF-8
    put(60, static_cast<std::uint32_t>(schemaVersion), 4);
    put(92, 1, 4);
    put(96, static_cast<std::uint32_t>(sqlite3_libversion_number()), 4);
    return header;
}

std::string fileBytes(const std::filesystem::path& file) {
    // No store of ours comes near this; a larger file is read as far as this.
    constexpr std::uintmax_t largest = 256u * 1024u * 1024u;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    std::string bytes(error ? 0 : static_cast<std::size_t>(std::min(size, largest)), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

// What SQLite reads of the table: each key it reached with its text, or none when its value
// could not be read.
struct SqliteRead {
    Ownership owner = Ownership::Unreadable;
    std::map<std::string, std::optional<std::string>> values;
    bool complete = false; // every entry was reached and read
};

SqliteRead readWithSqlite(const std::filesystem::path& damaged, bool headerSound,
                          int schemaVersion) {
    SqliteRead result;
    const ScratchCopy scratch(damaged);
    if (!scratch.copied()) {
        return result;
    }
    if (!headerSound) {
        std::error_code error;
        const bool log = std::filesystem::exists(scratch.path().string() + "-wal", error);
        std::fstream(scratch.path(), std::ios::binary | std::ios::in | std::ios::out)
            .write(
                storeHeader(std::filesystem::file_size(scratch.path(), error), log, schemaVersion)
                    .data(),
                100);
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(scratch.path().c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const Database db(raw);
    if (opened != SQLITE_OK) {
        return result;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Lets SQLite read a file shorter than its header says, as a cut-off copy is.
    if (sqlite3_exec(raw, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return result;
    }
    result.owner = ownership(raw, schemaVersion);
    if (result.owner != Ownership::Ours) {
        return result;
    }
    // A scan stops at the first damaged page; scanning from both ends also reaches the entries
    // behind it. Each entry is then read alone by its place in the scan: a seek by key could
    // trip over a damaged neighbour, and one bad value must cost only its own entry.
    result.complete = true;
    for (const bool ascending : {true, false}) {
        const std::string order = ascending ? " ORDER BY key" : " ORDER BY key DESC";
        bool complete = false;
        const auto keys = scanKeys(raw, "SELECT key FROM entries" + order, complete);
        result.complete = result.complete && complete;
        const auto read =
            prepare(raw, "SELECT key, value FROM entries" + order + " LIMIT 1 OFFSET ?1");
        for (std::size_t place = 0; read && place < keys.size(); ++place) {
            if (result.values.contains(keys[place])) {
                break; // the forward scan already read it and all after it
            }
            sqlite3_reset(read.get());
            sqlite3_bind_int64(read.get(), 1, static_cast<sqlite3_int64>(place));
            std::optional<std::string> text;
            if (sqlite3_step(read.get()) == SQLITE_ROW && columnText(read.get()) == keys[place]) {
                text = columnText(read.get(), 1);
            }
            result.complete = result.complete && text.has_value();
            result.values[keys[place]] = std::move(text);
        }
    }
    return result;
}

// The leading elements of a stored list whose text was cut or damaged after them: each element
// that decodes whole and is of the list's element kind, up to the first that is not.
PropertyArray leadingElements(std::string_view text, PropertyValue::Kind kind) {
    PropertyArray elements;
    if (!text.starts_with('[')) {
        return elements;
    }
    std::size_t depth = 0;
    bool inText = false;
    bool escaped = false;
    std::size_t start = 1;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            escaped = !escaped && c == '\\';
            inText = escaped || c != '"';
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (depth == 0 && (c == ',' || c == ']')) {
            auto element = decodeStorageText(text.substr(start, i - start));
            if (!element || element->kind() != kind) {
                break;
            }
            elements.push_back(std::move(element).value());
            start = i + 1;
            if (c == ']') {
                break;
            }
        }
    }
    return elements;
}

// Decides what is kept of one key from what was read of it: SQLite's read first, then a single
// agreeing read from the pages, then, for a list, its leading whole elements.
std::optional<PropertyValue> keptValue(const std::optional<std::string>& fromSqlite,
                                       const std::vector<ScannedCell>& fromPages,
                                       const StoredShape* shape) {
    const auto decodedFitting = [shape](std::string_view text) -> std::optional<PropertyValue> {
        auto decoded = decodeStorageText(text);
        if (!decoded || (shape != nullptr && !shape->fits(*decoded))) {
            return std::nullopt;
        }
        return std::move(decoded).value();
    };
    if (fromSqlite) {
        if (auto value = decodedFitting(*fromSqlite)) {
            return value;
        }
    }
    // Two different whole values of one key on the pages: one is an old version, and which one
    // cannot be told, so neither is kept.
    std::set<std::string_view> wholeTexts;
    for (const auto& cell : fromPages) {
        if (cell.whole && decodedFitting(cell.value)) {
            wholeTexts.insert(cell.value);
        }
    }
    if (wholeTexts.size() == 1) {
        return decodedFitting(*wholeTexts.begin());
    }
    if (!wholeTexts.empty() || shape == nullptr || shape->kind != PropertyValue::Kind::Array ||
        !shape->elements) {
        return std::nullopt;
    }
    // A list: the longest run of whole leading elements among the texts read.
    std::optional<PropertyArray> best;
    const auto consider = [&](std::string_view text) {
        auto elements = leadingElements(text, *shape->elements);
        if (!elements.empty() && (!best || elements.size() > best->size())) {
            best = std::move(elements);
        }
    };
    if (fromSqlite) {
        consider(*fromSqlite);
    }
    for (const auto& cell : fromPages) {
        consider(cell.value);
    }
    if (!best) {
        return std::nullopt;
    }
    return PropertyValue(std::move(*best));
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
    // A name is the prefix, the time stamp and, from the second copy of a second on, "-N": order
    // by stamp, then by N, so copies of a later second stay newer than the numbered ones before.
    const auto age = [&prefix](const std::string& name) {
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        const auto dash = rest.find('-');
        const unsigned long number =
            dash == std::string_view::npos ? 1 : std::strtoul(rest.data() + dash + 1, nullptr, 10);
        return std::pair(rest.substr(0, dash), number);
    };
    std::sort(copies.begin(), copies.end(),
              [&age](const std::string& a, const std::string& b) { return age(a) < age(b); });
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

SalvagedEntries salvageEntries(const std::filesystem::path& damaged, int schemaVersion,
                               const StoreSchema& schema) {
    SalvagedEntries salvaged;
    const std::string bytes = fileBytes(damaged);
    const auto sqlite =
        readWithSqlite(damaged, soundHeaderPageSize(bytes).has_value(), schemaVersion);
    if (sqlite.owner == Ownership::Another) {
        return salvaged; // what another program's values mean is unknown
    }
    // Where SQLite read the whole table, the pages can only add old versions of entries.
    std::map<std::string, std::vector<ScannedCell>> fromPages;
    if (!sqlite.complete) {
        const auto known = [&schema](std::string_view key) { return schema.contains(key); };
        for (auto& cell : scanStorePages(bytes, known)) {
            fromPages[cell.key].push_back(std::move(cell));
        }
    }
    std::set<std::string> keys;
    for (const auto& [key, text] : sqlite.values) {
        keys.insert(key);
    }
    for (const auto& [key, cells] : fromPages) {
        keys.insert(key);
    }
    for (const auto& key : keys) {
        const auto read = sqlite.values.find(key);
        const auto cells = fromPages.find(key);
        const auto shape = schema.find(key);
        auto value =
            keptValue(read != sqlite.values.end() ? read->second : std::nullopt,
                      cells != fromPages.end() ? cells->second : std::vector<ScannedCell>{},
                      shape != schema.end() ? &shape->second : nullptr);
        if (value) {
            salvaged.entries.emplace_back(key, std::move(*value));
        } else {
            ++salvaged.unreadable;
        }
    }
    return salvaged;
}

} // namespace quarvel::platform
