#include "platform/foundation/KeyValueStore.h"

#include "platform/foundation/DamagedStoreCopy.h"
#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/SqliteHandles.h"
#include "platform/foundation/StorePageScan.h"
#include "platform/foundation/StoreSalvage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sqlite3.h>

namespace quarvel::platform {

namespace {

void warn(const std::string& message) {
    std::clog << "quarvel: key-value store: " << message << '\n';
}

constexpr int schemaVersion = 1;

// One open database with its prepared statements. Members are destroyed bottom-up, so the
// statements are finalized before the database closes.
struct Connection {
    Database db;
    Statement select;
    Statement upsert;
    Statement erase;
    Statement exists;
    bool persistent = false;
};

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

struct OpenFailure {
    StoreError::Code code;
    std::string reason;
};

bool isDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string describeSqlite(sqlite3* db, int code) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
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
        const bool damaged = isDamage(code) || (code & 0xFF) == SQLITE_ERROR;
        return OpenFailure{damaged ? StoreError::Code::Unusable : StoreError::Code::CannotOpen,
                           describeSqlite(db, code)};
    }
    return text;
}

Expected<Statement, OpenFailure> prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return OpenFailure{StoreError::Code::Unusable, describeSqlite(db, code)};
    }
    return Statement(raw);
}

// Why the store holds what its keys cannot, where SQLite's checks see no damage: a value not of
// its key's shape (a history text cut short, a flag that holds a text), or a known key stored
// twice (a key name damaged into another's), of which a read sees only one.
Expected<std::optional<std::string>, OpenFailure> misfittingKey(sqlite3* db,
                                                                const StoreSchema& schema) {
    if (schema.empty()) {
        return std::optional<std::string>();
    }
    auto statement = prepare(db, "SELECT key, value FROM entries");
    if (!statement) {
        return statement.error();
    }
    sqlite3_stmt* raw = statement->get();
    std::set<std::string_view> seen;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const auto shape = key != nullptr
                               ? schema.find(std::string_view(
                                     key, static_cast<std::size_t>(sqlite3_column_bytes(raw, 0))))
                               : schema.end();
        if (shape == schema.end()) {
            continue;
        }
        if (!seen.insert(shape->first).second) {
            return std::optional<std::string>("\"" + shape->first + "\" is stored more than once");
        }
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        const auto decoded = decodeStorageText(
            value != nullptr
                ? std::string_view(value, static_cast<std::size_t>(sqlite3_column_bytes(raw, 1)))
                : std::string_view());
        if (value == nullptr || !decoded || !shape->second.fits(*decoded)) {
            return std::optional<std::string>("the value of \"" + shape->first +
                                              "\" is not what that key holds");
        }
    }
    if (code != SQLITE_DONE) {
        return OpenFailure{StoreError::Code::Unusable, describeSqlite(db, code)};
    }
    return std::optional<std::string>();
}

