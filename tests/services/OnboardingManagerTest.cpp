/*
 * Checks how page descriptions become pager items, which colours and fonts the pager gets, and how
 * the end of onboarding is recorded. Most of it calls the manager's building methods and compares
 * what they return; the video guide is also presented and pressed through to its end. The palette,
 * the dark mode and the key-value store are shared state, which the tests set before they ask for
 * an appearance or a flag.
 */
#include "services/OnboardingManager.h"

#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"
#include "tests/services/ScreenFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quarvel::services {
namespace {

using ::testing::ElementsAre;

class OnboardingManagerTest : public testing::ScreenFixture {
protected:
    OnboardingManager manager;
};

std::vector<std::string> texts(const std::vector<ui::OnboardingPage>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) {
        result.push_back(item.text);
    }
    return result;
}

TEST_F(OnboardingManagerTest, PageTextsQuoteTheAppName) {
    ASSERT_EQ(localizedAppName(), "Quarvel");
    // Every marker is replaced by the name in straight quotes, also when a text holds two. A §
    // without the rest of the marker stays as it is.
    const auto items = manager.makePageItems({{"", "", "", "§appname"},
                                              {"", "", "", "§appname and §appname"},
                                              {"", "", "", "no marker, only § alone"},
                                              {"", "", "", ""}});
    EXPECT_THAT(texts(items), ElementsAre("\"Quarvel\"", "\"Quarvel\" and \"Quarvel\"",
                                          "no marker, only § alone", ""));
    // An empty list has no last page to treat differently and must simply give no items.
    EXPECT_TRUE(manager.makePageItems({}).empty());
}

TEST_F(OnboardingManagerTest, TheLastPageStartsAndTheOthersLeadOn) {
    const auto& pages = OnboardingManager::onboardingPages();
    const auto items = manager.makePageItems(pages);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].advanceButtonTitle, "Next");
    EXPECT_EQ(items[1].advanceButtonTitle, "Next");
    EXPECT_EQ(items[2].advanceButtonTitle, "Let's start");
    // These titles are one space, while the video pages below have empty ones, so trimming titles
    // would break this check.
    EXPECT_EQ(items[0].title, " ");
    EXPECT_EQ(items[0].imageName, "main_onboarding_1");
    // The name a page does not use comes out as nullopt, not as an empty text, so a reader can
    // test for its presence alone.
    EXPECT_EQ(items[0].videoName, std::nullopt);
    EXPECT_EQ(items[1].imageName, std::nullopt);
    EXPECT_EQ(items[1].videoName, "videoTutorialOnboarding.mov");
    EXPECT_EQ(items[2].imageName, "main_onboarding_4");
    EXPECT_EQ(items[0].text.find("§"), std::string::npos);
    EXPECT_NE(items[0].text.find("\"Quarvel\""), std::string::npos);
    for (const auto& item : items) {
        EXPECT_FALSE(item.actionButtonTitle);
        EXPECT_FALSE(item.action);
    }

    // In a list of one, the first page is also the last: the same page that said "Next" above now
    // starts the app. The title follows from the position in the list, not from the page.
    const auto one = manager.makePageItems({pages.front()});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].advanceButtonTitle, "Let's start");

    const auto video = manager.makePageItems(OnboardingManager::videoOnboardingPages());
    ASSERT_EQ(video.size(), 5u);
    for (std::size_t i = 0; i < video.size(); ++i) {
        EXPECT_EQ(video[i].title, "");
        // Picture names count from 1 while the index counts from 0, so index 0 has
        // onboarding_youtube_1 and the last, index 4, has onboarding_youtube_5.
        EXPECT_EQ(video[i].imageName, "onboarding_youtube_" + std::to_string(i + 1));
        EXPECT_FALSE(video[i].videoName);
        EXPECT_EQ(video[i].advanceButtonTitle, i == 4 ? "Let's start" : "Next");
    }
}

TEST_F(OnboardingManagerTest, EveryPagePictureIsShipped) {
    for (const auto* pages :
         {&OnboardingManager::onboardingPages(), &OnboardingManager::videoOnboardingPages()}) {
        for (const auto& page : *pages) {
            // The movie ships as a looping picture of the same base name.
            const auto name = page.imageName.empty()
                                  ? page.videoName.substr(0, page.videoName.rfind('.'))
                                  : page.imageName;
            // A movie's name is cut at its last dot, so videoTutorialOnboarding.mov is looked up
            // as videoTutorialOnboarding.
            EXPECT_TRUE(platform::Resources::shared().image(name)) << name;
        }
    }
}

