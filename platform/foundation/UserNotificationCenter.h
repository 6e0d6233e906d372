#pragma once

#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/RunLoop.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::platform {

// A local notification: what it shows and when. The interval counts from the moment the
// request is added.
struct NotificationRequest {
    std::string identifier;
    std::string title;
    std::string body;
    bool defaultSound = true;
    double timeInterval = 0; // seconds, positive and finite
    bool repeats = false;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

struct PendingNotification {
    NotificationRequest request;
    PropertyDate nextDelivery;
};

// Local notifications, standing in for the phone's notification centre. The permission is the
// one the display's user gives (the browser's notification permission); pending requests are
// kept in the key-value store, so they survive a restart, and are handed to the display when
// due while the app runs. A request replaces a pending one with the same identifier.
// Main thread only.
class UserNotificationCenter {
public:
    enum AuthorizationOption : unsigned { Badge = 1, Sound = 2, Alert = 4 };
    using AuthorizationCompletion =
        std::function<void(bool granted, std::optional<std::string> error)>;
    using AddCompletion = std::function<void(std::optional<std::string> error)>;
    using Clock = std::function<PropertyDate()>;

    static constexpr const char* storeKey = "pendingNotificationRequests";

    // The app's centre, on the standard store.
    static UserNotificationCenter& current();

    // A centre on its own store (tests); `store` must outlive it.
    explicit UserNotificationCenter(KeyValueStore& store);
    ~UserNotificationCenter();
    UserNotificationCenter(const UserNotificationCenter&) = delete;
    UserNotificationCenter& operator=(const UserNotificationCenter&) = delete;

    // The display's side. The permission handler asks the user and reports the answer through
    // authorizationAnswered; the delivery handler shows a notification that is due.
    void setPermissionHandler(std::function<void()> handler);
    void setDeliveryHandler(std::function<void(const NotificationRequest&)> handler);
    void authorizationAnswered(bool granted);
    // The system clock by default; the delivery timers run on the main loop.
    void setClock(Clock clock);

    // Asks for permission. Without a display to ask, the answer is "not granted" with an error.
    void requestAuthorization(unsigned options, AuthorizationCompletion completion);
    // Adds (or replaces) a pending request; refused with an error for an empty identifier or
    // an interval that is not a positive finite number (a repeating one needs at least 60 s).
    void add(NotificationRequest request, AddCompletion completion = {});
    void removePendingRequests(const std::vector<std::string>& identifiers);
    std::vector<PendingNotification> pendingRequests() const;

    // Reads the stored requests and arms the timer for the next one (at launch). Requests that
    // fell due while the app was not running are delivered at once, each once.
    void resumeDelivery();

private:
    void load() const;
    void save();
    void armTimer();
    void deliverDue();

    KeyValueStore* store_;
    Clock clock_;
    std::function<void()> permissionHandler_;
    std::function<void(const NotificationRequest&)> deliveryHandler_;
    std::vector<AuthorizationCompletion> waiting_;
    // Read from the store on first use.
    mutable std::map<std::string, PendingNotification> pending_;
    TimerHandle timer_;
    mutable bool loaded_ = false;
};

} // namespace quarvel::platform
