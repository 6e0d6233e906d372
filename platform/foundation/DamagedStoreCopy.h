#pragma once

#include "platform/foundation/Expected.h"

#include <filesystem>
#include <string>

namespace quarvel::platform {

// The files SQLite may keep beside a store file: its write-ahead log, that log's shared-memory
// index and a rollback journal.
inline constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

// Renames a store file that cannot be used (and its journal files) to
// "<name>.corrupt-<UTC time>", never over an earlier copy and never deleting it; of the damaged
// copies of that file only the newest few are kept. Gives the copy's path.
Expected<std::filesystem::path, std::string>
moveDamagedStoreAside(const std::filesystem::path& file);

} // namespace quarvel::platform
