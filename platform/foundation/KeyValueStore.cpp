#include "platform/foundation/KeyValueStore.h"

#include "platform/foundation/PendingDamageNotice.h"
#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/StoreConnection.h"
#include "platform/foundation/StoreRepair.h"

#include <atomic>
#include <iostream>
#include <mutex>
#include <sqlite3.h>

namespace quarvel::platform {

namespace {

void warn(const std::string& message) {
    std::clog << "quarvel: key-value store: " << message << '\n';
}

} // namespace

struct KeyValueStore::Impl {
    mutable std::mutex mutex;
    Connection connection;
    std::optional<StoreError> openingProblem;
    std::optional<StoreDamage> damage;
    std::optional<std::filesystem::path> newerFormatFile;
    std::optional<UnwritableStore> unwritable;
    // The store file whose damage notice may still be pending; empty in memory.
    std::filesystem::path file;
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

namespace {

std::string leftOutText(const StoreDamage& damage) {
    return std::to_string(damage.leftOutEntries) + " entries left out" +
           (damage.lostListElements > 0 ? ", about " + std::to_string(damage.lostListElements) +
                                              " elements of lists kept in part lost"
                                        : "") +
           (damage.tooLargeToSearch
                ? "; it is too large to be searched for the entries SQLite cannot read"
                : "");
}

} // namespace

Expected<KeyValueStore, StoreError> KeyValueStore::open(const std::filesystem::path& file,
                                                        const StoreSchema& schema,
                                                        const StoreOpening& opening) {
    auto impl = std::make_unique<Impl>();
    // A repair that a kill or a full disk stopped is done again before the file is even opened:
    // its old names may have lost their log already.
    const auto unfinished = unfinishedCopyOf(file);
    Expected<Connection, OpenFailure> connection =
        OpenFailure{OpenFailure::Kind::Damaged, "its repair did not finish"};
    if (!unfinished) {
        if (!opening.readOnly) {
            removeRepairLeftovers(file);
        }
        const auto version = headerVersion(file);
        connection =
            version && *version > storeSchemaVersion
                ? Expected<Connection, OpenFailure>(
                      OpenFailure{OpenFailure::Kind::NewerFormat,
                                  "unknown store format version " + std::to_string(*version)})
                : connect(file.string(),
                          opening.readOnly ? StoreAccess::ReadOnly : StoreAccess::Write, schema);
    }
    if (!connection && connection.error().kind == OpenFailure::Kind::CannotOpen &&
        !opening.readOnly) {
        // What cannot be written is still read.
        const auto unwritable = connection.error();
        connection = connect(file.string(), StoreAccess::ReadOnly, schema);
        if (connection) {
            impl->unwritable = UnwritableStore{file, unwritable.diskFull};
            impl->openingProblem =
                StoreError{StoreError::Code::CannotOpen,
                           "cannot write " + file.string() + " (" + unwritable.reason +
                               "); what it holds is kept in memory, and nothing is saved"};
            warn(impl->openingProblem->message);
        } else if (connection.error().kind == OpenFailure::Kind::CannotOpen) {
            connection = unwritable;
        }
    } else if (connection && opening.readOnly) {
        impl->unwritable = UnwritableStore{file, false};
        impl->openingProblem = StoreError{StoreError::Code::CannotOpen,
                                          file.string() + " cannot be kept private; it is only "
                                                          "read, and nothing is saved"};
        warn(impl->openingProblem->message);
    }
    if (!connection && connection.error().kind == OpenFailure::Kind::NewerFormat) {
        const std::string reason = connection.error().reason;
        connection = connect(":memory:", StoreAccess::Memory);
        if (connection) {
            impl->newerFormatFile = file;
            impl->openingProblem = StoreError{
                StoreError::Code::NewerFormat,
                file.string() + " was written by a newer version of Quarvel (" + reason +
                    "); it was left as it is, and nothing is saved until that version is used"};
            warn(impl->openingProblem->message);
        }
    }
    if (!connection && connection.error().kind == OpenFailure::Kind::Damaged) {
        const std::string reason = connection.error().reason;
        auto repaired = opening.readOnly ? readDamagedStore(unfinished.value_or(file), schema)
                                         : repairDamagedStore(file, unfinished, schema,
                                                              opening.beforeRepairStep);
        connection = std::move(repaired.connection);
        impl->damage = std::move(repaired.damage);
        const std::string recovered =
            " the values of " + std::to_string(impl->damage->recoveredKeys.size()) + " keys";
        if (repaired.unwritable) {
            impl->unwritable = UnwritableStore{file, repaired.unwritable->diskFull};
            impl->openingProblem = StoreError{
                StoreError::Code::Unusable,
                file.string() + " could not be used (" + reason + ") and cannot be repaired now (" +
                    repaired.unwritable->reason + ");" + recovered + " were read from " +
                    impl->damage->damagedCopy.string() + " (" + leftOutText(*impl->damage) +
                    ") and are kept in memory, and nothing is saved"};
        } else {
            impl->openingProblem =
                StoreError{StoreError::Code::Unusable,
                           file.string() + " could not be used (" + reason + "); it was moved to " +
                               impl->damage->damagedCopy.string() + " and" + recovered +
                               " were recovered from it (" + leftOutText(*impl->damage) + ")"};
        }
        warn(impl->openingProblem->message);
    }
    if (!connection) {
        return StoreError{StoreError::Code::CannotOpen,
                          "cannot open " + file.string() + ": " + connection.error().reason};
    }
    if (!impl->damage && !impl->newerFormatFile) {
        // A repair whose start was stopped before the user was told of it.
        impl->damage = pendingDamageNotice(file);
        if (impl->damage) {
            impl->openingProblem = StoreError{
                StoreError::Code::Unusable,
                file.string() + " was repaired at an earlier start, which ended before telling " +
                    "it; the damaged file was moved to " + impl->damage->damagedCopy.string() +
                    " and the values of " + std::to_string(impl->damage->recoveredKeys.size()) +
                    " keys were recovered from it (" + leftOutText(*impl->damage) + ")"};
            warn(impl->openingProblem->message);
        }
    }
    impl->file = file;
    impl->connection = std::move(connection).value();
    return KeyValueStore(std::move(impl));
}

KeyValueStore KeyValueStore::inMemory() {
    auto impl = std::make_unique<Impl>();
    auto connection = connect(":memory:", StoreAccess::Memory);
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
                                 const StoreSchema& schema, const StoreOpening& opening) {
    const auto file = dataDirectory / "store.sqlite";
    const auto inMemoryOnly = [&file](const StoreError& failure, bool diskFull) {
        warn(failure.message + "; values are kept in memory only");
        auto fallback = inMemory();
        fallback.impl_->unwritable = UnwritableStore{file, diskFull};
        setStandard(std::move(fallback));
        return failure;
    };
    std::error_code error;
    std::filesystem::create_directories(dataDirectory, error);
    if (error) {
        return inMemoryOnly(
            StoreError{StoreError::Code::CannotOpen,
                       "cannot create " + dataDirectory.string() + ": " + error.message()},
            error == std::errc::no_space_on_device);
    }
    auto opened = open(file, schema, opening);
    if (!opened) {
        return inMemoryOnly(opened.error(), false);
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
    std::swap(current.impl_->unwritable, store.impl_->unwritable);
    std::swap(current.impl_->file, store.impl_->file);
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

void KeyValueStore::damageTold() {
    if (!impl_) {
        return;
    }
    std::scoped_lock lock(impl_->mutex);
    if (impl_->damage && !impl_->file.empty()) {
        forgetPendingDamageNotice(impl_->file);
    }
}

std::optional<std::filesystem::path> KeyValueStore::newerFormatFile() const {
    if (!impl_) {
        return std::nullopt;
    }
    std::scoped_lock lock(impl_->mutex);
    return impl_->newerFormatFile;
}

std::optional<UnwritableStore> KeyValueStore::unwritable() const {
    if (!impl_) {
        return std::nullopt;
    }
    std::scoped_lock lock(impl_->mutex);
    return impl_->unwritable;
}

bool KeyValueStore::isPersistent() const {
    if (!impl_) {
        return false;
    }
    std::scoped_lock lock(impl_->mutex);
    return impl_->connection.persistent;
}

} // namespace quarvel::platform
