#include "platform/foundation/StoreRepair.h"

#include "platform/foundation/PendingDamageNotice.h"
#include "platform/foundation/StoreSalvage.h"
#include "platform/foundation/StoreSqliteRead.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace quarvel::platform {

namespace {

// Where the repaired store is built before it takes the file's name.
std::filesystem::path repairedAside(const std::filesystem::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".repaired");
}

RepairFailure failure(const OpenFailure& failed) {
    return {failed.reason, failed.diskFull};
}

// Creates the file as only its owner may read it, like every file of the data folder.
std::error_code createPrivate(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return {errno, std::generic_category()};
    }
    ::close(fd);
    return {};
}

std::error_code none() {
    return {};
}

// What was read but not written is left out, too.
StoreDamage withWritten(StoreDamage damage, std::vector<std::string> written, std::size_t read) {
    damage.leftOutEntries += read - written.size();
    damage.recoveredKeys = std::move(written);
    return damage;
}

// Builds the repaired store beside the file, whole and synced, and puts it in the file's place,
// with the notice of `damage` kept until the user is told. Gives the keys written.
Expected<std::vector<std::string>, RepairFailure>
putInPlace(const std::filesystem::path& file, const std::filesystem::path& copy,
           const std::vector<std::pair<std::string, PropertyValue>>& entries,
           const StoreDamage& damage, const RepairStepHook& hook) {
    const auto aside = repairedAside(file);
    removeRepairLeftovers(file);
    const auto fail = [&file](RepairFailure failed) {
        removeRepairLeftovers(file);
        return failed;
    };
    std::vector<std::string> written;
    {
        if (auto failed = runStep(hook, "create the repaired store",
                                  [&aside] { return createPrivate(aside); })) {
            return fail(*failed);
        }
        auto connection = connect(aside.string(), StoreAccess::Aside);
        if (!connection) {
            return fail(failure(connection.error()));
        }
        if (auto failed = runStep(hook, "write the repaired store", none)) {
            return fail(*failed);
        }
        auto keys = writeEntries(*connection, entries);
        if (!keys) {
            return fail(failure(keys.error()));
        }
        written = std::move(keys).value();
    }
    if (auto failed =
            runStep(hook, "sync the repaired store", [&aside] { return syncFile(aside); })) {
        return fail(*failed);
    }
    // Kept before the swap: a start after a kill there finds the store sound and only this to
    // tell it.
    if (auto failed = runStep(hook, "keep the notice", [&] {
            return keepPendingDamageNotice(file, withWritten(damage, written, entries.size()));
        })) {
        return fail(*failed);
    }
    // No log of the damaged store may stay beside the repaired one: SQLite would apply it.
    if (auto removed = removeKeptJournals(file, copy, hook); !removed) {
        return fail(removed.error());
    }
    if (auto failed = runStep(hook, "put the repaired store in place", [&] {
            return std::rename(aside.c_str(), file.c_str()) != 0
                       ? std::error_code(errno, std::generic_category())
                       : std::error_code();
        })) {
        return fail(*failed);
    }
    // The store is in place; should its new name not last, the next start repairs it again.
    if (auto failed =
            runStep(hook, "sync the folder", [&file] { return syncFolder(file.parent_path()); })) {
        std::clog << "quarvel: key-value store: " << failed->reason << '\n';
    }
    return written;
}

// A store in memory holding what was read.
Expected<Connection, OpenFailure>
inMemory(const std::vector<std::pair<std::string, PropertyValue>>& entries, StoreDamage& damage) {
    auto memory = connect(":memory:", StoreAccess::Memory);
    if (!memory) {
        return memory;
    }
    auto written = writeEntries(*memory, entries);
    if (!written) {
        return written.error();
    }
    damage = withWritten(std::move(damage), std::move(written).value(), entries.size());
    return memory;
}

// A private temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string name =
            (std::filesystem::temp_directory_path(error_) / "quarvel-read-XXXXXX").string();
        if (!error_ && ::mkdtemp(name.data()) != nullptr) {
            path_ = name;
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, error_);
        }
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::error_code error_;
    std::filesystem::path path_;
};

// Salvages a damaged file beside which nothing can be written: SQLite reads it on a scratch copy,
// which is then made of a copy in a private temporary folder where there is room for it.
SalvagedEntries salvageWithoutWriting(const std::filesystem::path& damaged,
                                      const StoreSchema& schema) {
    std::error_code error;
    const auto size = std::filesystem::file_size(damaged, error);
    if (!error && size <= largestSearchedStore) {
        const TemporaryFolder folder;
        const auto copy = folder.path() / damaged.filename();
        bool copied = !folder.path().empty() && std::filesystem::copy_file(damaged, copy, error);
        for (const char* suffix : companionSuffixes) {
            const std::filesystem::path journal = damaged.string() + suffix;
            if (copied && std::filesystem::exists(journal, error)) {
                copied = std::filesystem::copy_file(journal, copy.string() + suffix, error);
            }
        }
        if (copied) {
            return salvageEntries(copy, storeSchemaVersion, schema);
        }
    }
    return salvageEntries(damaged, storeSchemaVersion, schema);
}

StoreDamage damageOf(const std::filesystem::path& source, const SalvagedEntries& salvaged) {
    return StoreDamage{
        source, {}, salvaged.leftOut, salvaged.tooLargeToSearch, salvaged.lostElements};
}

} // namespace

RepairedStore repairDamagedStore(const std::filesystem::path& file,
                                 const std::optional<std::filesystem::path>& unfinished,
                                 const StoreSchema& schema, const RepairStepHook& hook) {
    auto copy = keepDamagedStore(file, unfinished, hook);
    // Where the copy could not be made, the file is read where it is; a copy begun before holds
    // all that the file held, whose log may be gone already.
    const auto source = copy ? *copy : unfinished.value_or(file);
    const auto salvaged = copy ? salvageEntries(source, storeSchemaVersion, schema)
                               : salvageWithoutWriting(source, schema);
    RepairedStore repaired;
    repaired.damage = damageOf(source, salvaged);
    if (!copy) {
        repaired.unwritable = copy.error();
    } else if (auto placed = putInPlace(file, *copy, salvaged.entries, repaired.damage, hook);
               !placed) {
        repaired.unwritable = placed.error();
    } else {
        pruneDamagedCopies(file, *copy);
        if (auto failed = runStep(hook, "open the repaired store", none)) {
            repaired.unwritable = failed;
        } else if (auto opened = connect(file.string(), StoreAccess::Write, schema); !opened) {
            repaired.unwritable = failure(opened.error());
        } else {
            repaired.connection = std::move(opened);
            repaired.damage = withWritten(std::move(repaired.damage), std::move(placed).value(),
                                          salvaged.entries.size());
            return repaired;
        }
        // In place, but not to be written now: this start holds what it holds in memory.
    }
    repaired.connection = inMemory(salvaged.entries, repaired.damage);
    return repaired;
}

RepairedStore readDamagedStore(const std::filesystem::path& file, const StoreSchema& schema) {
    const auto salvaged = salvageWithoutWriting(file, schema);
    RepairedStore repaired;
    repaired.damage = damageOf(file, salvaged);
    repaired.unwritable = RepairFailure{"it is only read"};
    repaired.connection = inMemory(salvaged.entries, repaired.damage);
    return repaired;
}

void removeRepairLeftovers(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const auto& scratch : {repairedAside(file), sqliteScratchCopy(file)}) {
        std::filesystem::remove(scratch, ignored);
        for (const char* suffix : companionSuffixes) {
            std::filesystem::remove(scratch.string() + suffix, ignored);
        }
    }
}

} // namespace quarvel::platform
