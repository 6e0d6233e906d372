/*
 * Decides when to ask the user for a star rating, shows the prompt and acts on the answer. A
 * countdown in the key-value store drops by one on each showRatingIfNeeded call, and the prompt
 * appears once it reaches zero, unless a rating is already done or the prompt was shown in this
 * session. Both buttons dismiss the prompt first and continue in the completion. Cancelling
 * restarts the countdown, a low rating ends the matter with thanks, and a high one leads to the
 * store page.
 */
#include "shell/RatingViewController.h"

#include "core/LocalizedString.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"
#include "presentation/Connectivity.h"
#include "presentation/ScreenUtilities.h"

#include <iostream>

namespace quarvel::shell {

namespace {

platform::KeyValueStore& store() {
    return platform::KeyValueStore::standard();
}

// A flag that is absent or unreadable counts as not done.
bool isRatingDone() {
    return store().boolean(RatingViewController::doneKey).valueOr(false);
}

} // namespace

// The one instance carries the session flag between calls. It is held by a shared_ptr because the
// weak references taken below depend on that.
std::shared_ptr<RatingViewController> RatingViewController::shared() {
    static const auto instance = std::make_shared<RatingViewController>();
    return instance;
}

RatingViewController::RatingViewController() = default;

// The stored value wins over the member. When none can be read, the member's current value is
// written to the store, so later calls find a number there; only an unusable entry is logged, as a
// missing one is normal on first use.
std::int64_t RatingViewController::counterForRating() {
    const auto stored = store().integer(counterKey);
    if (stored) {
        counterForRating_ = *stored;
    } else {
        if (stored.error() != platform::ReadError::Missing) {
            std::clog << "quarvel: rating: the stored countdown is unusable; it is reset\n";
        }
        (void)store().set(counterKey, platform::PropertyValue(counterForRating_));
    }
    return counterForRating_;
}

void RatingViewController::showRatingIfNeeded(ui::ViewController& screen) {
    if (isRatingDone() || isShownInSession_) {
        return;
    }
    const auto counter = counterForRating();
    // A counter far below zero (a damaged store) must not wrap around.
    counterForRating_ = counter > INT64_MIN ? counter - 1 : counter;
    (void)store().set(counterKey, platform::PropertyValue(counterForRating_));
    // Reads the count back from the store. Starting from a stored 3, the first two calls save 2
    // and 1 and return here; the third saves 0 and goes on to the prompt. Left unanswered, the
    // count stays at or below zero, so the prompt is due again in the next session.
    if (counterForRating() > 0) {
        return;
    }
    // Remembered weakly as the preferred place for later alerts; onScreenPresenter copes with its
    // absence.
    viewController_ = screen.weak_from_this();
    std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
    std::weak_ptr<ui::ViewController> weakPrompt = weak_from_this();
    platform::RunLoop::main().async([weakScreen, weakPrompt] {
        auto presenter = weakScreen.lock();
        auto prompt = weakPrompt.lock();
        // The session flag is set only when the view loads, so two calls in quick succession can
        // both get this far; the second finds the prompt already presented and stops.
        if (!presenter || !prompt || prompt->presentingViewController()) {
            return;
        }
        prompt->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
        prompt->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
        presenter->present(prompt, true);
    });
}

void RatingViewController::loadView() {
    auto root = std::make_shared<ui::View>();
    ratingBackgroundView_ = std::make_shared<ui::View>();
    ratingBackgroundView_->setBackgroundColor(ui::Color::black().withAlpha(0.4));
    ratingView_ = std::make_shared<ui::View>();
    ratingView_->setAccessibilityIdentifier("ratingView");
    ratingView_->setBackgroundColor(ui::Color::systemColor(ui::SystemColor::SystemBackground));
    ratingLabel_ = std::make_shared<ui::Label>();
    ratingLabel_->setTextAlignment(ui::TextAlignment::Center);
    ratingLabel_->setFont(ui::Font::named("Avenir-Heavy", 20));
    starRatingView_ = std::make_shared<ui::StarRatingView>();
    starRatingView_->setAccessibilityIdentifier("ratingStars");
    // The tags are set here because setupView passes the whole view tree to ColorManager right
    // after loading.
    starRatingView_->setTag(ColorManager::kTagBase);
    // No star is filled before the user gives a rating; the empty ones must still be seen
    // (the system grey stands 3:1 on the card in either appearance).
    starRatingView_->setRating(0);
    starRatingView_->settings().emptyBorderColor = inactiveTitleColor();
    cancelRatingButton_ = std::make_shared<ui::Button>();
    cancelRatingButton_->setAccessibilityIdentifier("ratingCancel");
    cancelRatingButton_->setTag(ColorManager::kTagLightShade);
    sendRatingButton_ = std::make_shared<ui::Button>();
    sendRatingButton_->setAccessibilityIdentifier("ratingSend");
    sendRatingButton_->setTag(ColorManager::kTagDarkShade);
    // The closures take a plain this: the controller owns the buttons, and a shared pointer in
    // them would keep the controller alive through its own view.
    cancelRatingButton_->addAction(ui::ControlEvent::TouchUpInside,
                                   [this](ui::Control&) { tappedCancelRatingButton(); });
    sendRatingButton_->addAction(ui::ControlEvent::TouchUpInside,
                                 [this](ui::Control&) { tappedSendRatingButton(); });
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             ratingLabel_, starRatingView_, cancelRatingButton_, sendRatingButton_}) {
        ratingView_->addSubview(part);
    }
    // The dimming view goes in first, so that it lies behind the card.
    root->addSubview(ratingBackgroundView_);
    root->addSubview(ratingView_);
    setView(root);
}

