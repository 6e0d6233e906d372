/*
 * Checks the weekly reminder and the notification centre that holds it, on a virtual clock, so
 * weeks pass without waiting. A manager turns a granted permission into one repeating request in
 * the centre; the centre keeps it in the store and hands it to the delivery handler when it falls
 * due. The tests move the loop's clock forward and compare the deliveries and the time left until
 * the next one. A centre made by a test delivers into the fixture only after attach() has given it
 * the clock and the handlers.
 */
#include "shell/NotificationManager.h"

#include "tests/platform/VirtualClockFixture.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

namespace quarvel::shell {
namespace {

using platform::KeyValueStore;
using platform::NotificationRequest;
using platform::UserNotificationCenter;

constexpr double day = 86400;

class NotificationManagerTest : public testsupport::VirtualClockFixture {
protected:
    void SetUp() override {
        VirtualClockFixture::SetUp();
        center = std::make_unique<UserNotificationCenter>(store);
        attach(*center);
    }
    // The centre's dates follow the loop's virtual clock.
    void attach(UserNotificationCenter& c) {
        // Maps the loop's seconds onto calendar dates counted from the default PropertyDate, so a
        // loop time of 86400 becomes one day after it. nextDeliveryIn() subtracts the same origin
        // again.
        c.setClock([] {
            return platform::PropertyDate{} +
                   std::chrono::duration_cast<platform::PropertyDate::duration>(
                       std::chrono::duration<double>(loop().now()));
        });
        c.setDeliveryHandler([this](const NotificationRequest& r) { delivered.push_back(r); });
        c.setPermissionHandler([this] { ++asked; });
    }
    // Seconds from the loop's present time to the only pending delivery. The count check does not
    // stop the function, so at(0) is used: on an empty list it throws instead of reading past the
    // end.
    double nextDeliveryIn() {
        const auto pending = center->pendingRequests();
        EXPECT_EQ(pending.size(), 1u);
        return std::chrono::duration<double>(pending.at(0).nextDelivery - platform::PropertyDate{})
                   .count() -
               loop().now();
    }

    // Declared before the centre, so it is destroyed after it. The restart test builds its second
    // centre on the same store.
    KeyValueStore store = KeyValueStore::inMemory();
    std::unique_ptr<UserNotificationCenter> center;
    std::vector<NotificationRequest> delivered;
    int asked = 0;
};

TEST_F(NotificationManagerTest, GrantedPermissionKeepsOneWeeklyReminderPending) {
    NotificationManager manager(*center);
    // The grants fall on days 0, 1 and 2, and the clock ends on day 3. Only the last one counts:
    // its week runs from day 2 to day 9, which leaves six days.
    for (int launch = 0; launch < 3; ++launch) {
        manager.handleAuthorization(true);
        loop().advance(day);
    }
    const auto pending = center->pendingRequests();
    ASSERT_EQ(pending.size(), 1u);
    // Compared with the manager's own request first and then with literal values, so a change to
    // the request itself is noticed too; 604800 is 7 * 86400.
    EXPECT_EQ(pending[0].request, NotificationManager::reminderRequest());
    EXPECT_EQ(pending[0].request.identifier, "reminderNotification");
    EXPECT_EQ(pending[0].request.timeInterval, 604800);
    EXPECT_TRUE(pending[0].request.repeats);
    EXPECT_EQ(pending[0].request.title, "You are doing great!");
    // Scheduled last a day ago: six days to go.
    EXPECT_DOUBLE_EQ(nextDeliveryIn(), 6 * day);
}

TEST_F(NotificationManagerTest, DeniedPermissionSchedulesNothing) {
    ::testing::internal::CaptureStdout();
    NotificationManager(*center).handleAuthorization(false);
    // Compares the whole captured output, so an additional printed line would fail the test as
    // well.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Notification authorization denied\n");
    EXPECT_TRUE(center->pendingRequests().empty());
}

TEST_F(NotificationManagerTest, TheReminderComesEverySevenDaysAfterTheLatestScheduling) {
    // The manager is a temporary and gone after this line; the reminder lives on in the centre.
    NotificationManager(*center).scheduleWeeklyReminder();
    // Stops at 604799 seconds, one short of the week, so the single second below has to bring the
    // delivery.
    loop().advance(7 * day - 1);
    EXPECT_TRUE(delivered.empty());
    loop().advance(1);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].body, "Take a little more time for your math homework!");
    loop().advance(7 * day);
    EXPECT_EQ(delivered.size(), 2u);
    EXPECT_DOUBLE_EQ(nextDeliveryIn(), 7 * day);
}

// The pending request is kept in the store: a restart finds it, and a reminder that fell due
// while the app was closed shows once, in the same weekly rhythm.
TEST_F(NotificationManagerTest, APendingReminderSurvivesARestart) {
    NotificationManager(*center).scheduleWeeklyReminder();
    // Without a centre nothing can be delivered while the clock runs on, as with a closed app.
    center.reset();
    loop().advance(15 * day);
    ASSERT_TRUE(delivered.empty());

    center = std::make_unique<UserNotificationCenter>(store);
    attach(*center);
    // Comes after attach(), because the overdue reminder is delivered during this call and needs
    // the handler. Deliveries were due on days 7 and 14 and the clock stands at day 15: one is
    // shown for both, and the next stays on day 21, six days ahead.
    center->resumeDelivery();
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_DOUBLE_EQ(nextDeliveryIn(), 6 * day);
}

TEST_F(NotificationManagerTest, PermissionIsAskedOnceForRequestsThatOverlap) {
    std::vector<bool> answers;
    center->requestAuthorization(7, [&](bool granted, auto) { answers.push_back(granted); });
    // Arrives while the first request is still unanswered, so it joins the open question; the
    // single answer below then reaches both callbacks in turn.
    center->requestAuthorization(7, [&](bool granted, auto) { answers.push_back(granted); });
    EXPECT_EQ(asked, 1);
    center->authorizationAnswered(true);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));

    // This centre has no permission handler, so there is nobody to ask and the request is turned
    // down with an error. The last answer before it was true, so a false at the end proves that
    // the callback ran.
    UserNotificationCenter noDisplay(store);
    std::optional<std::string> error;
    noDisplay.requestAuthorization(7, [&](bool granted, auto e) {
        answers.push_back(granted);
        error = e;
    });
    EXPECT_FALSE(answers.back());
    EXPECT_TRUE(error);
}

TEST_F(NotificationManagerTest, UnusableRequestsAreRefused) {
    // The four cases are an empty identifier, an interval of zero, an interval that is not a
    // number, and a repeating interval of only 30 seconds. NaN makes every ordered comparison
    // false, so a plain "interval <= 0" test would let it through.
    for (const auto& request : {NotificationRequest{"", "t", "b", true, 100, false},
                                NotificationRequest{"a", "t", "b", true, 0, false},
                                NotificationRequest{"a", "t", "b", true, std::nan(""), false},
                                NotificationRequest{"a", "t", "b", true, 30, true}}) {
        // Declared inside the loop, so the refusal of one request cannot pass for that of the
        // next.
        std::optional<std::string> error;
        center->add(request, [&](auto e) { error = e; });
        EXPECT_TRUE(error) << request.identifier << " " << request.timeInterval;
    }
    EXPECT_TRUE(center->pendingRequests().empty());
}

} // namespace
} // namespace quarvel::shell
