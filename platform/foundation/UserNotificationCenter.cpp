/*
 * Schedules notifications, keeps them in a key-value store and hands them over when they fall due.
 * pending_ is filled from the store on first use; adding, removing and delivering change it, write
 * it back whole and arm one timer for the earliest delivery, which leads back to deliverDue().
 * Listing requests arms nothing, so stored ones wait until resumeDelivery(), add() or
 * removePendingRequests() runs. Permission takes a separate path: completions queue in waiting_
 * until authorizationAnswered() settles them together.
 */
#include "platform/foundation/UserNotificationCenter.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <utility>

namespace quarvel::platform {

namespace {

// The phone's own lower bound for repeating time-interval triggers.
constexpr double minimumRepeatingInterval = 60;

double secondsBetween(PropertyDate from, PropertyDate to) {
    return std::chrono::duration<double>(to - from).count();
}

// The cast is needed because a double count of seconds does not convert implicitly to the date's
// integer ticks; a fraction below one tick is cut off.
PropertyDate after(PropertyDate date, double seconds) {
    return date + std::chrono::duration_cast<PropertyDate::duration>(
                      std::chrono::duration<double>(seconds));
}

// Inverse of encode(), so both must use the same field names; the identifier is the dictionary key
// and not part of the value. One missing or mistyped field rejects the whole entry. The interval
// must be positive and finite because deliverDue() divides by it.
std::optional<PendingNotification> decode(const std::string& identifier,
                                          const PropertyValue& value) {
    const auto title = value.read<std::string>("title");
    const auto body = value.read<std::string>("body");
    const auto sound = value.read<bool>("sound");
    const auto interval = value.read<double>("interval");
    const auto repeats = value.read<bool>("repeats");
    const auto next = value.read<PropertyDate>("next");
    if (!title || !body || !sound || !interval || !repeats || !next || !std::isfinite(*interval) ||
        *interval <= 0) {
        return std::nullopt;
    }
    return PendingNotification{{identifier, *title, *body, *sound, *interval, *repeats}, *next};
}

PropertyValue encode(const PendingNotification& pending) {
    const auto& request = pending.request;
    return PropertyValue(PropertyDictionary{
        {"title", PropertyValue(request.title)},
        {"body", PropertyValue(request.body)},
        {"sound", PropertyValue(request.defaultSound)},
        {"interval", PropertyValue(request.timeInterval)},
        {"repeats", PropertyValue(request.repeats)},
        {"next", PropertyValue(pending.nextDelivery)},
    });
}

} // namespace

UserNotificationCenter& UserNotificationCenter::current() {
    static UserNotificationCenter center(KeyValueStore::standard());
    return center;
}

// Only a pointer to the store is kept, so the store must outlive the center. Nothing is read yet;
// load() does that on first use.
UserNotificationCenter::UserNotificationCenter(KeyValueStore& store)
    : store_(&store), clock_([] { return std::chrono::system_clock::now(); }) {}

UserNotificationCenter::~UserNotificationCenter() {
    // The timer's callback holds `this`, so it must not fire once the center is gone.
    timer_.cancel();
}

void UserNotificationCenter::setPermissionHandler(std::function<void()> handler) {
    permissionHandler_ = std::move(handler);
}

void UserNotificationCenter::setDeliveryHandler(
    std::function<void(const NotificationRequest&)> handler) {
    deliveryHandler_ = std::move(handler);
}

void UserNotificationCenter::setClock(Clock clock) {
    // An empty clock is ignored, since clock_ is called elsewhere without a check.
    if (clock) {
        clock_ = std::move(clock);
    }
}

void UserNotificationCenter::requestAuthorization(unsigned /*options*/,
                                                  AuthorizationCompletion completion) {
    if (!permissionHandler_) {
        if (completion) {
            completion(false, std::string("there is no display to ask for permission"));
        }
        return;
    }
    // Only the first request of a batch asks; later ones join the queue and share its answer. The
    // completion is queued before the handler runs, so a handler that answers at once still finds
    // it.
    const bool asking = !waiting_.empty();
    waiting_.push_back(std::move(completion));
    if (!asking) {
        permissionHandler_();
    }
}

void UserNotificationCenter::authorizationAnswered(bool granted) {
    // The queue is emptied before the completions run, so one that requests authorization again
    // starts a new batch instead of changing the list being walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& completion : waiting) {
        if (completion) {
            completion(granted, std::nullopt);
        }
    }
}

