/*
 * Keeps property values under text keys in an SQLite store, which lives in a file or in memory,
 * and keeps the process running on memory when the file cannot be used. Opening goes from a check
 * for odd files through a version check and a connection to fallbacks for files that cannot be
 * written, are of a newer format or are damaged, and it records what happened for the getters. A
 * write first enters a map of waiting writes, and one transaction then writes that whole map;
 * reads look in the map before they ask SQLite. The state sits in one heap object behind one
 * mutex, so the owning object can be moved, and the standard store can take over another's
 * contents while callers hold a reference to it.
 */
#include "platform/foundation/KeyValueStore.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PendingDamageNotice.h"
#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StoreConnection.h"
#include "platform/foundation/StoreRepair.h"

#include <any>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <utility>

namespace quarvel::platform {

namespace {

void warn(const std::string& message) {
    std::clog << "quarvel: key-value store: " << message << '\n';
}

} // namespace

// Lives behind a unique_ptr because a mutex cannot be moved: moving a KeyValueStore passes on the
// pointer and leaves the source with none, which is why the public methods test impl_ first. The
// fields are read and changed under `mutex`, apart from the atomic flag and the time before the
// store is handed out.
struct KeyValueStore::Impl {
    mutable std::mutex mutex;
    Connection connection;
    // This field and the ones below it down to `setAside` are filled before the store is handed
    // out; afterwards only setStandard() exchanges them.
    std::optional<StoreError> openingProblem;
    std::optional<StoreDamage> damage;
    std::optional<std::filesystem::path> newerFormatFile;
    std::optional<UnwritableStore> unwritable;
    std::vector<SetAsideFile> setAside;
    // Writes the disk refused, newest text per key (none: removed), and why.
    std::map<std::string, std::optional<std::string>, std::less<>> unsaved;
    // Set by write(), and taken out again by the next flush that succeeds, whether write() or
    // saveUnsaved() called it.
    std::optional<SaveFailure> saveFailure;
    // The store file whose damage notice may still be pending; empty in memory.
    std::filesystem::path file;
    // Set on the standard store until the app configures it.
    std::atomic<bool> warnBeforeConfiguration{false};

    // Callers run this before they take the mutex, so the flag is atomic, and the exchange lets
    // only one of several threads that use the store at the same moment print the warning.
    void noteUse() {
        if (warnBeforeConfiguration.exchange(false)) {
            warn("used before the data folder was configured; values are kept in memory only");
        }
    }

