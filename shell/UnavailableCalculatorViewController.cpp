/*
 * Shows a calculator's title and a not-available message as two centred labels. The key given at
 * construction picks the title for both the label and the toolbar.
 */
#include "shell/UnavailableCalculatorViewController.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/ToolbarController.h"
#include "presentation/ScreenUtilities.h"

namespace quarvel::shell {

UnavailableCalculatorViewController::UnavailableCalculatorViewController(AppKey key) : key_(key) {
    // Done in the constructor, so the tab has its title before the view is loaded.
    setUpTabItem(*this, platform::Strings::shared().localized("Input"), true);
}

// Creates both labels, so messageLabel() is null until this has run.
void UnavailableCalculatorViewController::loadView() {
    auto root = std::make_shared<ui::View>();
    titleLabel_ = std::make_shared<ui::Label>();
    titleLabel_->setText(localizedTitle(key_));
    titleLabel_->setFont(ui::Font::named("Avenir-Heavy", 22));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    messageLabel_ = std::make_shared<ui::Label>();
    messageLabel_->setAccessibilityIdentifier("calculatorNotAvailable");
    messageLabel_->setText(platform::Strings::shared().localized("calculatorNotAvailableYet"));
    messageLabel_->setFont(ui::Font::named("Avenir-Medium", 17));
    messageLabel_->setTextAlignment(ui::TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    for (const auto& label : {titleLabel_, messageLabel_}) {
        label->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
        root->addSubview(label);
    }
    setView(root);
}

void UnavailableCalculatorViewController::viewWillAppear(bool /*animated*/) {
    // The controller may stand outside a toolbar controller; then only the label shows the title.
    if (auto toolbar = toolbarController()) {
        toolbar->toolbar().setTitle(localizedTitle(key_));
    }
}

// Widths follow the view and heights are fixed: at a width of 320 both labels are 280 wide, the
// title from 80 to 140 and the message from 150 to 230.
void UnavailableCalculatorViewController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    titleLabel_->setFrame(ui::Rect::make(20, 80, bounds.width() - 40, 60));
    messageLabel_->setFrame(ui::Rect::make(20, 150, bounds.width() - 40, 80));
}

} // namespace quarvel::shell
