#include "platform/foundation/StoreConnection.h"

#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/RegularFiles.h"
#include "platform/foundation/StorePageScan.h"
#include "platform/foundation/StoreSalvage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <system_error>
#include <unistd.h>

namespace quarvel::platform {

namespace {

bool isDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

OpenFailure cannotOpen(sqlite3* db, int code) {
    return {OpenFailure::Kind::CannotOpen, describeSqlite(db, code), (code & 0xFF) == SQLITE_FULL};
}

// Runs a statement that returns at most one text column; gives the first row's text.
Expected<std::string, OpenFailure> queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const Statement statement(raw);
    std::string text;
    if (code == SQLITE_OK) {
        code = sqlite3_step(raw);
        if (code == SQLITE_ROW) {
            if (const auto* column = sqlite3_column_text(raw, 0)) {
                text = reinterpret_cast<const char*>(column);
            }
            code = SQLITE_DONE;
        }
    }
    if (code != SQLITE_DONE && code != SQLITE_OK) {
        // A query that fails on a readable file means the file is not what we expect.
        if (isDamage(code) || (code & 0xFF) == SQLITE_ERROR) {
            return OpenFailure{OpenFailure::Kind::Damaged, describeSqlite(db, code)};
        }
        return cannotOpen(db, code);
    }
    return text;
}

Expected<Statement, OpenFailure> prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return OpenFailure{OpenFailure::Kind::Damaged, describeSqlite(db, code)};
    }
    return Statement(raw);
}

std::string_view columnView(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr
               ? std::string_view(text,
                                  static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
               : std::string_view();
}

// Damage that SQLite's checks cannot see: a stored value that is not what its key holds (a
// history text cut short, a flag that holds a text), a key the owner knows stored twice (a key
// name damaged into another's, of which a read sees only one), or a key the owner knows that is
// missing while a name a few bytes from it is there. Says what was found.
Expected<std::optional<std::string>, OpenFailure> misfit(sqlite3* db, const StoreSchema& schema) {
    if (schema.empty()) {
        return std::optional<std::string>();
    }
    auto statement = prepare(db, "SELECT key, value FROM entries");
    if (!statement) {
        return statement.error();
    }
    sqlite3_stmt* raw = statement->get();
    std::set<std::string, std::less<>> present;
    std::set<std::string, std::less<>> namedByDamagedKeys;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto key = columnView(raw, 0);
        const auto shape = schema.find(key);
        if (shape == schema.end()) {
            if (auto known = knownKeyFor(key, schema)) {
                namedByDamagedKeys.insert(std::move(*known));
            }
            continue;
        }
        if (!present.insert(shape->first).second) {
            return std::optional<std::string>("\"" + shape->first + "\" is stored more than once");
        }
        const bool null = sqlite3_column_type(raw, 1) == SQLITE_NULL;
        const auto decoded = decodeStorageText(columnView(raw, 1));
        if (null || !decoded || !shape->second.fits(*decoded)) {
            return std::optional<std::string>("the value of \"" + shape->first +
                                              "\" is not what that key holds");
        }
    }
    if (code != SQLITE_DONE) {
        return OpenFailure{OpenFailure::Kind::Damaged, describeSqlite(db, code)};
    }
    for (const auto& known : namedByDamagedKeys) {
        if (!present.contains(known)) {
            return std::optional<std::string>("\"" + known +
                                              "\" is missing and a damaged name of it is there");
        }
    }
    return std::optional<std::string>();
}

// A file name as an SQLite URI with `query`, every byte but the plain ones escaped.
std::string fileUri(const std::string& path, std::string_view query) {
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((std::isalnum(byte) != 0 && byte < 0x80) ||
            std::string_view("/-._~").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            std::array<char, 4> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "%%%02X", byte);
            uri += escaped.data();
        }
    }
    return uri + "?" + std::string(query);
}

struct Inspected {
    Database db;
    bool fresh = false;
};