    // Writes every waiting write in one transaction; with the mutex held. What the disk refused
    // stays waiting; gives why.
    std::optional<SaveFailure> flush();
    // Writes `text` (none: removes) under `key` after the waiting writes; with the mutex held.
    // Tells the main queue how saving goes.
    Expected<void, StoreError> write(std::string_view key, std::optional<std::string> text);
};

namespace {

// The low byte of an extended SQLite code is its primary code, so the mask lets one case cover a
// whole family: SQLITE_IOERR_WRITE is 778, and 778 & 0xFF gives 10, which is SQLITE_IOERR.
bool isRefusal(int code) {
    // Failures of the disk or the file, which may pass; not those of one value (too big).
    switch (code & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
    case SQLITE_NOMEM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

// Sorts a failure by two sources, since SQLite may report a full or write-protected disk only as a
// general I/O error while the system's errno names the cause. Disk full is tested first, and what
// matches neither group stays a WriteError.
SaveFailure saveFailureOf(sqlite3* db, int code) {
    const int error = sqlite3_system_errno(db);
    const int primary = code & 0xFF;
    SaveFailure failure{SaveFailure::Why::WriteError, describeSqlite(db, code)};
    if (primary == SQLITE_FULL || error == ENOSPC || error == EDQUOT) {
        failure.why = SaveFailure::Why::DiskFull;
    } else if (primary == SQLITE_READONLY || primary == SQLITE_PERM || error == EROFS ||
               error == EACCES || error == EPERM) {
        failure.why = SaveFailure::Why::ReadOnly;
    }
    return failure;
}

// Tells the main queue's observers, in a turn of their own, so a window shows it at once.
void postOnMain(const char* name, std::any object = {}) {
    // write() calls this with the store's mutex held. An observer that reads the store would lock
    // that same mutex again if it ran inside this call, so the post waits for a later turn of the
    // main loop. Only the pointer `name` is captured, so it has to outlive that turn, as the
    // class's constexpr names do.
    RunLoop::main().async(
        [name, object = std::move(object)] { NotificationCenter::shared().post(name, object); });
}

} // namespace

// Runs all waiting writes between one BEGIN and one COMMIT and clears the map only after the
// commit, so a failure at any point leaves every entry in place for another try. An empty map
// counts as success even when no connection is open.
std::optional<SaveFailure> KeyValueStore::Impl::flush() {
    sqlite3* db = connection.db.get();
    if (unsaved.empty()) {
        return std::nullopt;
    }
    if (db == nullptr || connection.upsert == nullptr || connection.erase == nullptr) {
        return SaveFailure{SaveFailure::Why::WriteError, "the store is not open"};
    }
    // IMMEDIATE takes the write lock at the start, so a lock held by another connection shows up
    // here, before any entry has been worked on. The loop below runs only while `code` is
    // SQLITE_OK, so a failed BEGIN skips it.
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto entry = unsaved.begin(); code == SQLITE_OK && entry != unsaved.end(); ++entry) {
        // An entry without text is a removal and needs the key alone; one with text binds the key
        // as parameter 1 and the text as parameter 2.
        auto* statement = entry->second ? connection.upsert.get() : connection.erase.get();
        StatementUse use(statement);
        const bool bound =
            use.bindText(1, entry->first) && (!entry->second || use.bindText(2, *entry->second));
        // A bind that fails yields no step result, so it is given a code of its own. A finished
        // statement returns SQLITE_DONE, which is turned into SQLITE_OK because the loop and the
        // commit test for that value; a statement that returned a row would end the loop as a
        // failure.
        code = bound ? sqlite3_step(statement) : SQLITE_TOOBIG;
        code = code == SQLITE_DONE ? SQLITE_OK : code;
    }
    if (code == SQLITE_OK) {
        code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        const auto failure = saveFailureOf(db, sqlite3_extended_errcode(db));
        // SQLite ends the transaction by itself after some errors, and a failed BEGIN never
        // started one. Autocommit is 0 only while a transaction is still open, so ROLLBACK runs
        // just when there is something to roll back.
        if (sqlite3_get_autocommit(db) == 0) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return failure;
    }
    unsaved.clear();
    return std::nullopt;
}

// Puts the new text into the map before flushing, so it replaces an older waiting write of the
// same key and goes to disk together with the writes of other keys that still wait. Success here
// therefore means that the whole map was saved.
Expected<void, StoreError> KeyValueStore::Impl::write(std::string_view key,
                                                      std::optional<std::string> text) {
    const std::string what =
        std::string(text ? "cannot store \"" : "cannot remove \"") + std::string(key) + "\": ";
    if (connection.upsert == nullptr) {
        return StoreError{StoreError::Code::WriteFailed, what + "the store is not open"};
    }
    auto previous = unsaved.find(key);
    // The two levels tell three cases apart: the outer one is empty when nothing waited for this
    // key, the inner one is empty when a removal waited, and otherwise it holds the text that
    // waited. It is copied before insert_or_assign() overwrites the entry.
    const std::optional<std::optional<std::string>> before =
        previous != unsaved.end() ? std::optional(previous->second) : std::nullopt;
    unsaved.insert_or_assign(std::string(key), std::move(text));
    const auto failed = flush();
    if (!failed) {
        // Only a success that follows a recorded failure is announced, so ordinary writes post
        // nothing.
        if (std::exchange(saveFailure, std::nullopt)) {
            warn("saved again: the writes that waited in memory are saved");
            postOnMain(savedAgainNotification);
        }
        return {};
    }
    const int code = sqlite3_extended_errcode(connection.db.get());
    if (!isRefusal(code)) {
        // This value can never be written: it does not wait, and what waited before stays.
        if (before) {
            unsaved.insert_or_assign(std::string(key), *before);
        } else {
            unsaved.erase(std::string(key));
        }
        StoreError failure{StoreError::Code::WriteFailed, what + failed->reason};
        warn(failure.message);
        return failure;
    }
    saveFailure = failed;
    StoreError failure{StoreError::Code::WriteFailed,
                       what + failed->reason + "; it is kept in memory until it can be saved"};
    warn(failure.message);
    postOnMain(saveFailedNotification, *failed);
    return failure;
}

// The constructors, the assignment and the destructor are defined here because unique_ptr needs
// the complete Impl to destroy it, and the header only declares that type.
KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;
KeyValueStore::~KeyValueStore() = default;

namespace {

// Builds the part of the message that goes in brackets. With 3 entries left out and 2 list
// elements lost it reads "3 entries left out, about 2 elements of lists kept in part lost"; with
// no lost elements the second part is dropped.
std::string leftOutText(const StoreDamage& damage) {
    return std::to_string(damage.leftOutEntries) + " entries left out" +
           (damage.lostListElements > 0 ? ", about " + std::to_string(damage.lostListElements) +
                                              " elements of lists kept in part lost"
                                        : "") +
           (damage.tooLargeToSearch
                ? "; it is too large to be searched for the entries SQLite cannot read"
                : "");
}

// Moves aside what is at the store's names but is no regular file: SQLite would wait on a FIFO,
// write a log into it, or follow a link out of the folder. A store only read moves nothing, and
// opens none of them. Gives why the store cannot be opened.
std::optional<StoreError> setAsideOddStoreFiles(const std::filesystem::path& file, bool readOnly,
                                                std::vector<SetAsideFile>& moved) {
    // The names next to the store file that are checked too: the damage notice, and the file's own
    // name with each companion suffix added.
    std::vector<std::filesystem::path> beside{pendingDamageNoticeFile(file)};
    for (const char* suffix : companionSuffixes) {
        beside.emplace_back(file.string() + suffix);
    }
    const auto problem = [&file](const std::filesystem::path& odd, const std::string& kind,
                                 const std::string& why) {
        return StoreError{StoreError::Code::CannotOpen, "cannot open " + file.string() + ": " +
                                                            odd.string() + " is " + kind +
                                                            ", not a file" + why};
    };
    // A read-only opening stops at the first odd thing it finds, and the names beside the file are
    // looked at before the file itself.
    if (readOnly) {
        for (const auto& path : beside) {
            if (const auto kind = oddKind(path)) {
                return problem(path, *kind, "");
            }
        }
        const auto kind = oddKind(file);
        // A folder at the store's own name is let through here, so the connection attempt in
        // open() decides what comes of it.
        return kind && *kind != "a folder" ? std::optional(problem(file, *kind, "")) : std::nullopt;
    }
    // A folder in the store's place may hold anything: it is left, and the store is not opened.
    auto main = setAsideOddFiles({file}, false);
    // The flag differs from the call above: beside the store a folder is moved away like any other
    // odd thing.
    auto others = setAsideOddFiles(beside, true);
    // What was moved from the store's own name goes in front of the rest, and the test of
    // moved.front() below relies on that order.
    moved = std::move(main.moved);
    moved.insert(moved.end(), others.moved.begin(), others.moved.end());
    for (const auto& aside : moved) {
        warn(setAsideLine(aside));
    }
    // Anything that could not be moved stops the opening, but only the first is reported, so a
    // problem with the store file itself comes before one beside it. What was already moved stays
    // moved and has been written to the console.
    main.stuck.insert(main.stuck.end(), others.stuck.begin(), others.stuck.end());
    if (!main.stuck.empty()) {
        const auto& [odd, error] = main.stuck.front();
        return problem(odd.from, odd.kind, " and cannot be moved aside (" + error.message() + ")");
    }
    if (!moved.empty() && moved.front().from == file) {
        // Made private before SQLite creates it anew, as the data folder's files are.
        Descriptor created;
        // O_EXCL makes this fail when something has appeared at the name again. The result is
        // dropped because the opening goes on either way, and the connection attempt meets
        // whatever is there.
        static_cast<void>(openRegular(file, O_WRONLY | O_CREAT | O_EXCL, created));
    }
    return std::nullopt;
}

} // namespace

// The blocks below form a chain in which each looks at the outcome the one before left in
// `connection`, so their order matters: a read-only retry may find a newer or damaged file and
// hands it on to the later blocks. Only what is still an error at the end is returned.
Expected<KeyValueStore, StoreError> KeyValueStore::open(const std::filesystem::path& file,
                                                        const StoreSchema& schema,
                                                        const StoreOpening& opening) {
    auto impl = std::make_unique<Impl>();
    if (auto problem = setAsideOddStoreFiles(file, opening.readOnly, impl->setAside)) {
        return *problem;
    }
    // A repair that a kill or a full disk stopped is done again before the file is even opened:
    // its old names may have lost their log already.
    const auto unfinished = unfinishedCopyOf(file);
    // This starting value stays when an earlier repair did not finish: the file is then not opened
    // at all, and the Damaged kind leads straight to the repair block.
    Expected<Connection, OpenFailure> connection =
        OpenFailure{OpenFailure::Kind::Damaged, "its repair did not finish"};
    if (!unfinished) {
        // Runs only when no unfinished repair was found, and never in a read-only opening.
        if (!opening.readOnly) {
            removeRepairLeftovers(file);
        }
        // The version is read from the header first, so that a file of a newer format is not
        // handed to connect(), which could change it. A file whose version cannot be told, or is
        // no higher than storeSchemaVersion, is connected as usual.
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
        // The error was copied above because this assignment replaces it. If the retry cannot open
        // the file either, the first error is put back, so the caller learns why the writable
        // opening failed; a retry that ends as Damaged or NewerFormat keeps its own error for the
        // blocks below.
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
        // A read-only opening that worked is still recorded as unwritable, since nothing set in it
        // reaches the file.
        impl->unwritable = UnwritableStore{file, false};
        impl->openingProblem = StoreError{StoreError::Code::CannotOpen,
                                          file.string() + " cannot be kept private; it is only "
                                                          "read, and nothing is saved"};
        warn(impl->openingProblem->message);
    }
    if (!connection && connection.error().kind == OpenFailure::Kind::NewerFormat) {
        const std::string reason = connection.error().reason;
        // An empty store in memory takes the place of the file, so none of the file's values can
        // be read through it; the reason was copied before this line overwrites it.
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
        // A read-only opening reads the copy that a stopped repair left, when there is one, and
        // otherwise the file itself. The other branch is told of that copy too, so that it can go
        // on from it.
        auto repaired = opening.readOnly ? readDamagedStore(unfinished.value_or(file), schema)
                                         : repairDamagedStore(file, unfinished, schema,
                                                              opening.beforeRepairStep);
        connection = std::move(repaired.connection);
        impl->damage = std::move(repaired.damage);
        const std::string recovered =
            " the values of " + std::to_string(impl->damage->recoveredKeys.size()) + " keys";
        // The wording differs because the file does: here it could not be replaced and the
        // recovered values live in memory, while below it has been moved and a new store stands in
        // its place.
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
    // Skipped after a repair in this same call, whose damage is already set, and for a newer
    // format, whose file is left alone. A notice found here replaces an openingProblem set further
    // up, but `unwritable` stays set, so both facts can still be asked for.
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

// Returns a usable object even when the connection fails: its statements are then null, so writes
// report that the store is not open, contains() gives false and reads give Unreadable.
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

// The static is built once, on first use, even when several threads arrive together, and its
// address never changes. setStandard() exchanges what is inside it, so a reference kept from an
// earlier call shows the new contents.
KeyValueStore& KeyValueStore::standard() {
    static KeyValueStore store = [] {
        auto fallback = inMemory();
        fallback.impl_->warnBeforeConfiguration = true;
        return fallback;
    }();
    return store;
}

// Each way out installs a standard store, either the opened file or one in memory. Values set in
// the earlier standard store are not carried over.
Expected<void, StoreError>
KeyValueStore::configureStandard(const std::filesystem::path& dataDirectory,
                                 const StoreSchema& schema, const StoreOpening& opening) {
    const auto file = dataDirectory / "store.sqlite";
    // `unwritable` is set before the store is installed, so no other thread can see the fallback
    // without its reason.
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
        // The only failure here that can be told to come from a full disk: a StoreError from
        // open() has no such flag, so the call further down passes false.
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
    // A store that was moved from has nothing to install, and the standard store stays as it is.
    if (!store.impl_ || store.impl_ == current.impl_) {
        return;
    }
    if (!current.impl_) { // someone moved the standard store away
        // With no Impl there is no mutex to lock and no contents to swap, so the whole object is
        // taken over.
        current.impl_ = std::move(store.impl_);
        return;
    }
    // Swap the contents under both locks, so that threads holding standard() stay valid.
    std::scoped_lock lock(current.impl_->mutex, store.impl_->mutex);
    // Every field except the mutex and the warning flag is swapped, and one added to Impl has to
    // be swapped here too, or the standard store would mix the state of two stores. The old
    // contents end up in `store`, which is destroyed only after the lock, a local of this
    // function, has been released.
    std::swap(current.impl_->connection, store.impl_->connection);
    std::swap(current.impl_->openingProblem, store.impl_->openingProblem);
    std::swap(current.impl_->damage, store.impl_->damage);
    std::swap(current.impl_->newerFormatFile, store.impl_->newerFormatFile);
    std::swap(current.impl_->unwritable, store.impl_->unwritable);
    std::swap(current.impl_->setAside, store.impl_->setAside);
    std::swap(current.impl_->unsaved, store.impl_->unsaved);
    std::swap(current.impl_->saveFailure, store.impl_->saveFailure);
    std::swap(current.impl_->file, store.impl_->file);
    // Cleared rather than swapped: a store that has been installed on purpose must not warn that
    // it was used too early.
    current.impl_->warnBeforeConfiguration = false;
}

// The value is encoded before the lock is taken, so a large one does not hold up other threads,
// and one that cannot be encoded never enters the map of waiting writes.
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
    return impl_->write(key, std::move(text).value());
}

Expected<void, StoreError> KeyValueStore::remove(std::string_view key) {
    if (!impl_) {
        return StoreError{StoreError::Code::WriteFailed, "the store was moved away"};
    }
    impl_->noteUse();
    std::scoped_lock lock(impl_->mutex);
    // No text means removal. It goes through the same map as a set, so it also overrides a text
    // still waiting for this key.
    return impl_->write(key, std::nullopt);
}

bool KeyValueStore::contains(std::string_view key) const {
    if (!impl_) {
        return false;
    }
    impl_->noteUse();
    std::scoped_lock lock(impl_->mutex);
    // A waiting write is newer than the database. A waiting removal therefore answers false even
    // though the row may still be there.
    if (const auto waiting = impl_->unsaved.find(key); waiting != impl_->unsaved.end()) {
        return waiting->second.has_value();
    }
    auto* statement = impl_->connection.exists.get();
    if (statement == nullptr) {
        return false;
    }
    StatementUse use(statement);
    // A failed bind or read gives false as well, so false does not prove that the key is absent;
    // lookup() tells the two apart.
    return use.bindText(1, key) && sqlite3_step(statement) == SQLITE_ROW;
}

std::optional<PropertyValue> KeyValueStore::value(std::string_view key) const {
    auto stored = lookup(key);
    if (!stored) {
        return std::nullopt;
    }
    return std::move(stored).value();
}

// Fetches the text under the lock and decodes it after the lock is released. Missing means that no
// row exists or that a removal waits; a closed store, an SQLite error and text that does not
// decode all come back as Unreadable.
ReadResult<PropertyValue> KeyValueStore::lookup(std::string_view key) const {
    if (!impl_) {
        return ReadError::Unreadable;
    }
    impl_->noteUse();
    std::string text;
    {
        std::scoped_lock lock(impl_->mutex);
        if (const auto waiting = impl_->unsaved.find(key); waiting != impl_->unsaved.end()) {
            if (!waiting->second) {
                return ReadError::Missing;
            }
            text = *waiting->second;
        } else if (auto* statement = impl_->connection.select.get(); statement == nullptr) {
            return ReadError::Unreadable;
        } else {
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
                // The bytes belong to SQLite and hold good only while the statement stands on this
                // row, so they are copied before `use` goes out of scope.
                text.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
            }
        }
    }
    auto decoded = decodeStorageText(text);
    if (!decoded) {
        warn("cannot read \"" + std::string(key) + "\": " + decoded.error().message);
        return ReadError::Unreadable;
    }
    return std::move(decoded).value();
}

// This getter and the similar ones below return copies made under the lock, because setStandard()
// may exchange the fields while another thread reads them.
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
    // An empty `file` marks a store that was not opened from a path and so has no notice on disk.
    // Only the notice is dropped: damage() goes on answering for as long as this store lives.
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

std::vector<SetAsideFile> KeyValueStore::setAside() const {
    if (!impl_) {
        return {};
    }
    std::scoped_lock lock(impl_->mutex);
    return impl_->setAside;
}

// Gives true at once when nothing waits. Unlike write(), it tells its caller by the result alone
// and posts nothing.
bool KeyValueStore::saveUnsaved() {
    if (!impl_) {
        return false;
    }
    std::scoped_lock lock(impl_->mutex);
    if (impl_->flush()) {
        return false;
    }
    if (std::exchange(impl_->saveFailure, std::nullopt)) {
        warn("saved again: the writes that waited in memory are saved");
    }
    return true;
}

std::size_t KeyValueStore::unsavedCount() const {
    if (!impl_) {
        return 0;
    }
    std::scoped_lock lock(impl_->mutex);
    // Counts keys, not calls: three sets of one key that all wait count as 1, since the map keeps
    // only the newest text.
    return impl_->unsaved.size();
}

std::optional<SaveFailure> KeyValueStore::saveFailure() const {
    if (!impl_) {
        return std::nullopt;
    }
    std::scoped_lock lock(impl_->mutex);
    return impl_->saveFailure;
}

bool KeyValueStore::isPersistent() const {
    if (!impl_) {
        return false;
    }
    std::scoped_lock lock(impl_->mutex);
    return impl_->connection.persistent;
}

} // namespace quarvel::platform