Expected<Connection, OpenFailure> connect(const std::string& location, bool persistent,
                                          const StoreSchema& schema = {}) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(location.c_str(), &raw, flags, nullptr);
    Connection connection;
    connection.db.reset(raw);
    connection.persistent = persistent;
    if (code != SQLITE_OK) {
        return OpenFailure{StoreError::Code::CannotOpen, describeSqlite(raw, code)};
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 5000);

    // Look before writing anything: a file that is not ours is moved aside exactly as it was.
    if (persistent) {
        auto check = queryText(raw, "PRAGMA quick_check");
        if (!check) {
            return check.error();
        }
        if (*check != "ok") {
            std::string findings = check->substr(0, 300);
            std::replace(findings.begin(), findings.end(), '\n', ' ');
            return OpenFailure{StoreError::Code::Unusable, "integrity check failed: " + findings};
        }
    }
    auto version = queryText(raw, "PRAGMA user_version");
    auto objects = queryText(raw, "SELECT count(*) FROM sqlite_schema");
    if (!version || !objects) {
        return !version ? version.error() : objects.error();
    }
    const bool fresh = *version == "0";
    if (fresh && *objects != "0") {
        return OpenFailure{StoreError::Code::Unusable, "it holds tables of another program"};
    }
    if (!fresh && *version != std::to_string(schemaVersion)) {
        const bool newer = std::strtoll(version->c_str(), nullptr, 10) > schemaVersion;
        return OpenFailure{newer ? StoreError::Code::NewerFormat : StoreError::Code::Unusable,
                           "unknown store format version " + *version};
    }
    if (!fresh) {
        if (auto columns = prepare(raw, "SELECT key, value FROM entries LIMIT 0"); !columns) {
            return columns.error();
        }
        auto misfit = misfittingKey(raw, schema);
        if (!misfit) {
            return misfit.error();
        }
        if (*misfit) {
            return OpenFailure{StoreError::Code::Unusable, **misfit};
        }
    }

    if (persistent) {
        // WAL with synchronous=FULL: each commit appends to the log and syncs it once, so a kill
        // or power loss keeps every committed write and drops only the one under way; readers
        // never see a torn write. (A rollback journal needs more syncs per commit for the same.)
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
            if (auto done = queryText(raw, pragma); !done) {
                return done.error();
            }
        }
    }
    if (fresh) {
        char* message = nullptr;
        const std::string create = std::string("BEGIN;") + storeTableSql +
                                   ";PRAGMA user_version=" + std::to_string(schemaVersion) +
                                   ";COMMIT";
        const int created = sqlite3_exec(raw, create.c_str(), nullptr, nullptr, &message);
        if (created != SQLITE_OK) {
            std::string reason = message != nullptr ? message : sqlite3_errstr(created);
            sqlite3_free(message);
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return OpenFailure{StoreError::Code::CannotOpen, "cannot create the store: " + reason};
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

// The format version in a store file's header, read without SQLite, so that a file of a newer
// version is not even opened for writing.
std::optional<std::int32_t> headerVersion(const std::filesystem::path& file) {
    std::array<char, 100> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(header.data(), header.size()) ||
        !soundHeaderPageSize(std::string_view(header.data(), header.size()))) {
        return std::nullopt;
    }
    std::uint32_t version = 0;
    for (std::size_t i = 60; i < 64; ++i) {
        version = version << 8 | static_cast<unsigned char>(header[i]);
    }
    return static_cast<std::int32_t>(version);
}

// Writes the entries read from a damaged file into the new store, all or none.
Expected<void, std::string>
writeRecovered(Connection& connection,
               const std::vector<std::pair<std::string, PropertyValue>>& entries) {
    sqlite3* db = connection.db.get();
    const auto fail = [db](const std::string& what) -> Expected<void, std::string> {
        std::string reason = what + ": " + sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return reason;
    };
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("cannot begin");
    }
    for (const auto& [key, value] : entries) {
        auto text = encodeStorageText(value);
        if (!text) {
            return fail("cannot encode \"" + key + "\"");
        }
        StatementUse use(connection.upsert.get());
        if (!use.bindText(1, key) || !use.bindText(2, *text) ||
            sqlite3_step(connection.upsert.get()) != SQLITE_DONE) {
            return fail("cannot write \"" + key + "\"");
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("cannot commit");
    }
    return {};
}

} // namespace

struct KeyValueStore::Impl {
    mutable std::mutex mutex;
    Connection connection;
    std::optional<StoreError> openingProblem;
    std::optional<StoreDamage> damage;
    std::optional<std::filesystem::path> newerFormatFile;
    // Set on the standard store until the app configures it.
    std::atomic<bool> warnBeforeConfiguration{false};