void RatingViewController::viewDidLoad() {
    setupView();
}

void RatingViewController::setupView() {
    ColorManager::restyleSubviews(*view());
    ratingView_->layer().style.cornerRadius = 2;
    ratingView_->setClipsToBounds(true);
    sendRatingButton_->layer().style.cornerRadius = 2;
    cancelRatingButton_->layer().style.cornerRadius = 2;
    ratingLabel_->setText(LocalizedString::rate());
    cancelRatingButton_->setTitle(LocalizedString::cancel());
    sendRatingButton_->setTitle(LocalizedString::send());
    // Set when the prompt's view is really built, not when it is requested, so a presentation that
    // fell through does not use up the session's one showing.
    isShownInSession_ = true;
}

void RatingViewController::viewDidLayoutSubviews() {
    ColorManager::styleStarRatingView(*starRatingView_);
    const auto bounds = view()->bounds();
    ratingBackgroundView_->setFrame(bounds);
    // The card is at most 300 points wide and keeps 20 on each side of a narrow screen. On 390 by
    // 844 it is 300 wide at left 45, top 332; on a 320 point width it is 280 wide at left 20. A
    // low screen holds the top at 20.
    const double width = std::min(300.0, bounds.width() - 40);
    const double left = (bounds.width() - width) / 2;
    const double top = std::max(20.0, (bounds.height() - 180) / 2);
    ratingView_->setFrame(ui::Rect::make(left, top, width, 180));
    ratingLabel_->setFrame(ui::Rect::make(10, 15, width - 20, 30));
    starRatingView_->setFrame(ui::Rect::make((width - 175) / 2, 60, 175, 35));
    // The two buttons share the row with a gap of 10 between them: on a 300 point card they span
    // 10 to 145 and 155 to 290.
    cancelRatingButton_->setFrame(ui::Rect::make(10, 125, width / 2 - 15, 40));
    sendRatingButton_->setFrame(ui::Rect::make(width / 2 + 5, 125, width / 2 - 15, 40));
}

void RatingViewController::tappedSendRatingButton() {
    platform::Analytics::shared().logEvent(
        "tapped_rated_app", {{"app", platform::PropertyValue("py")},
                             {"rating", platform::PropertyValue(starRatingView_->rating())}});
    // The rest waits for the dismissal, so that an alert is not presented while the prompt is
    // still going away.
    dismiss(true, [weak = weakSelf()] {
        if (auto prompt = weak.lock()) {
            prompt->finishRating();
        }
    });
}

void RatingViewController::tappedCancelRatingButton() {
    platform::Analytics::shared().logEvent("tapped_rated_app_cancel");
    dismiss(true, [weak = weakSelf()] {
        if (auto prompt = weak.lock()) {
            prompt->restartCountdown();
        }
    });
}

void RatingViewController::restartCountdown() {
    counterForRating_ = initialCounter;
    (void)store().set(counterKey, platform::PropertyValue(counterForRating_));
}

// Called after the dismissal; the star view is still held by the controller, so its rating can be
// read. A rating equal to the threshold already takes the store path.
void RatingViewController::finishRating() {
    const double rating = starRatingView_ ? starRatingView_->rating() : 0;
    auto presenter = onScreenPresenter();
    if (rating < storeRatingThreshold) {
        (void)store().set(doneKey, platform::PropertyValue(true));
        showThanksAlert();
        return;
    }
    // With no screen to present on, the store page cannot be offered, so the user is asked again
    // after a new countdown.
    if (!presenter) {
        restartCountdown();
        return;
    }
    checkInternetConnection(
        *presenter,
        [weak = weakSelf()](const platform::HttpResponse&) {
            auto prompt = weak.lock();
            if (!prompt) {
                return;
            }
            // Looked up again, since the screen may have changed while the check was running.
            auto screen = prompt->onScreenPresenter();
            // Done only when the store page really opened; otherwise the prompt comes back.
            if (screen && openStoreRatingPage(*screen)) {
                (void)store().set(doneKey, platform::PropertyValue(true));
                prompt->showThanksAlert();
            } else {
                prompt->restartCountdown();
            }
        },
        [weak = weakSelf()] {
            if (auto prompt = weak.lock()) {
                prompt->restartCountdown();
            }
        });
}

// Without a presenter the thanks are skipped silently; the done flag has been stored by then, so
// nothing else depends on the alert.
void RatingViewController::showThanksAlert() {
    auto presenter = onScreenPresenter();
    if (!presenter) {
        return;
    }
    showAlert(*presenter, LocalizedString::thanks(), std::string(),
              {ui::AlertAction{LocalizedString::close(), ui::AlertActionStyle::Default, {}}});
}

std::weak_ptr<RatingViewController> RatingViewController::weakSelf() {
    return std::static_pointer_cast<RatingViewController>(shared_from_this());
}

// Prefers the screen that asked for the prompt, but only while it is on screen and in a window;
// otherwise it takes the key window's top controller. The result is null when there is no key
// window, so callers must check it.
std::shared_ptr<ui::ViewController> RatingViewController::onScreenPresenter() const {
    if (auto screen = viewController_.lock(); screen && screen->isOnScreen() && screen->window()) {
        return screen;
    }
    if (auto window = ui::Window::key()) {
        return window->topViewController();
    }
    return nullptr;
}

} // namespace quarvel::shell
