#pragma once

#include "platform/foundation/DamagedStoreCopy.h"
#include "platform/foundation/Expected.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/RegularFiles.h"
#include "platform/foundation/StoreSchema.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::platform {

struct StoreError {
    enum class Code {
        CannotOpen,   // the file (or its folder) could not be opened or created
        Unusable,     // the file was no store or was damaged; it was moved aside
        WriteFailed,  // the write did not happen; what was stored before is unchanged
        InvalidValue, // the value cannot be stored (text that is not valid UTF-8)
        NewerFormat,  // a newer version wrote the file; it was left untouched
    };
    Code code = Code::CannotOpen;
    std::string message;

    bool operator==(const StoreError&) const = default;
};

// What open() did with a damaged file: where it kept the file and what it copied from it into
// the new store.
struct StoreDamage {
    std::filesystem::path damagedCopy;
    std::vector<std::string> recoveredKeys;
    // Entries that were found but not kept: unreadable, not of their key's shape, or under a key
    // the owner does not know.
    std::size_t leftOutEntries = 0;
    // The file was too large to be searched for the entries SQLite could not read.
    bool tooLargeToSearch = false;
    // About how many elements of the lists recovered in part could not be read whole.
    std::size_t lostListElements = 0;

    bool operator==(const StoreDamage&) const = default;
};

// Why nothing is saved: the store file cannot be written (a full disk, a write-protected file or
// folder, a store that cannot be kept private), so the store opened lives in memory, holding what
// could be read of the file.
struct UnwritableStore {
    std::filesystem::path file;
    bool diskFull = false;

    bool operator==(const UnwritableStore&) const = default;
};

// Why the writes of a running store are not saved now: each waits in memory, is read back from
// there and is written with the next write or saveUnsaved().
struct SaveFailure {
    enum class Why {
        DiskFull,   // the disk (or the user's quota) is full
        ReadOnly,   // the file or its folder can no longer be written
        WriteError, // the disk reported another error
    };
    Why why = Why::WriteError;
    std::string reason;

    bool operator==(const SaveFailure&) const = default;
};

// How a store file is opened.
struct StoreOpening {
    // Only read the file, never write it: for a file that cannot be kept private.
    bool readOnly = false;
    // Tests stop or fail the repair of a damaged file at each of its steps.
    RepairStepHook beforeRepairStep;
};

// The per-user key-value store: property-list values under text keys, kept in an SQLite file.
// Every write is its own transaction, so a crash or kill loses at most the write under way. A
// write the disk refuses (a full disk) is not lost while the store lives: it waits in memory,
// reads give it back, and it is saved with the next write that the disk takes.
// All members are thread-safe.
class KeyValueStore {
public:
    // Opens or creates the store file. A file that is not a store or is damaged (a value that is
    // not of its key's shape in `schema`, a known key stored twice, or a known key missing while a
    // damaged name of it is there, included) is kept as "<name>.corrupt-<UTC timestamp>" (never
    // over an earlier one; the newest few are kept) and a new store takes its place, holding every
    // entry under a key of `schema` that could still be read whole from it and fits its shape;
    // openingProblem() and damage() then say so. The new store replaces the file only once it is
    // whole: a repair stopped by a kill is done again at the next open, from the same copy. A store
    // that a newer version wrote is left as it is, and the store opened lives in memory;
    // openingProblem() and newerFormatFile() say so. A file that cannot be written is read into a
    // store in memory (a damaged one is repaired at a later open); unwritable() says so. What is
    // at the store's names (the file, its journals, the damage notice) but is no regular file is
    // moved aside first (a folder only beside the file); setAside() says so. Fails only when
    // nothing can be opened or read at the path at all.
    [[nodiscard]] static Expected<KeyValueStore, StoreError> open(const std::filesystem::path& file,
                                                                  const StoreSchema& schema = {},
                                                                  const StoreOpening& opening = {});
    // A store that lives only as long as the object.
    [[nodiscard]] static KeyValueStore inMemory();