TEST_F(OnboardingManagerTest, AppearanceFollowsTheModeWhateverThePalette) {
    applyThemePalette(AppKey::LE);
    // One pairing of mode and text flag. The expected shadow follows the mode alone: both light
    // cases have one, whatever their text flag.
    struct Case {
        const char* name;
        bool dark;
        bool lightText;
        bool shadow;
    };
    const Case cases[] = {
        {"light, dark text", false, false, true},
        {"light, light text", false, true, true},
        {"dark", true, false, false},
    };
    for (const auto& test : cases) {
        setDark(test.dark);
        // Find a calculator whose palette has the wanted text flag.
        for (const auto key : allAppKeys()) {
            if (themePalette(key).lightText == test.lightText) {
                applyThemePalette(key);
                break;
            }
        }
        // Stops the test when no calculator has the wanted flag, since the loop above would then
        // have left the former palette in place.
        ASSERT_EQ(palette::lightText(), test.lightText) << test.name;
        const auto appearance = manager.makeAppearance();
        // The platform's blue, as at first start, whatever calculator was chosen.
        EXPECT_EQ(appearance.tintColor, test.dark ? ui::Color::rgba(10 / 255.0, 132 / 255.0, 1)
                                                  : ui::Color::rgba(0, 122 / 255.0, 1))
            << test.name;
        EXPECT_EQ(appearance.titleColor, primaryTextColor()) << test.name;
        EXPECT_EQ(appearance.textColor, primaryTextColor()) << test.name;
        EXPECT_EQ(appearance.backgroundColor, primaryBackgroundColor()) << test.name;
        EXPECT_EQ(appearance.imageContentMode, ui::ContentMode::Center) << test.name;
        EXPECT_EQ(appearance.titleFont, ui::Font::preferredFont(ui::TextStyle::Title1));
        EXPECT_EQ(appearance.textFont, ui::Font::preferredFont(ui::TextStyle::Body));
        // The page items have no action button, so there is no styler for one. The advance styler
        // must exist, because it is called just below.
        EXPECT_FALSE(appearance.styleActionButton);
        ASSERT_TRUE(appearance.styleAdvanceButton);

        ui::Button button;
        appearance.styleAdvanceButton(button);
        // The tint, made readable on the page where it is not.
        const auto page = primaryBackgroundColor().resolved(test.dark ? ui::InterfaceStyle::Dark
                                                                      : ui::InterfaceStyle::Light);
        // The background depends on the mode and has to be resolved to one fixed colour before a
        // contrast can be worked out against it.
        EXPECT_EQ(button.titleColor(), ColorManager::readableColor(*appearance.tintColor, page))
            << test.name;
        // Measures the result itself, so a change to readableColor that lost contrast is caught
        // here, although the check above would still agree with it.
        EXPECT_GE(ColorManager::contrastRatio(*button.titleColor(), page), 4.5) << test.name;
        EXPECT_EQ(button.titleFont(), ui::Font::systemFont(20, ui::FontWeight::Semibold));
        const auto& style = button.layer().style;
        if (test.shadow) {
            EXPECT_EQ(style.shadowOpacity, 0.7) << test.name;
            EXPECT_EQ(style.shadowRadius, 1) << test.name;
            EXPECT_EQ(style.shadowOffset, (ui::Size{0, 1})) << test.name;
            EXPECT_EQ(style.shadowColor, shadowGrayColor()) << test.name;
            EXPECT_FALSE(style.masksToBounds) << test.name;
        } else {
            // Comparing with a default style catches any single shadow value left set in dark
            // mode.
            EXPECT_EQ(style, ui::LayerStyle{}) << test.name;
        }
    }
}

// At first launch no calculator is chosen and the palette holds greys only: the button is still
// coloured (a grey one reads as one that cannot be pressed) and reads on the page.
TEST_F(OnboardingManagerTest, TheButtonIsColouredAndReadsBeforeAnyCalculator) {
    for (const bool dark : {false, true}) {
        // Resetting in each round gives the state before any calculator, whatever palette an
        // earlier test applied.
        palette::reset();
        setDark(dark);
        ui::Button button;
        manager.makeAppearance().styleAdvanceButton(button);
        const auto page = primaryBackgroundColor().resolved(dark ? ui::InterfaceStyle::Dark
                                                                 : ui::InterfaceStyle::Light);
        const auto title = *button.titleColor();
        EXPECT_GE(ColorManager::contrastRatio(title, page), 4.5) << dark;
        const double brightest = std::max({title.red, title.green, title.blue});
        const double darkest = std::min({title.red, title.green, title.blue});
        // The spread of the channels over the largest one: a blue of 0, 122/255, 1 gives (1 - 0) /
        // 1 = 1, while a grey, with three equal channels, gives 0.
        EXPECT_GE((brightest - darkest) / brightest, 0.5) << dark; // its saturation
    }
}

TEST_F(OnboardingManagerTest, FinishingStoresTheFlagThenCallsBack) {
    EXPECT_FALSE(OnboardingManager::isOnboardingFinished());
    bool calledAfterFlag = false;
    manager.finishOnboarding([&] { calledAfterFlag = OnboardingManager::isOnboardingFinished(); });
    // No loop runs in between, so the completion must be called before finishOnboarding returns.
    EXPECT_TRUE(calledAfterFlag);
    manager.finishOnboarding(); // no completion
    // A new store drops the flag set above, so the last check can only pass through what
    // markOnboardingFinished writes.
    platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
    manager.markOnboardingFinished();
    EXPECT_TRUE(flag("isOnboardingFinished"));
}

TEST_F(OnboardingManagerTest, CompletingTheVideoGuideClosesItAndSetsTheFlag) {
    bool completed = false;
    auto screen = manager.presentPager(
        *root, OnboardingManager::videoOnboardingPages(),
        [&] { completed = OnboardingManager::isOnboardingFinished(); }, true);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
    loop().runUntilIdle();
    auto pager = std::dynamic_pointer_cast<ui::OnboardingPager>(screen->view());
    ASSERT_TRUE(pager);
    ASSERT_EQ(pager->pages().size(), 5u);
    // Five pages need five presses: four lead on and the fifth finishes and closes the screen. The
    // loop runs after each press, so a page change is done before the next one.
    for (int page = 0; page < 5; ++page) {
        pager->advanceButton()->sendActions(ui::ControlEvent::TouchUpInside);
        loop().runUntilIdle();
    }
    // The variable takes the flag's value inside the callback, so true proves both that it was
    // called and that the flag was stored first.
    EXPECT_TRUE(completed);
    EXPECT_TRUE(flag("isOnboardingFinished"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
} // namespace quarvel::services
