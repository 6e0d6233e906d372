#pragma once

#include "core/AppKey.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace quarvel::shell {

// Stands in the calculator tab for a calculator whose screen is not built yet: it says so
// instead of leaving the tab empty. Also the placeholder while no calculator is chosen, when no
// calculator registered that screen.
class UnavailableCalculatorViewController : public ui::ViewController {
public:
    explicit UnavailableCalculatorViewController(AppKey key);

    AppKey key() const { return key_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    AppKey key_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
};

} // namespace quarvel::shell