    // The app's single store. Until configureStandard() or setStandard() it is an in-memory store
    // that warns on the console at its first use, so nothing is written to an unintended place.
    static KeyValueStore& standard();
    // Opens <dataDirectory>/store.sqlite (creating the folder) as the standard store; a damaged
    // file is replaced as open() does, and standard().openingProblem() tells. When no file can be
    // opened, the error is returned, written to the console, and the standard store is in memory
    // (unwritable() says so).
    static Expected<void, StoreError> configureStandard(const std::filesystem::path& dataDirectory,
                                                        const StoreSchema& schema = {},
                                                        const StoreOpening& opening = {});
    // Makes `store` the standard store (tests use an in-memory one).
    static void setStandard(KeyValueStore store);

    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;
    ~KeyValueStore();

    Expected<void, StoreError> set(std::string_view key, const PropertyValue& value);
    Expected<void, StoreError> remove(std::string_view key);
    bool contains(std::string_view key) const;

    // The stored value; empty when missing or unreadable (the latter is written to the console).
    std::optional<PropertyValue> value(std::string_view key) const;

    // Typed reads: Missing, WrongType or Unreadable instead of a value. T as PropertyValue::read.
    template <class T>
    ReadResult<T> read(std::string_view key) const {
        auto stored = lookup(key);
        if (!stored) {
            return stored.error();
        }
        return stored->read<T>();
    }
    ReadResult<std::string> string(std::string_view key) const { return read<std::string>(key); }
    ReadResult<std::int64_t> integer(std::string_view key) const { return read<std::int64_t>(key); }
    ReadResult<double> doubleValue(std::string_view key) const { return read<double>(key); }
    ReadResult<bool> boolean(std::string_view key) const { return read<bool>(key); }
    ReadResult<PropertyDate> date(std::string_view key) const { return read<PropertyDate>(key); }
    ReadResult<PropertyData> data(std::string_view key) const { return read<PropertyData>(key); }
    ReadResult<PropertyArray> array(std::string_view key) const { return read<PropertyArray>(key); }
    ReadResult<PropertyDictionary> dictionary(std::string_view key) const {
        return read<PropertyDictionary>(key);
    }

    // Why the store started empty: the damaged file it replaced and where that file went.
    std::optional<StoreError> openingProblem() const;
    // The same as a value: set when open() replaced a damaged file, and at each later open until
    // damageTold() (a start stopped before telling it does not lose it).
    std::optional<StoreDamage> damage() const;
    // The user has been told of damage(): later opens no longer report it.
    void damageTold();
    // The file a newer version wrote, which open() left untouched; this store is in memory.
    std::optional<std::filesystem::path> newerFormatFile() const;
    // The file that could not be written; this store is in memory.
    std::optional<UnwritableStore> unwritable() const;
    // What open() found at the store's names that was no regular file (a FIFO, a link, a device)
    // and moved aside before opening, so that nothing blocked it or led out of the folder.
    std::vector<SetAsideFile> setAside() const;
    // False for an in-memory store.
    bool isPersistent() const;

    // Posted on the main queue (as a SaveFailure) each time a write could not be saved; it waits
    // in memory.
    static constexpr const char* saveFailedNotification = "KeyValueStoreSaveFailed";
    // Posted on the main queue when a write saved the writes that waited in memory after all.
    static constexpr const char* savedAgainNotification = "KeyValueStoreSavedAgain";
    // Writes what waits in memory; true when nothing waits any more (nothing is posted).
    bool saveUnsaved();
    // How many keys have writes waiting in memory, and why they could not be saved.
    std::size_t unsavedCount() const;
    std::optional<SaveFailure> saveFailure() const;

private:
    struct Impl;

    explicit KeyValueStore(std::unique_ptr<Impl> impl);
    ReadResult<PropertyValue> lookup(std::string_view key) const;

    std::unique_ptr<Impl> impl_;
};

} // namespace quarvel::platform
