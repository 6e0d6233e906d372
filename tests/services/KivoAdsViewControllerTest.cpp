/*
 * Checks the ad screen's counting, its analytics events, the opening of its link and its looks by
 * presenting it on a root controller and pressing its buttons. SetUp diverts the shared analytics
 * console and URL opener into two lists, which the tests read after a showing or a tap. Both
 * helpers run the main loop until idle, so a test sees the presentation or the closing when it is
 * done.
 */
#include "services/KivoAdsViewController.h"

#include "platform/foundation/Analytics.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/UrlOpener.h"
#include "presentation/Colors.h"
#include "services/ExternalLink.h"
#include "tests/platform/PropertyTestSupport.h"
#include "tests/services/ScreenFixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>

namespace quarvel::services {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Event {
    // The parameters stay JSON, so a count compares as a number and an id as a text.
    std::string name;
    nlohmann::json parameters;
};

class KivoAdsTest : public testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        platform::Analytics::shared().setConsole([this](std::string_view line) {
            constexpr std::string_view prefix = "analytics: ";
            // Lines without the prefix are passed over. What follows it must be JSON with both
            // keys, as at() throws when one is missing.
            if (line.substr(0, prefix.size()) == prefix) {
                const auto json = nlohmann::json::parse(line.substr(prefix.size()));
                events.push_back({json.at("name"), json.at("parameters")});
            }
        });
        platform::UrlOpener::shared().setHandler(
            [this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        // The handlers capture this fixture, while the console and the opener are shared and
        // outlive it. They must be replaced here, or a later event would write into destroyed
        // lists.
        platform::Analytics::shared().setConsole(
            [](std::string_view line) { std::clog << line << '\n'; });
        platform::UrlOpener::shared().setHandler({});
        ScreenFixture::TearDown();
    }

    std::shared_ptr<KivoAdsViewController> show(std::optional<KivoAdData> ad) {
        auto screen = std::make_shared<KivoAdsViewController>();
        // The ad is set before presenting, so it is in place whenever the screen reads it while
        // being shown.
        screen->currentAd = std::move(ad);
        EXPECT_TRUE(root->present(screen, true));
        loop().runUntilIdle();
        return screen;
    }
    void tap(const std::weak_ptr<ui::Button>& button) {
        // Locking keeps the button alive during the tap, even when its own action closes the
        // screen that owns it.
        auto shown = button.lock();
        ASSERT_TRUE(shown);
        shown->sendActions(ui::ControlEvent::TouchUpInside);
        loop().runUntilIdle();
    }

    std::vector<Event> events;
    std::vector<std::string> opened;
};

TEST_F(KivoAdsTest, EveryShowingIsCountedAndReported) {
    const KivoAdData ad{"summerPro", "https://store.example/pro", "20"};
    // Each round makes a new screen, and the reported count still climbs 1, 2, 3, so it is not
    // kept in the screen object.
    for (int showing = 1; showing <= 3; ++showing) {
        auto screen = show(ad);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, "kivoAds_presented");
        EXPECT_EQ(events.back().parameters["countKivoAdsPresented"], showing);
        if (showing < 3) {
            tap(screen->closeButton);
        } else {
            tap(screen->closeButton);
            EXPECT_EQ(events.back().name, "kivoAds_closedAds");
            // The whole object is compared, so an extra key fails the test as well as a missing
            // one.
            EXPECT_EQ(events.back().parameters, (nlohmann::json{{"sendingApp", "com.kivo.quarvel"},
                                                                {"kivoAdId", "summerPro"},
                                                                {"countKivoAdsPresented", 3}}));
        }
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    EXPECT_EQ(KivoAdsViewController::presentedCount(), 3);
    EXPECT_THAT(opened, IsEmpty());
}

TEST_F(KivoAdsTest, TheDiscountButtonOpensTheAdThenCloses) {
    auto screen = show(KivoAdData{"summerPro", "https://store.example/pro", "20"});
    auto discount = screen->discountButton.lock();
    ASSERT_TRUE(discount);
    EXPECT_EQ(discount->title(), "Get 20% off now");
    EXPECT_EQ(discount->layer().style.cornerRadius, 2);
    tap(screen->discountButton);
    EXPECT_THAT(opened, ElementsAre("https://store.example/pro"));
    EXPECT_EQ(events.back().name, "kivoAds_openedAdProduct");
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(KivoAdsTest, LinksThatAreNotHttpsAreNotOpened) {
    // The links fail in different ways: another scheme, no scheme, nothing at all, https without a
    // host, a local file. The event and the closing must still happen for each.
    for (const char* link : {"http://store.example/pro", "javascript:alert(1)", "not a link", "",
                             "https://", "file:///etc/passwd"}) {
        opened.clear();
        auto screen = show(KivoAdData{"summerPro", link, "20"});
        tap(screen->discountButton);
        EXPECT_THAT(opened, IsEmpty()) << link;
        EXPECT_EQ(events.back().name, "kivoAds_openedAdProduct") << link;
        EXPECT_EQ(root->presentedViewController(), nullptr) << link;
    }
    // The scheme is compared without regard to case.
    EXPECT_TRUE(isOpenableConfigLink("HTTPS://store.example/pro"));
}

TEST_F(KivoAdsTest, WithoutAnAdOnlyTheEventAndTheClosingHappen) {
    auto screen = show(std::nullopt);
    EXPECT_FALSE(screen->adImageView.lock()->image());
    EXPECT_EQ(screen->discountButton.lock()->title(), "");
    tap(screen->discountButton);
    EXPECT_THAT(opened, IsEmpty());
    // The showing gives the first event and the tap the second. With no ad there is no id to
    // report, so the text "unknown" stands in for it.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "kivoAds_openedAdProduct");
    EXPECT_EQ(events[1].parameters["kivoAdId"], "unknown");
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(KivoAdsTest, ColoursFollowThePaletteAndThePictureTheLanguage) {
    for (const bool lightText : {false, true}) {
        // The first calculator whose palette has the wanted text flag is enough, so the loop stops
        // there and both flags get one round.
        for (const auto key : allAppKeys()) {
            if (themePalette(key).lightText == lightText) {
                applyThemePalette(key);
                break;
            }
        }
        auto screen = show(KivoAdData{"summerPro", "https://x.example", "15"});
        const auto discount = screen->discountButton.lock();
        EXPECT_EQ(discount->backgroundColor(), lightText ? palette::c1() : palette::c3());
        EXPECT_EQ(discount->titleColor(), lightText ? lightTextColor() : darkTextColor());
        EXPECT_EQ(screen->closeButton.lock()->tintColor(), palette::c4());
        EXPECT_EQ(discount->layer().style.shadowOpacity, 0.7);
        tap(screen->closeButton);
    }

    // The picture is the ad's image in the preferred language, when the app has it.
    platform::ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "images");
    std::ofstream(folder.path() / "images" / "summerPro_de.svg") << "<svg/>";
    // The resource root is shared by the process, so the former one is kept here and set back on
    // the last line.
    const auto resources = platform::Resources::shared().root();
    platform::Resources::shared().setRoot(folder.path());
    platform::Strings::shared().setLanguage("de");
    auto german = show(KivoAdData{"summerPro", "https://x.example", "15"});
    // The name is the ad's image name, an underscore and the language code: summerPro and de give
    // summerPro_de. The folder holds no English picture, so the same ad shows none after the
    // switch to en.
    EXPECT_EQ(german->adImageView.lock()->image(), ui::ImageName::resource("summerPro_de"));
    tap(german->closeButton);
    platform::Strings::shared().setLanguage("en");
    auto english = show(KivoAdData{"summerPro", "https://x.example", "15"});
    EXPECT_FALSE(english->adImageView.lock()->image());
    tap(english->closeButton);
    platform::Resources::shared().setRoot(resources);
}

TEST_F(KivoAdsTest, DarkModeLeavesTheButtonsWithoutShadow) {
    // The mode is set before the screen is made, so the screen is dark from the start.
    setDark(true);
    auto screen = show(KivoAdData{"summerPro", "https://x.example", "15"});
    EXPECT_EQ(screen->discountButton.lock()->layer().style.shadowOpacity, 0);
    EXPECT_EQ(screen->closeButton.lock()->layer().style.shadowOpacity, 0);
}

} // namespace
} // namespace quarvel::services
