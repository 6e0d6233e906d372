#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "services/RemoteConfigRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace quarvel::services {

// The house-ad screen: one ad's picture, a discount button that opens the ad's link and a close
// button. Its presenter sets the ad before presenting it modally. Every showing is counted over
// the life of the installation and reported to analytics with the closing and the opening.
class KivoAdsViewController : public ui::ViewController {
public:
    static constexpr std::string_view countKivoAdsPresentedKey = "countKivoAdsPresented";

    std::weak_ptr<ui::Button> closeButton;
    std::weak_ptr<ui::ImageView> adImageView;
    std::weak_ptr<ui::Button> discountButton;
    // Set by the presenter before the screen loads.
    std::optional<KivoAdData> currentAd;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    virtual void setupView();
    virtual void tappedCloseButton();
    virtual void tappedDiscountButton();

    // How often the screen was shown (0 when never).
    static std::int64_t presentedCount();

private:
    void logEvent(std::string_view name) const;
};

} // namespace quarvel::services
