#pragma once

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::platform {

struct Notification {
    std::string name;
    std::any object;
};

// Named notifications delivered synchronously on the posting thread, to the observers
// registered when the post began, in registration order. Registration is thread-safe;
// callbacks run without the lock held, so they may post, add and remove. An observer removed
// during a delivery is not called afterwards. An exception from a callback propagates to the
// poster and the remaining observers of that post are skipped.
class NotificationCenter {
public:
    using ObserverId = const void*;
    using Callback = std::function<void(const Notification&)>;

    // The app's default centre.
    static NotificationCenter& shared();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Adding the same observer and name twice registers it twice. An empty callback is ignored.
    void addObserver(ObserverId observer, std::string name, Callback callback);
    // Removes the observer from every name.
    void removeObserver(ObserverId observer);
    void removeObserver(ObserverId observer, std::string_view name);
    void post(std::string_view name, std::any object = {});

private:
    struct Registration;
    template <class Predicate>
    void removeWhere(Predicate matches);

    std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
};

} // namespace quarvel::platform