// Opens the database and looks before writing anything: a file that is not ours is left exactly
// as it was, its write-ahead log included.
Expected<Inspected, OpenFailure> openAndInspect(const std::string& location, StoreAccess access,
                                                const StoreSchema& schema, bool immutable) {
    sqlite3* raw = nullptr;
    int code = SQLITE_OK;
    if (access == StoreAccess::ReadOnly) {
        code = sqlite3_open_v2(
            fileUri(location, immutable ? "immutable=1" : "mode=ro").c_str(), &raw,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
            nullptr);
    } else {
        // Never through a link: the store stays in its folder.
        code = sqlite3_open_v2(location.c_str(), &raw,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                                   (access == StoreAccess::Memory ? 0 : SQLITE_OPEN_NOFOLLOW),
                               nullptr);
    }
    Inspected inspected{Database(raw)};
    if (code != SQLITE_OK) {
        return cannotOpen(raw, code);
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 5000);
    // Closing would otherwise fold the log into the file it is checked for.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (access != StoreAccess::Memory) {
        auto check = queryText(raw, "PRAGMA quick_check");
        if (!check) {
            return check.error();
        }
        if (*check != "ok") {
            std::string findings = check->substr(0, 300);
            std::replace(findings.begin(), findings.end(), '\n', ' ');
            return OpenFailure{OpenFailure::Kind::Damaged, "integrity check failed: " + findings};
        }
    }
    auto version = queryText(raw, "PRAGMA user_version");
    auto objects = queryText(raw, "SELECT count(*) FROM sqlite_schema");
    if (!version || !objects) {
        return !version ? version.error() : objects.error();
    }
    inspected.fresh = *version == "0";
    if (inspected.fresh && *objects != "0") {
        return OpenFailure{OpenFailure::Kind::Damaged, "it holds tables of another program"};
    }
    if (!inspected.fresh && *version != std::to_string(storeSchemaVersion)) {
        const bool newer = std::strtoll(version->c_str(), nullptr, 10) > storeSchemaVersion;
        return OpenFailure{newer ? OpenFailure::Kind::NewerFormat : OpenFailure::Kind::Damaged,
                           "unknown store format version " + *version};
    }
    if (!inspected.fresh) {
        if (auto columns = prepare(raw, "SELECT key, value FROM entries LIMIT 0"); !columns) {
            return columns.error();
        }
        auto found = misfit(raw, schema);
        if (!found) {
            return found.error();
        }
        if (*found) {
            return OpenFailure{OpenFailure::Kind::Damaged, **found};
        }
    }
    if (access == StoreAccess::Write && sqlite3_db_readonly(raw, "main") == 1) {
        return OpenFailure{OpenFailure::Kind::CannotOpen, "it can only be read"};
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return inspected;
}

// A copy in memory of a database opened to be read only.
Expected<Database, OpenFailure> copyIntoMemory(sqlite3* source) {
    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database memory(raw);
    if (code != SQLITE_OK) {
        return cannotOpen(raw, code);
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", source, "main");
    if (backup == nullptr) {
        return cannotOpen(raw, sqlite3_errcode(raw));
    }
    code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) {
        return cannotOpen(source, code);
    }
    return memory;
}

// The log and its index that SQLite makes beside a file in WAL mode as soon as it reads it, where
// they are not there yet: after only looking at a file, they are removed again.
std::vector<std::filesystem::path> missingLogFiles(const std::string& location) {
    std::vector<std::filesystem::path> missing;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path path = location + suffix;
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            missing.push_back(std::move(path));
        }
    }
    return missing;
}

void removeLogFiles(const std::vector<std::filesystem::path>& made) {
    std::error_code ignored;
    for (const auto& path : made) {
        std::filesystem::remove(path, ignored);
    }
}

} // namespace

std::string describeSqlite(sqlite3* db, int code) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

