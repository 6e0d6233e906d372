/*
 * Builds the alerts about the state of the saved data. Each maker fills the placeholders of
 * localized texts with file names or counts and passes the result to notice, which adds the one
 * closing button. The makers only return the alert; presenting it is left to the caller.
 */
#include "shell/StoreDamageNotice.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/TextReplace.h"

#include <string>
#include <utility>

namespace quarvel::shell {
namespace {

// Takes onClose by value and moves it into the button's action, so the alert carries the callback
// and the caller need not keep it.
std::shared_ptr<ui::AlertController> notice(const std::string& title, const std::string& message,
                                            std::function<void()> onClose) {
    auto alert = std::make_shared<ui::AlertController>(title, message);
    alert->addAction(ui::AlertAction{platform::Strings::shared().localized("storeDamagedOk"),
                                     ui::AlertActionStyle::Default, std::move(onClose)});
    return alert;
}

// Where a kept file is, as a pupil is told it: its name in the data folder. The whole path is
// on the terminal.
std::string withFileName(const std::string& text, const std::filesystem::path& file) {
    // Only the last path component is put in: for /a/b/store.json the text shows store.json.
    return platform::replacingAll(text, "{name}", file.filename().string());
}

// The line brings its own leading line break, and is empty when the disk is not full, so callers
// can append it without a check and get no blank line at the end.
std::string diskFullLine(const platform::UnwritableStore& unwritable) {
    return unwritable.diskFull
               ? "\n" + platform::Strings::shared().localized("storeUnsavedDiskFull")
               : std::string();
}

} // namespace

std::shared_ptr<ui::AlertController>
makeStoreDamageNotice(const platform::StoreDamage& damage, std::size_t recoveredHistoryEntries,
                      const std::optional<platform::UnwritableStore>& unwritable,
                      std::function<void()> onClose) {
    // The message grows in a fixed order: what happened, the history count, the kept copy, then
    // the two optional parts. With 12 recovered entries, {count} becomes 12; with none it becomes
    // 0.
    const auto& strings = platform::Strings::shared();
    // Placeholders are replaced literally: a translated text is never a format.
    std::string message =
        strings.localized("storeDamagedText") + "\n\n" +
        platform::replacingAll(strings.localized("storeDamagedHistory"), "{count}",
                               std::to_string(recoveredHistoryEntries)) +
        "\n" + withFileName(strings.localized("storeDamagedCopy"), damage.damagedCopy);
    if (damage.tooLargeToSearch) {
        message += "\n" + strings.localized("storeDamagedTooLarge");
    }
    // An empty optional means the repaired data could be written, so the part about unsaved data
    // is left out.
    if (unwritable) {
        message += "\n\n" + strings.localized("storeDamagedUnsaved") + diskFullLine(*unwritable);
    }
    return notice(strings.localized("storeDamagedTitle"), message, std::move(onClose));
}

// Names the store file itself, where the damage notice names the damaged copy.
std::shared_ptr<ui::AlertController>
makeUnwritableStoreNotice(const platform::UnwritableStore& unwritable,
                          std::function<void()> onClose) {
    const auto& strings = platform::Strings::shared();
    return notice(strings.localized("storeUnsavedTitle"),
                  withFileName(strings.localized("storeUnsavedText"), unwritable.file) +
                      diskFullLine(unwritable),
                  std::move(onClose));
}

std::shared_ptr<ui::AlertController> makeNewerStoreNotice(const std::filesystem::path& keptFile,
                                                          std::function<void()> onClose) {
    const auto& strings = platform::Strings::shared();
    return notice(strings.localized("storeNewerTitle"),
                  withFileName(strings.localized("storeNewerText"), keptFile), std::move(onClose));
}

std::shared_ptr<ui::AlertController> makeSetAsideStoreNotice(const platform::SetAsideFile& moved,
                                                             std::function<void()> onClose) {
    // Two names are filled in, one after the other: {name} with the file name the store had, then
    // {aside} with the name it was moved to.
    const auto& strings = platform::Strings::shared();
    return notice(
        strings.localized("storeSetAsideTitle"),
        platform::replacingAll(withFileName(strings.localized("storeSetAsideText"), moved.from),
                               "{aside}", moved.to.filename().string()),
        std::move(onClose));
}

} // namespace quarvel::shell
