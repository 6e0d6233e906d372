/*
 * Checks how a row of videos is locked, unlocked and loaded depending on the stored consent. Taps
 * on the row's buttons reach a hook that stores the test's answer and calls the matching callback
 * at once, so the effects can be checked right after the tap. Loading a video and uncovering it
 * are separate stages: the cover goes when the window reports the player as ready.
 */
#include "PresentationTestSupport.h"
#include "platform/foundation/KeyValueStore.h"
#include "platform/ui/Window.h"
#include "presentation/ShellServices.h"
#include "presentation/VideoCollectionTableViewCell.h"
#include "presentation/VideoCollectionViewCell.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

const std::string kLink = "https://www.youtube.com/watch?v=abcdefghijk&t=90s";

// A video row in a key window; the consent alert is answered at once with `answer`.
class VideoRowTest : public testsupport::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // A fresh store for each test, so consent given in one cannot unlock the row in the next.
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        window = std::make_shared<ui::Window>();
        window->setRootViewController(std::make_shared<ui::ViewController>());
        window->makeKeyAndVisible();
        ShellHooks hooks;
        hooks.showYoutubeConsentAlert = [this](ui::ViewController&, std::function<void()> onAccept,
                                               std::function<void()> onDecline) {
            ++alerts;
            (void)platform::KeyValueStore::standard().set(kVideoConsentKey, answer);
            const auto& action = answer ? onAccept : onDecline;
            // A caller may pass no callback for one of the answers, and calling an empty function
            // would throw.
            if (action) {
                action();
            }
        };
        hooks.showVideoGuide = [this](ui::ViewController&) { ++guides; };
        installShellHooks(std::move(hooks));
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are removed before its members go.
        installShellHooks({});
        window.reset();
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        PresentationFixture::TearDown();
    }

    // The first link is usable and the second is not, so item 0 can load a video and item 1
    // cannot. Consent that should already count has to be stored before this call.
    std::shared_ptr<VideoCollectionTableViewCell> makeRow() {
        auto row = VideoCollectionTableViewCell::make();
        row->setVideoUrlStringArray({kLink, "https://example.org/watch?v=abcdefghijk"});
        row->videoCollectionView()->reloadData();
        return row;
    }
    std::shared_ptr<VideoCollectionViewCell> item(const VideoCollectionTableViewCell& row, int i) {
        return std::dynamic_pointer_cast<VideoCollectionViewCell>(
            row.videoCollectionView()->cellForItem({0, i}));
    }

    std::shared_ptr<ui::Window> window;
    // Read at each alert, so a test can change it between two taps.
    bool answer = true;
    int alerts = 0;
    int guides = 0;
};

TEST_F(VideoRowTest, WithoutConsentTheRowIsCoveredAndNothingLoads) {
    const auto row = makeRow();
    EXPECT_FALSE(row->lockingView()->isHidden());
    EXPECT_EQ(row->privacyButton()->image()->name, VideoCollectionTableViewCell::lockedSymbol);
    ASSERT_EQ(row->videoCollectionView()->numberOfItems(0), 2);
    // The items exist under the lock, but no video id reaches the player before consent.
    EXPECT_EQ(item(*row, 0)->videoView()->videoId(), std::nullopt);
    EXPECT_FALSE(item(*row, 0)->coveringView()->isHidden());
}

TEST_F(VideoRowTest, AcceptingFromTheCoverUnlocksLoadsAndShowsTheGuide) {
    const auto row = makeRow();
    row->unlockButton()->tap();
    EXPECT_EQ(alerts, 1);
    EXPECT_TRUE(row->lockingView()->isHidden());
    EXPECT_EQ(row->privacyButton()->image()->name, VideoCollectionTableViewCell::unlockedSymbol);
    EXPECT_EQ(guides, 1);

    const auto video = item(*row, 0);
    EXPECT_EQ(video->videoView()->videoId(), "abcdefghijk");
    EXPECT_EQ(video->videoView()->playerVariables().at("start"), ui::PlayerVariable{"90"});
    // The video is loaded but not yet ready, so its cover stays for now.
    EXPECT_FALSE(video->coveringView()->isHidden());
    // The display reports the loaded player through the window.
    window->rootViewController()->view()->addSubview(row);
    EXPECT_TRUE(window->playerReady(video->videoView()->id()));
    EXPECT_TRUE(video->coveringView()->isHidden());
    EXPECT_FALSE(window->playerReady(item(*row, 1)->videoView()->id())); // nothing loaded there

    const auto unusable = item(*row, 1);
    EXPECT_TRUE(unusable->videoView()->isHidden());
    EXPECT_FALSE(unusable->coveringView()->isHidden());
}

TEST_F(VideoRowTest, EarlierConsentOpensTheRowAndDecliningLocksItAgain) {
    (void)platform::KeyValueStore::standard().set(kVideoConsentKey, true);
    // The consent is already stored when the row is built, so it opens without an alert.
    const auto row = makeRow();
    EXPECT_TRUE(row->lockingView()->isHidden());
    EXPECT_EQ(row->privacyButton()->image()->name, VideoCollectionTableViewCell::unlockedSymbol);
    EXPECT_EQ(item(*row, 0)->videoView()->videoId(), "abcdefghijk");

    answer = false;
    row->privacyButton()->tap();
    EXPECT_FALSE(row->lockingView()->isHidden());
    EXPECT_EQ(row->privacyButton()->image()->name, VideoCollectionTableViewCell::lockedSymbol);
    // Neither an earlier consent nor a refusal brings up the guide; in these tests it follows an
    // acceptance.
    EXPECT_EQ(guides, 0);

    // Declining from the cover stores the refusal and changes nothing on screen.
    row->unlockButton()->tap();
    EXPECT_FALSE(row->lockingView()->isHidden());
}

} // namespace
} // namespace quarvel
