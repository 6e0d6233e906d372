/*
 * Checks which observers a post reaches, in what order, and what happens when callbacks add,
 * remove or post while a delivery is going on. Most callbacks append to a shared log, so one
 * string comparison covers both the set of calls and their order.
 */
#include "platform/foundation/NotificationCenter.h"

#include <any>
#include <gtest/gtest.h>
#include <string>

namespace quarvel::platform {
namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    // Registers `observer` for `name`; each delivery appends "observer:name" to the log.
    void watch(const char* observer, const std::string& name) {
        centre.addObserver(observer, name, [this, observer](const Notification& notification) {
            log += std::string(log.empty() ? "" : " ") + observer + ":" + notification.name;
        });
    }

    NotificationCenter centre;
    std::string log;
};

// Each observer is one constant, so registering and removing pass the same pointer, which also
// serves as its text in the log.
constexpr const char* a = "a";
constexpr const char* b = "b";
constexpr const char* c = "c";

TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameInRegistrationOrder) {
    watch(b, "didLoadMenu");
    watch(a, "didLoadMenu");
    watch(c, "other");
    centre.post("didLoadMenu");
    EXPECT_EQ(log, "b:didLoadMenu a:didLoadMenu");

    int received = 0;
    centre.addObserver(c, "withObject", [&](const Notification& notification) {
        // any_cast needs the exact type and throws for another one, so the post has to pass an
        // int.
        received = std::any_cast<int>(notification.object);
    });
    centre.post("withObject", 5);
    EXPECT_EQ(received, 5);
}

TEST_F(NotificationCenterTest, RemovesOneNameOrEveryName) {
    watch(a, "x");
    watch(a, "y");
    watch(b, "x");
    centre.removeObserver(a, "x");
    centre.post("x");
    centre.post("y");
    EXPECT_EQ(log, "b:x a:y");

    log.clear();
    watch(a, "x");
    // Without a name this drops both "x" and "y" for the observer, so only b is left to answer.
    centre.removeObserver(a);
    centre.post("x");
    centre.post("y");
    EXPECT_EQ(log, "b:x");
}

TEST_F(NotificationCenterTest, ChangesDuringDeliveryFollowThePostSnapshot) {
    // The post of "x" starts with a and b. Removing b takes effect at once, for "nested" too,
    // while c, added during the delivery, has to wait for the next post. The log is therefore just
    // "a ".
    centre.addObserver(a, "x", [this](const Notification&) {
        log += "a ";
        centre.removeObserver(b); // registered earlier in this post: not called now
        centre.addObserver(c, "x", [this](const Notification&) { log += "c "; });
        centre.post("nested"); // no deadlock: callbacks run without the lock
    });
    centre.addObserver(b, "x", [this](const Notification&) { log += "b "; });
    centre.addObserver(b, "nested", [this](const Notification&) { log += "nested "; });
    centre.post("x");
    EXPECT_EQ(log, "a ");
    log.clear();
    // If a stayed, the second post would run its callback again and register c once more.
    centre.removeObserver(a);
    centre.post("x");
    EXPECT_EQ(log, "c ");
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfWhileBeingCalled) {
    centre.addObserver(a, "x", [this](const Notification&) {
        log += "a";
        centre.removeObserver(a);
    });
    watch(b, "x");
    centre.post("x");
    centre.post("x");
    // The first post gives "a b:x", as b still gets its call after a has removed itself. The
    // second adds only " b:x".
    EXPECT_EQ(log, "a b:x b:x");
}

} // namespace
} // namespace quarvel::platform
