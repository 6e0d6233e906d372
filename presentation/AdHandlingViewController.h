#pragma once

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace quarvel {

// The base of every calculator screen and of the solution screen. No banner is ever set here;
// screens hide one when present and keep their bottom edge at the bottom safe-area inset.
class AdHandlingViewController : public ui::ViewController {
public:
    AdHandlingViewController() = default;

    const std::shared_ptr<ui::View>& bannerView() const { return bannerView_; }

private:
    std::shared_ptr<ui::View> bannerView_;
};

} // namespace quarvel
