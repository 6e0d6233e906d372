#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>

namespace quarvel::shell {

// The rating prompt: after a number of calculator-screen appearances, counted across launches,
// it asks for stars once per run; a high rating leads to the store page.
class RatingViewController : public ui::ViewController {
public:
    static constexpr const char* counterKey = "counterForRating";
    static constexpr const char* doneKey = "isRatingAlreadyDone";
    static constexpr std::int64_t initialCounter = 5;
    static constexpr double storeRatingThreshold = 4;

    static std::shared_ptr<RatingViewController> shared();

    // A separate prompt (tests); the app uses shared().
    RatingViewController();

    // Called from every calculator screen's viewDidAppear with that screen.
    void showRatingIfNeeded(ui::ViewController& screen);
    // The stored countdown; a missing or unusable value is (re)written from memory.
    std::int64_t counterForRating();

    bool isShownInSession() const { return isShownInSession_; }
    const std::shared_ptr<ui::StarRatingView>& starRatingView() const { return starRatingView_; }
    const std::shared_ptr<ui::Button>& sendRatingButton() const { return sendRatingButton_; }
    const std::shared_ptr<ui::Button>& cancelRatingButton() const { return cancelRatingButton_; }

    void tappedCancelRatingButton();
    void tappedSendRatingButton();
    void finishRating();
    void showThanksAlert();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupView();
    void restartCountdown();
    // The screen that triggered the prompt when it is still on screen, else the window's top.
    std::shared_ptr<ui::ViewController> onScreenPresenter() const;
    std::weak_ptr<RatingViewController> weakSelf();

    std::shared_ptr<ui::View> ratingBackgroundView_;
    std::shared_ptr<ui::View> ratingView_;
    std::shared_ptr<ui::StarRatingView> starRatingView_;
    std::shared_ptr<ui::Label> ratingLabel_;
    std::shared_ptr<ui::Button> cancelRatingButton_;
    std::shared_ptr<ui::Button> sendRatingButton_;
    bool isShownInSession_ = false;
    std::int64_t counterForRating_ = initialCounter;
    std::weak_ptr<ui::ViewController> viewController_;
};

} // namespace quarvel::shell
