/*
 * Puts temporary layers over the key window and walks view trees. A toast is added to the root
 * view at once, then delayed main-loop calls to fadeOut dim it step by step and remove it. The
 * loading overlay is added and removed by blocks queued on the main loop, which recognise it by a
 * shared tag. No state is kept here: the view tree itself records what is on screen.
 */
#include "presentation/ViewManager.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "presentation/Colors.h"

#include <typeinfo>

namespace quarvel {
namespace {

constexpr double kToastFadeSteps = 20;

// Ease-out: quick at first, slowing toward the end.
double easeOut(double t) {
    // Runs from 0 at t = 0 to 1 at t = 1; at t = 0.5 it has already reached 0.75.
    return 1 - (1 - t) * (1 - t);
}

// One step of the fade, which schedules the next one 2.0 / 20 = 0.1 later. Step 0 sets alpha to
// 0.9025, step 19 sets it to 0, and step 20 removes the label. If the toast is gone by then, the
// chain simply ends.
void fadeOut(const std::weak_ptr<ui::View>& weakToast, int step) {
    auto toast = weakToast.lock();
    if (!toast) {
        return;
    }
    const int steps = static_cast<int>(kToastFadeSteps);
    if (step >= steps) {
        toast->removeFromSuperview();
        return;
    }
    toast->setAlpha(1 - easeOut((step + 1) / kToastFadeSteps));
    platform::RunLoop::main().asyncAfter(ViewManager::kToastFadeDuration / kToastFadeSteps,
                                         [weakToast, step] { fadeOut(weakToast, step + 1); });
}

} // namespace

std::shared_ptr<ui::Window> ViewManager::keyWindow() {
    return ui::Window::key();
}

void ViewManager::showToast(std::string message) {
    const auto window = keyWindow();
    if (!window || !window->rootViewController() || !window->rootViewController()->isViewLoaded()) {
        return;
    }
    const auto root = window->rootViewController()->view();
    const ui::Rect bounds = root->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;

    auto toast = std::make_shared<ui::ToastView>();
    // Nine tenths of the width, centred: at a width of 400 the label starts at x = 200 - 180 = 20
    // and is 360 wide. Its top lies 120 above the bottom edge.
    toast->setFrame(ui::Rect{{width / 2 - 0.9 * width / 2, height - 120}, {0.9 * width, 40}});
    toast->setBackgroundColor(primaryTextColor().withAlpha(0.8));
    toast->setTextColor(toastTextColor());
    toast->setFont(ui::Font::named("Avenir-Book", 14));
    toast->setTextAlignment(ui::TextAlignment::Center);
    toast->setNumberOfLines(2);
    toast->setText(std::move(message));
    toast->setAlpha(1);
    toast->layer().style.cornerRadius = 10;
    toast->setClipsToBounds(true);
    root->addSubview(toast);

    // The pending call must not own the toast, so that a root view discarded in the meantime can
    // take the label with it.
    std::weak_ptr<ui::View> weakToast = toast;
    platform::RunLoop::main().asyncAfter(kToastVisibleDuration,
                                         [weakToast] { fadeOut(weakToast, 0); });
}

void ViewManager::showLoadingOverlay() {
    platform::RunLoop::main().async([] {
        const auto window = keyWindow();
        // Checked inside the queued block rather than at the call: with two calls in a row, the
        // second block runs after the first has added its overlay, finds the tag and stops.
        if (!window || window->viewWithTag(kLoadingOverlayTag)) {
            return;
        }
        auto overlay = std::make_shared<ui::LoadingOverlayView>();
        overlay->setTag(kLoadingOverlayTag);
        overlay->setFrame(window->frame().value_or(ui::Screen::main().bounds()));
        overlay->setBackgroundColor(ui::Color::black().withAlpha(0.7));
        auto indicator = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Large);
        indicator->setColor(isDarkInterface() ? lightTextColor() : toastTextColor());
        const ui::Rect bounds = overlay->bounds();
        constexpr double kIndicatorSide = 37;
        // Half the side is subtracted to centre the square: bounds of 400 by 800 give the origin
        // (181.5, 381.5).
        indicator->setFrame(ui::Rect{{bounds.size.width / 2 - kIndicatorSide / 2,
                                      bounds.size.height / 2 - kIndicatorSide / 2},
                                     {kIndicatorSide, kIndicatorSide}});
        indicator->startAnimating();
        overlay->addSubview(indicator);
        window->addSubview(overlay);
    });
}

void ViewManager::hideLoadingOverlay() {
    // Queued like the showing, so a hide requested right after a show runs after it and finds the
    // overlay in place.
    platform::RunLoop::main().async([] {
        const auto window = keyWindow();
        if (!window) {
            return;
        }
        if (auto overlay = window->viewWithTag(kLoadingOverlayTag)) {
            overlay->removeFromSuperview();
        }
    });
}

// A parent comes before its children: A holding B and C, with D inside B, gives A, B, D, C. Null
// entries are skipped.
std::vector<std::shared_ptr<ui::View>>
ViewManager::allSubviews(const std::vector<std::shared_ptr<ui::View>>& views) {
    std::vector<std::shared_ptr<ui::View>> result;
    for (const auto& view : views) {
        if (!view) {
            continue;
        }
        result.push_back(view);
        const auto below = allSubviews(view->subviews());
        result.insert(result.end(), below.begin(), below.end());
    }
    return result;
}

void ViewManager::adjustSegmentedControlImages(ui::View& view) {
    for (const auto& subview : view.subviews()) {
        // typeid compares the exact class, so subclasses of the plain view or the stack view are
        // not descended into. The dynamic_cast further down is looser and also accepts subclasses
        // of the image view.
        const auto& type = typeid(*subview);
        const bool container = type == typeid(ui::View) || type == typeid(ui::StackView);
        if (container && !subview->subviews().empty()) {
            adjustSegmentedControlImages(*subview);
        } else if (type == typeid(ui::SegmentedControl)) {
            // Images are looked for exactly two levels below the control: its direct subviews are
            // taken as the segments, and their direct subviews may be images.
            for (const auto& segment : subview->subviews()) {
                for (const auto& inner : segment->subviews()) {
                    if (auto* image = dynamic_cast<ui::ImageView*>(inner.get())) {
                        image->setContentMode(ui::ContentMode::ScaleAspectFit);
                    }
                }
            }
        }
    }
}

} // namespace quarvel
