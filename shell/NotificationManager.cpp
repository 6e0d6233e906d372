/*
 * Turns a granted permission into a repeating reminder: handleAuthorization stops at a refusal,
 * otherwise scheduleWeeklyReminder builds the request and hands it to the notification centre,
 * whose result is only printed.
 */
#include "shell/NotificationManager.h"

#include "platform/foundation/LocalizedStrings.h"

#include <iostream>

namespace quarvel::shell {

NotificationManager::NotificationManager()
    : NotificationManager(platform::UserNotificationCenter::current()) {}

// The centre is kept as a plain pointer and not owned, so it must outlive this manager.
NotificationManager::NotificationManager(platform::UserNotificationCenter& center)
    : center_(&center) {}

void NotificationManager::handleAuthorization(bool granted,
                                              const std::optional<std::string>& /*error*/) {
    if (!granted) {
        std::cout << "Notification authorization denied" << std::endl;
        return;
    }
    std::cout << "Notification authorization granted" << std::endl;
    scheduleWeeklyReminder();
}

// Texts are looked up on each call, so a reminder already added keeps its wording until it is
// scheduled again.
platform::NotificationRequest NotificationManager::reminderRequest() {
    const auto& strings = platform::Strings::shared();
    return {reminderIdentifier,
            strings.localized("notificationReminderTitle"),
            strings.localized("notificationReminderText"),
            true,
            reminderInterval,
            true};
}

void NotificationManager::scheduleWeeklyReminder() {
    center_->add(reminderRequest(), [](const std::optional<std::string>& error) {
        if (error) {
            std::cout << "Error scheduling notification: " << *error << std::endl;
        } else {
            std::cout << "Notification scheduled successfully" << std::endl;
        }
    });
}

} // namespace quarvel::shell