    void noteUse() {
        if (warnBeforeConfiguration.exchange(false)) {
            warn("used before the data folder was configured; values are kept in memory only");
        }
    }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;
KeyValueStore::~KeyValueStore() = default;

Expected<KeyValueStore, StoreError> KeyValueStore::open(const std::filesystem::path& file,
                                                        const StoreSchema& schema) {
    auto impl = std::make_unique<Impl>();
    const auto version = headerVersion(file);
    auto connection = version && *version > schemaVersion
                          ? Expected<Connection, OpenFailure>(OpenFailure{
                                StoreError::Code::NewerFormat,
                                "unknown store format version " + std::to_string(*version)})
                          : connect(file.string(), true, schema);
    if (!connection && connection.error().code == StoreError::Code::NewerFormat) {
        const std::string reason = connection.error().reason;
        connection = connect(":memory:", false);
        if (connection) {
            impl->newerFormatFile = file;
            impl->openingProblem = StoreError{
                StoreError::Code::NewerFormat,
                file.string() + " was written by a newer version of Quarvel (" + reason +
                    "); it was left as it is, and nothing is saved until that version is used"};
            warn(impl->openingProblem->message);
        }
    }
    if (!connection && connection.error().code == StoreError::Code::Unusable) {
        const std::string reason = connection.error().reason;
        connection = OpenFailure{}; // closes the damaged file before it is renamed
        auto moved = moveDamagedStoreAside(file);
        if (!moved) {
            return StoreError{StoreError::Code::CannotOpen, file.string() + " cannot be used (" +
                                                                reason + ") and " + moved.error()};
        }
        connection = connect(file.string(), true);
        if (connection) {
            impl->damage = StoreDamage{*moved, {}, 0, false};
            auto salvaged = salvageEntries(*moved, schemaVersion, schema);
            impl->damage->leftOutEntries = salvaged.leftOut;
            impl->damage->tooLargeToSearch = salvaged.tooLargeToSearch;
            impl->damage->lostListElements = salvaged.lostElements;
            if (auto written = writeRecovered(*connection, salvaged.entries); !written) {
                warn("nothing could be recovered from " + moved->string() + ": " + written.error());
                impl->damage->leftOutEntries += salvaged.entries.size();
            } else {
                for (const auto& entry : salvaged.entries) {
                    impl->damage->recoveredKeys.push_back(entry.first);
                }
            }
            impl->openingProblem = StoreError{
                StoreError::Code::Unusable,
                file.string() + " could not be used (" + reason + "); it was moved to " +
                    moved->string() + " and the values of " +
                    std::to_string(impl->damage->recoveredKeys.size()) +
                    " keys were recovered from it (" +
                    std::to_string(impl->damage->leftOutEntries) + " entries left out" +
                    (salvaged.lostElements > 0
                         ? ", about " + std::to_string(salvaged.lostElements) +
                               " elements of lists kept in part lost"
                         : "") +
                    (salvaged.tooLargeToSearch
                         ? "; it is too large to be searched for the entries SQLite cannot read"
                         : "") +
                    ")"};
            warn(impl->openingProblem->message);
        }
    }
    if (!connection) {
        return StoreError{StoreError::Code::CannotOpen,
                          "cannot open " + file.string() + ": " + connection.error().reason};
    }
    impl->connection = std::move(connection).value();
    return KeyValueStore(std::move(impl));
}

KeyValueStore KeyValueStore::inMemory() {
    auto impl = std::make_unique<Impl>();
    auto connection = connect(":memory:", false);
    if (connection) {
        impl->connection = std::move(connection).value();
    } else {
        // Only when SQLite cannot allocate memory; every call then reports failure.
        warn("cannot create an in-memory store: " + connection.error().reason);
    }
    return KeyValueStore(std::move(impl));
}

KeyValueStore& KeyValueStore::standard() {
    static KeyValueStore store = [] {
        auto fallback = inMemory();
        fallback.impl_->warnBeforeConfiguration = true;
        return fallback;
    }();
    return store;
}

Expected<void, StoreError>
KeyValueStore::configureStandard(const std::filesystem::path& dataDirectory,
                                 const StoreSchema& schema) {
    std::error_code error;
    std::filesystem::create_directories(dataDirectory, error);
    if (error) {
        StoreError failure{StoreError::Code::CannotOpen,
                           "cannot create " + dataDirectory.string() + ": " + error.message()};
        warn(failure.message + "; values are kept in memory only");
        setStandard(inMemory());
        return failure;
    }
    auto opened = open(dataDirectory / "store.sqlite", schema);
    if (!opened) {
        warn(opened.error().message + "; values are kept in memory only");
        setStandard(inMemory());
        return opened.error();
    }
    setStandard(std::move(opened).value());
    return {};
}

void KeyValueStore::setStandard(KeyValueStore store) {
    auto& current = standard();
    if (!store.impl_ || store.impl_ == current.impl_) {
        return;
    }
    if (!current.impl_) { // someone moved the standard store away
        current.impl_ = std::move(store.impl_);
        return;
    }
    // Swap the contents under both locks, so that threads holding standard() stay valid.
    std::scoped_lock lock(current.impl_->mutex, store.impl_->mutex);
    std::swap(current.impl_->connection, store.impl_->connection);
    std::swap(current.impl_->openingProblem, store.impl_->openingProblem);
    std::swap(current.impl_->damage, store.impl_->damage);
    std::swap(current.impl_->newerFormatFile, store.impl_->newerFormatFile);
    current.impl_->warnBeforeConfiguration = false;
}

Expected<void, StoreError> KeyValueStore::set(std::string_view key, const PropertyValue& value) {
    auto text = encodeStorageText(value);
    if (!text) {
        return StoreError{StoreError::Code::InvalidValue,
                          "cannot store \"" + std::string(key) + "\": " + text.error().message};
    }
    if (!impl_) {
        return StoreError{StoreError::Code::WriteFailed, "the store was moved away"};
    }
    impl_->noteUse();
    std::scoped_lock lock(impl_->mutex);
    auto* statement = impl_->connection.upsert.get();
    if (statement == nullptr) {
        return StoreError{StoreError::Code::WriteFailed, "the store is not open"};
    }
    StatementUse use(statement);
    int code =
        use.bindText(1, key) && use.bindText(2, *text) ? sqlite3_step(statement) : SQLITE_TOOBIG;
    if (code != SQLITE_DONE) {
        StoreError failure{StoreError::Code::WriteFailed,
                           "cannot store \"" + std::string(key) +
                               "\": " + describeSqlite(impl_->connection.db.get(), code)};
        warn(failure.message);
        return failure;
    }
    return {};
}

Expected<void, StoreError> KeyValueStore::remove(std::string_view key) {
    if (!impl_) {
        return StoreError{StoreError::Code::WriteFailed, "the store was moved away"};
    }
    impl_->noteUse();
    std::scoped_lock lock(impl_->mutex);
    auto* statement = impl_->connection.erase.get();
    if (statement == nullptr) {
        return StoreError{StoreError::Code::WriteFailed, "the store is not open"};
    }
    StatementUse use(statement);
    const int code = use.bindText(1, key) ? sqlite3_step(statement) : SQLITE_TOOBIG;
    if (code != SQLITE_DONE) {
        StoreError failure{StoreError::Code::WriteFailed,
                           "cannot remove \"" + std::string(key) +
                               "\": " + describeSqlite(impl_->connection.db.get(), code)};
        warn(failure.message);
        return failure;
    }
    return {};
}

bool KeyValueStore::contains(std::string_view key) const {
    if (!impl_) {
        return false;
    }
    impl_->noteUse();
    std::scoped_lock lock(impl_->mutex);
    auto* statement = impl_->connection.exists.get();
    if (statement == nullptr) {
        return false;
    }
    StatementUse use(statement);
    return use.bindText(1, key) && sqlite3_step(statement) == SQLITE_ROW;
}

std::optional<PropertyValue> KeyValueStore::value(std::string_view key) const {
    auto stored = lookup(key);
    if (!stored) {
        return std::nullopt;
    }
    return std::move(stored).value();
}

ReadResult<PropertyValue> KeyValueStore::lookup(std::string_view key) const {
    if (!impl_) {
        return ReadError::Unreadable;
    }
    impl_->noteUse();
    std::string text;
    {
        std::scoped_lock lock(impl_->mutex);
        auto* statement = impl_->connection.select.get();
        if (statement == nullptr) {
            return ReadError::Unreadable;
        }
        StatementUse use(statement);
        const int code = use.bindText(1, key) ? sqlite3_step(statement) : SQLITE_TOOBIG;
        if (code == SQLITE_DONE) {
            return ReadError::Missing;
        }
        if (code != SQLITE_ROW) {
            warn("cannot read \"" + std::string(key) +
                 "\": " + describeSqlite(impl_->connection.db.get(), code));
            return ReadError::Unreadable;
        }
        const auto* bytes = sqlite3_column_text(statement, 0);
        const auto size = sqlite3_column_bytes(statement, 0);
        if (bytes != nullptr && size > 0) {
            text.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
        }
    }
    auto decoded = decodeStorageText(text);
    if (!decoded) {
        warn("cannot read \"" + std::string(key) + "\": " + decoded.error().message);
        return ReadError::Unreadable;
    }
    return std::move(decoded).value();
}

std::optional<StoreError> KeyValueStore::openingProblem() const {
    if (!impl_) {
        return std::nullopt;
    }
    std::scoped_lock lock(impl_->mutex);
    return impl_->openingProblem;
}

std::optional<StoreDamage> KeyValueStore::damage() const {
    if (!impl_) {
        return std::nullopt;
    }
    std::scoped_lock lock(impl_->mutex);
    return impl_->damage;
}

std::optional<std::filesystem::path> KeyValueStore::newerFormatFile() const {
    if (!impl_) {
        return std::nullopt;
    }
    std::scoped_lock lock(impl_->mutex);
    return impl_->newerFormatFile;
}

bool KeyValueStore::isPersistent() const {
    if (!impl_) {
        return false;
    }
    std::scoped_lock lock(impl_->mutex);
    return impl_->connection.persistent;
}

} // namespace quarvel::platform
