#pragma once

#include "platform/foundation/KeyValueStore.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace quarvel::platform {

// The damage a repair put right that the user has not been told of yet. It is kept in a small
// private file beside the store, written and synced before the repaired store takes the file's
// name and removed only once the user was told, so that a kill between the two never loses it.
std::error_code keepPendingDamageNotice(const std::filesystem::path& file,
                                        const StoreDamage& damage);

// The damage still to be told for the store `file`; empty when there is none (or its file is
// unreadable).
std::optional<StoreDamage> pendingDamageNotice(const std::filesystem::path& file);

// The small file that keeps it.
std::filesystem::path pendingDamageNoticeFile(const std::filesystem::path& file);

// The user was told: the pending damage is forgotten.
void forgetPendingDamageNotice(const std::filesystem::path& file);

} // namespace quarvel::platform
