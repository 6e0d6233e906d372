#pragma once

#include "platform/foundation/KeyValueStore.h"
#include "platform/ui/AlertController.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace quarvel::shell {

// The alert that tells, once at the start after it happened, that the saved data was damaged:
// how many history entries came back and where the damaged file was kept; when the repaired data
// cannot be written (`unwritable`), that nothing is saved and the next start repairs it again.
// `onClose` runs after the user closed it.
std::shared_ptr<ui::AlertController>
makeStoreDamageNotice(const platform::StoreDamage& damage, std::size_t recoveredHistoryEntries,
                      const std::optional<platform::UnwritableStore>& unwritable,
                      std::function<void()> onClose);

// The alert that tells, at every start while it is so, that the store cannot be written: what
// could be read is shown, and nothing is saved.
std::shared_ptr<ui::AlertController>
makeUnwritableStoreNotice(const platform::UnwritableStore& unwritable,
                          std::function<void()> onClose);

// The alert that tells, at every start while it is so, that the store was written by a newer
// version: it was left untouched (where it is) and nothing is saved now.
std::shared_ptr<ui::AlertController> makeNewerStoreNotice(const std::filesystem::path& keptFile,
                                                          std::function<void()> onClose);

// The alert that tells, once, that what was at the store's name was no file the app can use
// (a FIFO, a link): it was moved aside, untouched, and the saved data starts anew.
std::shared_ptr<ui::AlertController> makeSetAsideStoreNotice(const platform::SetAsideFile& moved,
                                                             std::function<void()> onClose);

} // namespace quarvel::shell