Expected<Connection, OpenFailure> connect(const std::string& location, StoreAccess access,
                                          const StoreSchema& schema) {
    const auto logFiles = access == StoreAccess::Memory ? std::vector<std::filesystem::path>()
                                                        : missingLogFiles(location);
    auto inspected = openAndInspect(location, access, schema, false);
    if (!inspected && access == StoreAccess::ReadOnly &&
        inspected.error().kind == OpenFailure::Kind::CannotOpen) {
        // A file whose log index cannot be made beside it (a write-protected disk) is still read,
        // as it is on disk; what that read finds (damage too) is what counts.
        auto again = openAndInspect(location, access, schema, true);
        if (again || again.error().kind != OpenFailure::Kind::CannotOpen) {
            inspected = std::move(again);
        }
    }
    if (!inspected) {
        removeLogFiles(logFiles);
        return inspected.error();
    }
    Connection connection;
    connection.db = std::move(inspected->db);
    connection.persistent = access == StoreAccess::Write || access == StoreAccess::Aside;
    if (access == StoreAccess::ReadOnly) {
        auto memory = copyIntoMemory(connection.db.get());
        connection.db.reset();
        removeLogFiles(logFiles);
        if (!memory) {
            return memory.error();
        }
        connection.db = std::move(memory).value();
    }
    sqlite3* raw = connection.db.get();

    // WAL with synchronous=FULL: each commit appends to the log and syncs it once, so a kill or
    // power loss keeps every committed write and drops only the one under way; readers never see
    // a torn write. (A rollback journal needs more syncs per commit for the same.) A store built
    // aside keeps the rollback journal, which is gone once it is closed: it is then one file.
    std::vector<const char*> pragmas;
    if (access == StoreAccess::Write) {
        pragmas = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"};
    } else if (access == StoreAccess::Aside) {
        pragmas = {"PRAGMA synchronous=FULL"};
    }
    for (const char* pragma : pragmas) {
        if (auto done = queryText(raw, pragma); !done) {
            return done.error();
        }
    }
    if (inspected->fresh) {
        char* message = nullptr;
        const std::string create = std::string("BEGIN;") + storeTableSql +
                                   ";PRAGMA user_version=" + std::to_string(storeSchemaVersion) +
                                   ";COMMIT";
        const int created = sqlite3_exec(raw, create.c_str(), nullptr, nullptr, &message);
        if (created != SQLITE_OK) {
            auto failure = cannotOpen(raw, sqlite3_extended_errcode(raw));
            failure.reason = "cannot create the store: " +
                             (message != nullptr ? std::string(message) : failure.reason);
            sqlite3_free(message);
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return failure;
        }
    }

    auto select = prepare(raw, "SELECT value FROM entries WHERE key = ?1");
    auto upsert = prepare(raw, "INSERT INTO entries (key, value) VALUES (?1, ?2)"
                               " ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    auto erase = prepare(raw, "DELETE FROM entries WHERE key = ?1");
    auto exists = prepare(raw, "SELECT 1 FROM entries WHERE key = ?1");
    for (const auto* statement : {&select, &upsert, &erase, &exists}) {
        if (!*statement) {
            return statement->error();
        }
    }
    connection.select = std::move(select).value();
    connection.upsert = std::move(upsert).value();
    connection.erase = std::move(erase).value();
    connection.exists = std::move(exists).value();
    return connection;
}

std::optional<std::int32_t> headerVersion(const std::filesystem::path& file) {
    std::array<char, 100> header{};
    Descriptor in;
    if (openRegular(file, O_RDONLY, in) ||
        ::pread(in.get(), header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()) ||
        !soundHeaderPageSize(std::string_view(header.data(), header.size()))) {
        return std::nullopt;
    }
    std::uint32_t version = 0;
    for (std::size_t i = 60; i < 64; ++i) {
        version = version << 8 | static_cast<unsigned char>(header[i]);
    }
    return static_cast<std::int32_t>(version);
}

Expected<std::vector<std::string>, OpenFailure>
writeEntries(Connection& connection,
             const std::vector<std::pair<std::string, PropertyValue>>& entries) {
    sqlite3* db = connection.db.get();
    const auto fail = [db](const std::string& what) {
        auto failure = cannotOpen(db, sqlite3_extended_errcode(db));
        failure.reason = what + ": " + failure.reason;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    };
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("cannot begin");
    }
    std::vector<std::string> written;
    for (const auto& [key, value] : entries) {
        auto text = encodeStorageText(value);
        if (!text) {
            continue;
        }
        StatementUse use(connection.upsert.get());
        if (!use.bindText(1, key) || !use.bindText(2, *text) ||
            sqlite3_step(connection.upsert.get()) != SQLITE_DONE) {
            return fail("cannot write \"" + key + "\"");
        }
        written.push_back(key);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("cannot commit");
    }
    return written;
}

} // namespace quarvel::platform
