#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::ui {

struct OnboardingPage {
    std::string title;
    std::optional<std::string> imageName;
    std::optional<std::string> videoName;
    std::string text;
    std::string advanceButtonTitle;
    std::optional<std::string> actionButtonTitle;
    std::function<void()> action;
};

struct OnboardingAppearance {
    std::optional<Color> tintColor;
    std::optional<Color> titleColor;
    std::optional<Color> textColor;
    std::optional<Color> backgroundColor;
    ContentMode imageContentMode = ContentMode::ScaleAspectFit;
    Font titleFont = Font::preferredFont(TextStyle::Title1);
    Font textFont = Font::preferredFont(TextStyle::Body);
    std::function<void(Button&)> styleAdvanceButton;
    std::function<void(Button&)> styleActionButton;
};

// A series of pages, each with a picture or a video, a text and a button to the next page.
// The advance button of the last page completes the pager (once).
class OnboardingPager : public View {
public:
    static std::shared_ptr<OnboardingPager> make(std::vector<OnboardingPage> pages,
                                                 OnboardingAppearance appearance,
                                                 std::function<void()> completion);

    const std::vector<OnboardingPage>& pages() const { return pages_; }
    const OnboardingAppearance& appearance() const { return appearance_; }
    // 0 for an empty pager.
    std::size_t currentPage() const { return currentPage_; }
    bool isFinished() const { return finished_; }
    const std::shared_ptr<Button>& advanceButton() const { return advanceButton_; }
    const std::shared_ptr<Button>& actionButton() const { return actionButton_; }

    // What the advance button does: the next page, or the completion after the last page.
    void advance();

    void serializeProperties(PropertyWriter& writer) const override;

private:
    struct Token {};

public:
    OnboardingPager(Token, std::vector<OnboardingPage> pages, OnboardingAppearance appearance,
                    std::function<void()> completion);

private:
    void showPage();

    std::vector<OnboardingPage> pages_;
    OnboardingAppearance appearance_;
    std::function<void()> completion_;
    std::size_t currentPage_ = 0;
    bool finished_ = false;
    std::shared_ptr<Button> advanceButton_;
    std::shared_ptr<Button> actionButton_;
};

} // namespace quarvel::ui
