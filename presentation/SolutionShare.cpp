// The solution screen's share and help actions.
#include "platform/foundation/Analytics.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/MainTask.h"
#include "platform/ui/ActivityController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Screen.h"
#include "presentation/ManualViewController.h"
#include "presentation/ScreenUtilities.h"
#include "presentation/SolutionCapture.h"
#include "presentation/SolutionViewController.h"
#include "presentation/ViewManager.h"
#include "presentation/charts/ChartData.h"

namespace quarvel {

namespace {

constexpr double kPopoverAnchorHeight = 50;

// Turns each step into a dictionary with the same keys and values, keeping the order of the steps;
// no steps give an empty list.
platform::PropertyArray stepsAsProperties(const SolutionSteps& steps) {
    platform::PropertyArray list;
    list.reserve(steps.size());
    for (const auto& step : steps) {
        platform::PropertyDictionary entry;
        for (const auto& [key, value] : step) {
            entry.emplace(key, value);
        }
        list.emplace_back(std::move(entry));
    }
    return list;
}

// The capture runs as a main-loop task; the button's handler has returned long before.
platform::MainTask shareTask(std::weak_ptr<ui::ViewController> weak, std::function<void()> body) {
    // The lock keeps the screen alive while the body runs, which matters because the body uses a
    // plain `this`. If the screen is already gone, the body is skipped.
    if (const auto alive = weak.lock()) {
        body();
    }
    co_return;
}

} // namespace

// The event is logged before the checks in shareSolutionImage, so a tap that is then ignored, with
// no steps or during a capture, is logged too.
void SolutionViewController::tappedShareButton() {
    platform::Analytics::shared().logEvent(
        shareEvent, {{"solutionSteps", stepsAsProperties(solutionSteps_)},
                     {"solutionStepsCount", static_cast<std::int64_t>(solutionSteps_.size())}});
    shareTask(weak_from_this(), [this] { shareSolutionImage(); });
}

void SolutionViewController::shareSolutionImage() {
    // One capture at a time: a second tap while one runs is ignored.
    if (solutionSteps_.empty() || isCapturingSolution()) {
        return;
    }
    // Set before the capture starts and cleared only in its callback, so the guard above covers
    // the whole time between.
    setCapturingSolution(true);
    ViewManager::showLoadingOverlay();

    // The list is shared, not copied: the alert's action and the capture's callback hold the same
    // one, so an image added by the capture is visible to a later tap on "OK".
    const ImageList images = std::make_shared<std::vector<graphics::Image>>();
    const std::weak_ptr<ViewController> weak = weak_from_this();
    // Holds the screen weakly, so a pending alert or capture does not keep it alive; if it has
    // gone, no sheet is shown.
    const auto presentSheet = [weak, images] {
        if (const auto screen = std::dynamic_pointer_cast<SolutionViewController>(weak.lock())) {
            screen->presentShareSheet(images);
        }
    };

    showAlert(*this, platform::Strings::shared().localized("sharingImageQualityTitle"),
              platform::Strings::shared().localized("sharingImageQualityText"),
              {{"OK", ui::AlertActionStyle::Default, presentSheet}});

    // No section filters are given, so all headers and footers are included. The callback also
    // runs when the capture fails: the list then stays empty, the overlay and the flag are still
    // cleared, and presentSheet does nothing.
    contentScreenshot(tableView_, std::nullopt, std::nullopt,
                      [weak, images, presentSheet](std::optional<graphics::Image> image) {
                          if (image) {
                              images->push_back(std::move(*image));
                          }
                          ViewManager::hideLoadingOverlay();
                          setCapturingSolution(false);
                          presentSheet();
                      });
}

// Asked for twice (the alert's "OK" and the end of the capture) and shown once: while the
// alert is up the request is refused, and before the capture ends there is no image.
void SolutionViewController::manualButtonPressed() {
    if (!manualImageName_ || manualImageName_->empty()) {
        return;
    }
    ManualViewController::present(*this, *manualImageName_);
}

// May be called before there is an image or while another controller is presented; both cases
// return without effect, leaving the list untouched for a later call.
void SolutionViewController::presentShareSheet(const ImageList& images) {
    if (!images || images->empty() || presentedViewController()) {
        return;
    }
    std::vector<ui::ActivityItem> items;
    for (const auto& image : *images) {
        items.emplace_back(ui::ActivityImage{std::string(image.bytes.begin(), image.bytes.end())});
    }
    auto sheet = std::make_shared<ui::ActivityController>(std::move(items));
    // On a pad the sheet appears as a popover and needs an anchor. The rectangle starts at the
    // view's bottom edge: for a view 1000 high it runs from 1000 to 1050, across the full width.
    if (ui::Screen::main().traitCollection().isPad()) {
        const auto root = view();
        auto& popover = sheet->popoverPresentation();
        popover.sourceView = root;
        popover.sourceRect =
            ui::makeRect(0, root->bounds().height(), root->bounds().width(), kPopoverAnchorHeight);
    }
    present(sheet, true);
}

} // namespace quarvel
