#pragma once

#include "platform/foundation/Expected.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace quarvel::platform {

// The files SQLite may keep beside a store file: its write-ahead log, that log's shared-memory
// index and a rollback journal.
inline constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

// Called before each step of a damaged store's repair with the step's name. An error fails that
// step as the system would have (a full disk, a write-protected folder); tests also stop the
// program there, to see that no step loses anything.
using RepairStepHook = std::function<std::error_code(std::string_view step)>;

// Why a step of the repair failed.
struct RepairFailure {
    std::string reason;
    // The disk (or the user's quota) is full.
    bool diskFull = false;
};

// Runs one step of the repair after the hook; gives what failed.
std::optional<RepairFailure> runStep(const RepairStepHook& hook, std::string_view step,
                                     const std::function<std::error_code()>& action);

// Keeps a store file that cannot be used, with its log and journal, as
// "<name>.corrupt-<UTC time>", never over an earlier copy. Every file gets its new name before
// any old name goes (a hard link, or a synced copy where the file system has none), the main
// file first, and the folder is synced; the old names stay until the repaired store replaces
// them. `unfinished` is a copy begun before, which is completed instead. Gives the copy's path.
Expected<std::filesystem::path, RepairFailure>
keepDamagedStore(const std::filesystem::path& file,
                 const std::optional<std::filesystem::path>& unfinished,
                 const RepairStepHook& hook = {});

// The copy `file` is already kept as, when its repair did not finish.
std::optional<std::filesystem::path> unfinishedCopyOf(const std::filesystem::path& file);

// Removes the old names of the store's journal files (the log's index with them), each only once
// the copy holds it, so that no old log is left beside the repaired store.
Expected<void, RepairFailure> removeKeptJournals(const std::filesystem::path& file,
                                                 const std::filesystem::path& copy,
                                                 const RepairStepHook& hook = {});

// Of the damaged copies of `file`, removes all but `keep` (the copy just kept) and the newest
// few others, with their journals.
void pruneDamagedCopies(const std::filesystem::path& file, const std::filesystem::path& keep);

// Makes the names made and removed in a folder last through a power loss.
std::error_code syncFolder(const std::filesystem::path& folder);
// Makes a file's bytes last through a power loss.
std::error_code syncFile(const std::filesystem::path& file);

} // namespace quarvel::platform