void UserNotificationCenter::add(NotificationRequest request, AddCompletion completion) {
    std::optional<std::string> error;
    if (request.identifier.empty()) {
        error = "a notification request needs an identifier";
    } else if (!std::isfinite(request.timeInterval) || request.timeInterval <= 0) {
        error = "the time interval must be a positive number of seconds";
    } else if (request.repeats && request.timeInterval < minimumRepeatingInterval) {
        error = "a repeating time interval must be at least 60 seconds";
    }
    if (!error) {
        load();
        const auto next = after(clock_(), request.timeInterval);
        // Copied first, because the request is moved from in the next statement. A pending request
        // with the same identifier is replaced and its wait starts afresh.
        auto identifier = request.identifier;
        pending_[identifier] = PendingNotification{std::move(request), next};
        save();
        armTimer();
    }
    // An accepted request reports no error even when save() could not write it; that is only
    // logged, and the request stays pending in memory.
    if (completion) {
        completion(error);
    }
}

void UserNotificationCenter::removePendingRequests(const std::vector<std::string>& identifiers) {
    load();
    for (const auto& identifier : identifiers) {
        pending_.erase(identifier);
    }
    save();
    armTimer();
}

std::vector<PendingNotification> UserNotificationCenter::pendingRequests() const {
    load();
    std::vector<PendingNotification> list;
    for (const auto& [identifier, pending] : pending_) {
        list.push_back(pending);
    }
    return list;
}

void UserNotificationCenter::resumeDelivery() {
    // Forces a fresh read that replaces the requests in memory; those that fell due in the
    // meantime are then delivered at once.
    loaded_ = false;
    load();
    deliverDue();
}

void UserNotificationCenter::load() const {
    if (loaded_) {
        return;
    }
    // Set before reading, so a store without the dictionary counts as loaded and empty and is not
    // asked again on each call.
    loaded_ = true;
    pending_.clear();
    const auto stored = store_->dictionary(storeKey);
    if (!stored) {
        return;
    }
    for (const auto& [identifier, value] : *stored) {
        if (auto pending = decode(identifier, value)) {
            pending_.emplace(identifier, std::move(*pending));
        } else {
            // The entry is dropped from memory only; it leaves the store with the next save(),
            // which writes the whole dictionary anew.
            std::clog << "quarvel: notifications: the stored request \"" << identifier
                      << "\" is unusable and dropped\n";
        }
    }
}

void UserNotificationCenter::save() {
    PropertyDictionary stored;
    for (const auto& [identifier, pending] : pending_) {
        stored.emplace(identifier, encode(pending));
    }
    if (auto written = store_->set(storeKey, PropertyValue(std::move(stored))); !written) {
        std::clog << "quarvel: notifications: pending requests not stored: "
                  << written.error().message << '\n';
    }
}

void UserNotificationCenter::armTimer() {
    timer_.cancel();
    if (pending_.empty()) {
        return;
    }
    auto next = pending_.begin()->second.nextDelivery;
    for (const auto& [identifier, pending] : pending_) {
        next = std::min(next, pending.nextDelivery);
    }
    // An overdue request would give a negative wait; it is raised to 0 so that delivery follows as
    // soon as the loop gets to it.
    const double wait = std::max(0.0, secondsBetween(clock_(), next));
    timer_ = RunLoop::main().asyncAfter(wait, [this] { deliverDue(); });
}

void UserNotificationCenter::deliverDue() {
    const auto now = clock_();
    for (auto it = pending_.begin(); it != pending_.end();) {
        auto& pending = it->second;
        // Requests not yet due are kept, so a timer that fires early delivers nothing and is armed
        // again below.
        if (pending.nextDelivery > now) {
            ++it;
            continue;
        }
        if (deliveryHandler_) {
            deliveryHandler_(pending.request);
        }
        if (!pending.request.repeats) {
            it = pending_.erase(it);
            continue;
        }
        // Shown once however many periods were missed; the next one keeps the rhythm.
        const double interval = pending.request.timeInterval;
        // With an interval of 60 and a delivery due 150 seconds ago, floor(2.5) + 1 gives 3
        // periods, so the next one is 180 seconds after the old date, 30 from now. The added 1
        // moves a request due exactly now a full period ahead.
        const double missed = std::floor(secondsBetween(pending.nextDelivery, now) / interval) + 1;
        pending.nextDelivery = after(pending.nextDelivery, missed * interval);
        ++it;
    }
    // Saved after the handlers have run, so the store then holds the advanced dates and no longer
    // the one-time requests just delivered.
    save();
    armTimer();
}

} // namespace quarvel::platform
