/*
 * Turns the store's save notifications into messages on screen and keeps a timer that tries the
 * save again until it works. A failure goes to tellFailure, which picks an alert or a toast and
 * starts the timer; a success, reported by the store or seen by the timer, ends in tellSavedAgain.
 * Both paths share one SavingState, which is read and changed without a lock.
 */
#include "shell/SaveFailureNotice.h"

#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TextReplace.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"
#include "presentation/ViewManager.h"

#include <any>
#include <string>
#include <utility>

namespace quarvel::shell {
namespace {

using platform::KeyValueStore;
using platform::SaveFailure;

struct SavingState {
    // Saving failed and has not worked since.
    bool failing = false;
    // The alert was shown for the failures since saving last worked.
    bool told = false;
    platform::TimerHandle retry;
};

SavingState& state() {
    // A static local keeps one address for the whole run, so watchSaving can use it as the
    // observer's identity.
    static SavingState saving;
    return saving;
}

std::string whyText(const SaveFailure& failure) {
    const auto& strings = platform::Strings::shared();
    switch (failure.why) {
    case SaveFailure::Why::DiskFull:
        return strings.localized("storeSaveWhyDiskFull");
    case SaveFailure::Why::ReadOnly:
        return strings.localized("storeSaveWhyReadOnly");
    case SaveFailure::Why::WriteError:
        break;
    }
    // Reached by WriteError and by any value the switch does not list.
    return strings.localized("storeSaveWhyWriteError");
}

void tellSavedAgain() {
    auto& saving = state();
    // Clears the flag while reading it, so when the timer and the store both report the same
    // success, one toast appears.
    if (!std::exchange(saving.failing, false)) {
        return; // told already, by the retry or by a write
    }
    // The next failure after this success gets an alert again.
    saving.told = false;
    saving.retry.cancel();
    ViewManager::showToast(platform::Strings::shared().localized("storeSavedAgain"));
}

void retryLater() {
    auto& saving = state();
    // Failures may come faster than the timer fires; one pending retry serves them all.
    if (saving.retry.isActive()) {
        return;
    }
    saving.retry = platform::RunLoop::main().asyncAfter(saveRetrySeconds, [] {
        if (KeyValueStore::standard().saveUnsaved()) {
            tellSavedAgain();
        } else {
            retryLater();
        }
    });
}

void tellFailure(const SaveFailure& failure) {
    const auto& strings = platform::Strings::shared();
    auto& saving = state();
    saving.failing = true;
    // Placeholders are replaced literally: a translated text is never a format.
    const auto window = ViewManager::keyWindow();
    // told is set only when a window can take the alert, so a failure before that leaves the alert
    // for a later one.
    if (!saving.told && window) {
        saving.told = true;
        auto alert = std::make_shared<ui::AlertController>(
            strings.localized("storeSaveFailedTitle"),
            platform::replacingAll(strings.localized("storeSaveFailedText"), "{why}",
                                   whyText(failure)));
        alert->addAction(ui::AlertAction{
            strings.localized("storeDamagedOk"), ui::AlertActionStyle::Default, {}});
        window->present(std::move(alert), true);
    } else {
        ViewManager::showToast(platform::replacingAll(strings.localized("storeSaveStillFailing"),
                                                      "{why}", whyText(failure)));
    }
    retryLater();
}

} // namespace

void watchSaving() {
    auto& center = platform::NotificationCenter::shared();
    auto* observer = &state();
    center.removeObserver(observer);
    state().retry.cancel();
    // Assigning resets the flags but keeps the address that addObserver gets below.
    state() = SavingState{};
    center.addObserver(observer, KeyValueStore::saveFailedNotification,
                       [](const platform::Notification& notification) {
                           // The pointer form of any_cast gives null for another type instead of
                           // throwing, so such a notification is ignored.
                           if (const auto* failure =
                                   std::any_cast<SaveFailure>(&notification.object)) {
                               tellFailure(*failure);
                           }
                       });
    center.addObserver(observer, KeyValueStore::savedAgainNotification,
                       [](const platform::Notification&) { tellSavedAgain(); });
}

} // namespace quarvel::shell
