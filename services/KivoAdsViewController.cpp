/*
 * Shows one ad as an image with a discount and a close button, and reports its appearance and both
 * taps to analytics. loadView builds the views, then viewDidLoad has setupView fill them from
 * currentAd, so the ad has to be set before the view loads to be shown. Each appearance raises a
 * stored count, which logEvent reads back for every event. Both buttons end by dismissing the
 * controller.
 */
#include "services/KivoAdsViewController.h"

#include "core/AppKey.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/StackView.h"
#include "presentation/Palette.h"
#include "services/ExternalLink.h"
#include "services/LightModeShadow.h"
#include "services/RemoteConfigManager.h"

#include <iostream>
#include <limits>
#include <string>

namespace quarvel::services {

namespace {

// Replaces each marker in the localized text with the number and a percent sign: for "20", a text
// "Save §" becomes "Save 20%".
std::string discountTitle(const std::string& discountNumber) {
    std::string title = platform::Strings::shared().localized("grabAdsDiscountForPercentage");
    const std::string percent = discountNumber + "%";
    const std::string_view marker = "§";
    for (auto at = title.find(marker); at != std::string::npos;
         at = title.find(marker, at + percent.size())) {
        // The marker's size is counted in bytes, and § takes more than one in UTF-8, so a fixed
        // length of 1 would leave a broken character behind. The search then resumes after the
        // inserted text.
        title.replace(at, marker.size(), percent);
    }
    return title;
}

} // namespace

void KivoAdsViewController::loadView() {
    auto root = std::make_shared<ui::StackView>();
    root->setAxis(ui::Axis::Vertical);
    root->setSpacing(16);
    root->setAlignment(ui::StackAlignment::Center);

    auto close = std::make_shared<ui::Button>();
    close->setTitle("\u2715");
    close->setAccessibilityIdentifier("kivoAdsCloseButton");
    auto image = std::make_shared<ui::ImageView>();
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    image->setAccessibilityIdentifier("kivoAdsImage");
    auto discount = std::make_shared<ui::Button>();
    discount->setAccessibilityIdentifier("kivoAdsDiscountButton");

    close->onTap(*this, &KivoAdsViewController::tappedCloseButton);
    discount->onTap(*this, &KivoAdsViewController::tappedDiscountButton);

    root->addArrangedSubview(close);
    root->addArrangedSubview(image);
    root->addArrangedSubview(discount);
    // setupView locks these members before use and skips a view that no longer exists.
    closeButton = close;
    adImageView = image;
    discountButton = discount;
    setView(root);
}

void KivoAdsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setupView();
}

void KivoAdsViewController::setupView() {
    if (auto close = closeButton.lock()) {
        close->setTintColor(palette::c4());
        close->setTitleColor(palette::c4());
        applyLightModeShadow(*close);
    }
    if (auto image = adImageView.lock()) {
        // Stays empty without an ad, or when no resource matches the image name plus language
        // code, such as "spring_de" for "spring" and "de"; setImage then receives no picture.
        std::optional<ui::ImageName> picture;
        if (currentAd) {
            const std::string name = currentAd->imageName + "_" + preferredLanguageCode();
            if (platform::Resources::shared().image(name)) {
                picture = ui::ImageName::resource(name);
            }
        }
        image->setImage(std::move(picture));
    }
    if (auto discount = discountButton.lock()) {
        discount->layer().style.cornerRadius = 2;
        discount->setTitle(currentAd ? discountTitle(currentAd->discountNumber) : std::string());
        discount->setBackgroundColor(palette::lightText() ? palette::c1() : palette::c3());
        discount->setTitleColor(palette::textColor());
        applyLightModeShadow(*discount);
    }
}

std::int64_t KivoAdsViewController::presentedCount() {
    return platform::KeyValueStore::standard().integer(countKivoAdsPresentedKey).valueOr(0);
}

void KivoAdsViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    const auto count = presentedCount();
    // The counter only grows; at the largest integer it stays there.
    const auto next = count < std::numeric_limits<std::int64_t>::max() ? count + 1 : count;
    if (auto stored = platform::KeyValueStore::standard().set(countKivoAdsPresentedKey, next);
        !stored) {
        std::cerr << "Could not store " << countKivoAdsPresentedKey << ": "
                  << stored.error().message << '\n';
    }
    // Logged after the new count is stored, because logEvent reads it from the store: with 4
    // stored before, this event reports 5. If the write failed, the event is still sent with
    // whatever count the store returns.
    logEvent("kivoAds_presented");
}

void KivoAdsViewController::tappedCloseButton() {
    logEvent("kivoAds_closedAds");
    dismiss(true);
}

void KivoAdsViewController::tappedDiscountButton() {
    // Without an ad no link is opened, and openExternalLink ignores one it does not accept; the
    // tap is logged and the screen dismissed in either case.
    if (currentAd) {
        openExternalLink(currentAd->linkingString);
    }
    logEvent("kivoAds_openedAdProduct");
    dismiss(true);
}

// A missing app identifier or ad is sent as "unknown", so the event keeps the same three
// parameters.
void KivoAdsViewController::logEvent(std::string_view name) const {
    const auto& sendingApp = RemoteConfigManager::shared().applicationIdentifier();
    platform::Analytics::shared().logEvent(
        name, {{"sendingApp", sendingApp.value_or("unknown")},
               {"kivoAdId", currentAd ? currentAd->imageName : std::string("unknown")},
               {"countKivoAdsPresented", presentedCount()}});
}

} // namespace quarvel::services
