/*
 * Builds the onboarding pagers: static page tables become pager items, the current colours become
 * an appearance, and both go into a pager inside a modal screen. When the pager finishes, its
 * handler stores the finished flag, dismisses the screen and lets the caller's completion follow.
 * The screen owns its pager, while the handler refers back to the screen only weakly. The manager
 * keeps no state, so the screen simply makes a new one to restyle its button.
 */
#include "services/OnboardingManager.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "services/ConsentFlags.h"
#include "services/LightModeShadow.h"

#include <utility>

namespace quarvel::services {

namespace {

std::string text(std::string_view key) {
    return platform::Strings::shared().localized(key);
}

std::string withAppName(std::string page) {
    const std::string quoted = "\"" + localizedAppName() + "\"";
    const std::string_view marker = OnboardingManager::appNameMarker;
    // The search resumes behind the inserted name, so the loop ends even if the name contained the
    // marker. With the name Quarvel, a text "Use §appname" becomes: Use "Quarvel".
    for (auto at = page.find(marker); at != std::string::npos;
         at = page.find(marker, at + quoted.size())) {
        page.replace(at, marker.size(), quoted);
    }
    return page;
}

// The second introduction page, for example, ends up with no image name and with a video name.
std::optional<std::string> nameOrNone(const std::string& name) {
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

// The screen that shows one onboarding pager. Its button is styled again when the appearance
// changes: its title must stay readable on the page's new background.
class OnboardingViewController : public ui::ViewController {
public:
    explicit OnboardingViewController(std::shared_ptr<ui::OnboardingPager> pager)
        : pager_(std::move(pager)) {}

    void loadView() override { setView(pager_); }
    void traitCollectionDidChange(const ui::TraitCollection& previous) override {
        ui::ViewController::traitCollectionDidChange(previous);
        if (const auto& button = pager_->advanceButton()) {
            // A new appearance is needed here: the style function keeps the tint that was chosen
            // when it was made, so the old one would apply the previous mode's blue.
            OnboardingManager().makeAppearance().styleAdvanceButton(*button);
        }
    }

private:
    std::shared_ptr<ui::OnboardingPager> pager_;
};

} // namespace

const std::string& localizedAppName() {
    static const std::string name = text("Quarvel");
    return name;
}

const std::vector<OnboardingPageRecord>& OnboardingManager::onboardingPages() {
    // The app-name marker stays in these cached texts; makePageItems replaces it in its own copy.
    static const std::vector<OnboardingPageRecord> pages{
        {" ", "main_onboarding_1", "", text("onboarding1")},
        {" ", "", "videoTutorialOnboarding.mov", text("onboarding2")},
        {" ", "main_onboarding_4", "", text("onboarding4")},
    };
    return pages;
}

const std::vector<OnboardingPageRecord>& OnboardingManager::videoOnboardingPages() {
    static const std::vector<OnboardingPageRecord> pages{
        {"", "onboarding_youtube_1", "", text("onboardingYoutube1")},
        {"", "onboarding_youtube_2", "", text("onboardingYoutube2")},
        {"", "onboarding_youtube_3", "", text("onboardingYoutube3")},
        {"", "onboarding_youtube_4", "", text("onboardingYoutube4")},
        {"", "onboarding_youtube_5", "", text("onboardingYoutube5")},
    };
    return pages;
}

std::vector<ui::OnboardingPage>
OnboardingManager::makePageItems(const std::vector<OnboardingPageRecord>& records) const {
    std::vector<ui::OnboardingPage> items;
    items.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        ui::OnboardingPage item;
        item.title = record.title;
        item.imageName = nameOrNone(record.imageName);
        item.videoName = nameOrNone(record.videoName);
        item.text = withAppName(record.text);
        // With three records, i = 0 and 1 give "next" and i = 2 gives "letsStart"; a single page
        // gets "letsStart" at once.
        item.advanceButtonTitle = text(i + 1 == records.size() ? "letsStart" : "next");
        items.push_back(std::move(item));
    }
    return items;
}

ui::OnboardingAppearance OnboardingManager::makeAppearance() const {
    // The platform's blue, whatever calculator was chosen last: the introduction is the app's,
    // not a calculator's, and looks the same at first start (no calculator chosen, a palette of
    // greys only, in which a button reads as one that cannot be pressed) and from the menu.
    const ui::Color tint = isDarkInterface() ? ui::Color::rgba(10 / 255.0, 132 / 255.0, 1)
                                             : ui::Color::rgba(0, 122 / 255.0, 1);
    ui::OnboardingAppearance appearance;
    appearance.tintColor = tint;
    appearance.titleColor = primaryTextColor();
    appearance.textColor = primaryTextColor();
    appearance.backgroundColor = primaryBackgroundColor();
    appearance.imageContentMode = ui::ContentMode::Center;
    appearance.titleFont = ui::Font::preferredFont(ui::TextStyle::Title1);
    appearance.textFont = ui::Font::preferredFont(ui::TextStyle::Body);
    // The tint is captured by value because the function is called after this method has returned.
    appearance.styleAdvanceButton = [tint](ui::Button& button) {
        styleAdvanceButton(button, tint);
    };
    return appearance;
}

void OnboardingManager::styleAdvanceButton(ui::Button& button, const ui::Color& tint) {
    // The tint itself where it reads on the page.
    const auto page = primaryBackgroundColor().resolved(ui::Screen::main().userInterfaceStyle());
    // The page colour was first resolved for the main screen's current style, so that the tint is
    // compared with one concrete background.
    button.setTitleColor(ColorManager::readableColor(tint, page));
    button.setTitleFont(ui::Font::systemFont(20, ui::FontWeight::Semibold));
    applyLightModeShadow(button);
}

void OnboardingManager::finishOnboarding(std::function<void()> completion) const {
    // The flag is written before the completion runs, so a completion that asks for it comes after
    // the write.
    markOnboardingFinished();
    if (completion) {
        completion();
    }
}

void OnboardingManager::markOnboardingFinished() const {
    writeFlag(isOnboardingFinishedKey, true);
}

bool OnboardingManager::isOnboardingFinished() {
    return readFlag(isOnboardingFinishedKey);
}

std::shared_ptr<ui::ViewController>
OnboardingManager::presentPager(ui::ViewController& presenter,
                                const std::vector<OnboardingPageRecord>& records,
                                std::function<void()> completion, bool animated) const {
    // The pager needs its finish handler before the screen exists, so the handler shares this
    // empty slot, which is filled below. The slot is weak because a strong pointer would let
    // screen, pager and handler keep each other alive.
    auto screen = std::make_shared<std::weak_ptr<ui::ViewController>>();
    auto finish = [screen, completion = std::move(completion), animated] {
        // Completing any of the pagers counts as having finished onboarding.
        writeFlag(isOnboardingFinishedKey, true);
        // If the screen is already gone, there is nothing to dismiss and the completion is called
        // directly. If the dismissal is accepted, the completion was handed to it and must not be
        // called here a second time.
        auto shown = screen->lock();
        // A dismissal refused mid-transition must not lose the caller's step.
        if ((!shown || !shown->dismiss(animated, completion)) && completion) {
            completion();
        }
    };
    auto controller = std::make_shared<OnboardingViewController>(
        ui::OnboardingPager::make(makePageItems(records), makeAppearance(), std::move(finish)));
    *screen = controller;
    controller->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    if (!presenter.present(controller, animated)) {
        // A refused presentation neither stores the flag nor calls the completion; the null result
        // is the caller's only sign.
        return nullptr;
    }
    return controller;
}

} // namespace quarvel::services
