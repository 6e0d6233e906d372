#pragma once

#include "platform/foundation/UserNotificationCenter.h"

#include <optional>
#include <string>

namespace quarvel::shell {

// Keeps the weekly homework reminder pending once the user allows notifications.
class NotificationManager {
public:
    static constexpr const char* reminderIdentifier = "reminderNotification";
    static constexpr double reminderInterval = 604800; // seconds: one week

    // Works on the app's notification centre, or on `center` (tests).
    NotificationManager();
    explicit NotificationManager(platform::UserNotificationCenter& center);

    // The answer to the permission request: schedules the reminder when granted.
    void handleAuthorization(bool granted, const std::optional<std::string>& error = {});
    // Adds the repeating reminder; it replaces a pending one, so its week starts now.
    void scheduleWeeklyReminder();

    // The reminder request, with its texts in the current language.
    static platform::NotificationRequest reminderRequest();

private:
    platform::UserNotificationCenter* center_;
};

} // namespace quarvel::shell
