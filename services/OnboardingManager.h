#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/OnboardingPager.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::ui {
class ViewController;
}

namespace quarvel::services {

// The application's display name in the current language, looked up once.
const std::string& localizedAppName();

// One page of an onboarding series; an empty image or video name means none.
struct OnboardingPageRecord {
    std::string title;
    std::string imageName;
    std::string videoName;
    std::string text;
};

// Turns the page tables into the onboarding pager's items and appearance, in the colours of the
// current palette, and records that onboarding was finished. Main thread only.
class OnboardingManager {
public:
    static constexpr std::string_view isOnboardingFinishedKey = "isOnboardingFinished";
    // The text marker that stands for the quoted app name.
    static constexpr std::string_view appNameMarker = "§appname";

    // The introduction (three pages) and the guide to the tutorial videos (five pages), with
    // the texts of the language current at their first use.
    static const std::vector<OnboardingPageRecord>& onboardingPages();
    static const std::vector<OnboardingPageRecord>& videoOnboardingPages();

    std::vector<ui::OnboardingPage>
    makePageItems(const std::vector<OnboardingPageRecord>& records) const;
    ui::OnboardingAppearance makeAppearance() const;
    static void styleAdvanceButton(ui::Button& button, const ui::Color& tint);

    // Stores that onboarding was finished, then calls the completion.
    void finishOnboarding(std::function<void()> completion = {}) const;
    void markOnboardingFinished() const;
    static bool isOnboardingFinished();

    // The pager of `records` with this manager's items and appearance, in a screen presented
    // as a form sheet over `presenter`. Finishing the last page stores that onboarding was
    // finished, closes the screen and then calls `completion`. Returns the screen, or null when
    // the presentation was refused.
    std::shared_ptr<ui::ViewController>
    presentPager(ui::ViewController& presenter, const std::vector<OnboardingPageRecord>& records,
                 std::function<void()> completion, bool animated) const;
};

} // namespace quarvel::services
