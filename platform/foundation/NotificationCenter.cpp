/*
 * Keeps a list of registrations guarded by a mutex and delivers each post from a snapshot of the
 * matching ones. Removal takes registrations off the list and also marks them inactive, which is
 * how a delivery already under way learns to skip them.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace quarvel::platform {

struct NotificationCenter::Registration {
    ObserverId observer;
    std::string name;
    Callback callback;
    // Atomic because post() reads it without holding the mutex.
    std::atomic<bool> active{true};
};

NotificationCenter& NotificationCenter::shared() {
    // Never destroyed: observers may still remove themselves from destructors at exit.
    static NotificationCenter& centre = *new NotificationCenter();
    return centre;
}

void NotificationCenter::addObserver(ObserverId observer, std::string name, Callback callback) {
    if (!callback) {
        return;
    }
    auto registration = std::make_shared<Registration>();
    registration->observer = observer;
    registration->name = std::move(name);
    registration->callback = std::move(callback);
    const std::lock_guard lock(mutex_);
    registrations_.push_back(std::move(registration));
}

template <class Predicate>
void NotificationCenter::removeWhere(Predicate matches) {
    // Destroying a callback may run destructors that call back into this centre, which would
    // deadlock if the mutex were still held. Locals are destroyed in reverse order, so this must
    // be declared before the lock.
    std::vector<std::shared_ptr<Registration>> removed; // destroyed after the lock is released
    const std::lock_guard lock(mutex_);
    // The stable form keeps the survivors in registration order, which is the order post()
    // delivers in.
    const auto kept = std::stable_partition(registrations_.begin(), registrations_.end(),
                                            [&](const auto& item) { return !matches(*item); });
    for (auto it = kept; it != registrations_.end(); ++it) {
        (*it)->active = false;
        removed.push_back(std::move(*it));
    }
    registrations_.erase(kept, registrations_.end());
}

void NotificationCenter::removeObserver(ObserverId observer) {
    removeWhere([observer](const Registration& item) { return item.observer == observer; });
}

void NotificationCenter::removeObserver(ObserverId observer, std::string_view name) {
    removeWhere([observer, name](const Registration& item) {
        return item.observer == observer && item.name == name;
    });
}

void NotificationCenter::post(std::string_view name, std::any object) {
    std::vector<std::shared_ptr<Registration>> recipients;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& registration : registrations_) {
            if (registration->name == name) {
                // Shared ownership keeps a callback alive even if it removes its own registration
                // while running.
                recipients.push_back(registration);
            }
        }
    }
    const Notification notification{std::string(name), std::move(object)};
    for (const auto& recipient : recipients) {
        if (recipient->active) {
            recipient->callback(notification);
        }
    }
}

} // namespace quarvel::platform
