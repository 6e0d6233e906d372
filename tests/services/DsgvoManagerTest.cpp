/*
 * Drives the two consent alerts through a presented root controller: a test asks for an alert,
 * runs the main loop so that it appears, presses a button by its index and checks the stored flag.
 * The callbacks append to one shared list, which shows both their order and the flag's state at
 * the moment they ran. Since an alert is only queued when asked for, the loop has to run between
 * asking and pressing.
 */
#include "services/DsgvoManager.h"

#include "tests/services/ScreenFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace quarvel::services {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DsgvoManagerTest : public testing::ScreenFixture {
protected:
    // Chooses the shown alert's button and lets its handler run.
    void choose(std::int64_t index) {
        auto alert = shownAlert();
        // A failed ASSERT returns from this helper only, so the calling test still goes on to its
        // own checks.
        ASSERT_TRUE(alert);
        ASSERT_TRUE(alert->performAction(index));
        loop().runUntilIdle();
    }
    std::vector<std::string> calls;
};

TEST_F(DsgvoManagerTest, ThePrivacyAlertClosesOnlyByAccepting) {
    DsgvoManager::showDsgvoAlert(root, [this] {
        // The flag is read inside the completion, so the recorded text tells whether it was stored
        // before the call.
        calls.push_back(DsgvoManager::isDsgvoAccepted() ? "completion after flag" : "too early");
    });
    EXPECT_FALSE(shownAlert()); // shown on a later turn of the main queue
    loop().runUntilIdle();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Privacy Policy");
    EXPECT_EQ(alert->preferredStyle(), ui::AlertControllerStyle::Alert);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "Accept");
    choose(0);
    EXPECT_THAT(calls, ElementsAre("completion after flag"));
    EXPECT_TRUE(flag("isDsgvoAccepted"));

    // Again when already accepted: stores true again and calls back.
    DsgvoManager::showDsgvoAlert(root, [this] { calls.push_back("again"); });
    loop().runUntilIdle();
    choose(0);
    EXPECT_THAT(calls, ElementsAre("completion after flag", "again"));
    EXPECT_TRUE(flag("isDsgvoAccepted"));
}

TEST_F(DsgvoManagerTest, TheVideoAlertFollowsTheLastAnswer) {
    const auto show = [this] {
        DsgvoManager::showYoutubeDsgvoAlert(
            root,
            [this] { calls.push_back(DsgvoManager::isYoutubeDsgvoAccepted() ? "accept:on" : "?"); },
            [this] {
                calls.push_back(DsgvoManager::isYoutubeDsgvoAccepted() ? "?" : "decline:off");
            });
        loop().runUntilIdle();
    };
    show();
    const auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Video privacy");
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0].title, "Accept");
    EXPECT_EQ(alert->actions()[1].title, "Decline");
    choose(0);
    EXPECT_TRUE(flag("isYoutubeDsgvoAccepted"));
    show();
    choose(1);
    EXPECT_FALSE(flag("isYoutubeDsgvoAccepted"));
    // The key must be present: declining stores false instead of leaving the key out.
    EXPECT_TRUE(platform::KeyValueStore::standard().contains("isYoutubeDsgvoAccepted"));
    EXPECT_THAT(calls, ElementsAre("accept:on", "decline:off"));
}

TEST_F(DsgvoManagerTest, WithoutCallbacksTheFlagIsStillStored) {
    DsgvoManager::showYoutubeDsgvoAlert(root);
    loop().runUntilIdle();
    choose(0);
    EXPECT_TRUE(flag("isYoutubeDsgvoAccepted"));
    DsgvoManager::showDsgvoAlert(root);
    loop().runUntilIdle();
    choose(0);
    EXPECT_TRUE(flag("isDsgvoAccepted"));
}

TEST_F(DsgvoManagerTest, AnAlertAskedForFromAnotherThreadIsShownOnTheMainQueue) {
    // Joining ends the asking thread before the loop runs, so the next check proves that the alert
    // was queued and not presented from there.
    std::thread([this] { DsgvoManager::showDsgvoAlert(root); }).join();
    EXPECT_FALSE(shownAlert());
    loop().runUntilIdle();
    EXPECT_TRUE(shownAlert());
}

TEST_F(DsgvoManagerTest, ThePrivacyAlertGoesOverWhatThePresenterShows) {
    // At first launch the onboarding pages are up when the privacy alert is asked for.
    auto onboarding = std::make_shared<ui::ViewController>();
    ASSERT_TRUE(root->present(onboarding, false));
    loop().runUntilIdle();
    DsgvoManager::showDsgvoAlert(root);
    loop().runUntilIdle();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    // The alert hangs on the topmost presented controller, not on the root passed in, and
    // accepting it must leave the onboarding screen up.
    EXPECT_EQ(alert->presentingViewController(), onboarding);
    choose(0);
    EXPECT_EQ(window->topViewController(), onboarding);
    EXPECT_THAT(calls, IsEmpty());
}

} // namespace
} // namespace quarvel::services
