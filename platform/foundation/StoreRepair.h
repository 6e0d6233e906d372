#pragma once

#include "platform/foundation/DamagedStoreCopy.h"
#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/StoreConnection.h"

#include <filesystem>
#include <optional>

namespace quarvel::platform {

// What became of a damaged store.
struct RepairedStore {
    // The repaired store in place, or, where it could not be written, a store in memory holding
    // what was read of the damaged one.
    Expected<Connection, OpenFailure> connection = OpenFailure{};
    StoreDamage damage;
    // Why the repaired store could not be put in place; the damaged one is then left where it
    // is, and the next start repairs it.
    std::optional<RepairFailure> unwritable;
};

// Repairs a damaged store file so that a kill or a full disk at any point loses nothing: the
// damaged files are kept under the copy's names (all old names stay), what can be read of them
// is written into a new store beside the file, which replaces the old names only once it is
// whole. `unfinished` is the copy of a repair begun before, which is done again from it.
RepairedStore repairDamagedStore(const std::filesystem::path& file,
                                 const std::optional<std::filesystem::path>& unfinished,
                                 const StoreSchema& schema, const RepairStepHook& hook = {});

// Reads what can be read of a damaged store file (or of the copy of an unfinished repair) that
// must not be written, into memory.
RepairedStore readDamagedStore(const std::filesystem::path& file, const StoreSchema& schema);

// Removes what a repair that was stopped left beside the file.
void removeRepairLeftovers(const std::filesystem::path& file);

} // namespace quarvel::platform
