/*
 * Shows a calculator's help picture on a page sheet, zoomable up to four times, under a header
 * with a title and a close button. present() stores the image name before it hands the controller
 * over, because viewDidLoad() reads the name to choose the picture. loadView() creates the views
 * that viewDidLoad() then gives their image, title and action, so it has to run first. A press on
 * the button leads to closeButtonPressed(), which dismisses the sheet with animation.
 */
#include "presentation/ManualViewController.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/StackView.h"

namespace quarvel {

void ManualViewController::present(ui::ViewController& presenter, std::string imageName) {
    auto manual = std::make_shared<ManualViewController>();
    manual->setModalPresentationStyle(ui::ModalPresentationStyle::PageSheet);
    manual->imageName = std::move(imageName);
    presenter.present(std::move(manual), true);
}

void ManualViewController::loadView() {
    auto root = std::make_shared<ui::StackView>();
    root->setAxis(ui::Axis::Vertical);
    root->setSpacing(8);

    auto header = std::make_shared<ui::StackView>();
    header->setAxis(ui::Axis::Horizontal);
    header->setAlignment(ui::StackAlignment::Center);
    header->setDistribution(ui::StackDistribution::EqualSpacing);
    header->setAccessibilityIdentifier("manualHeader");
    label_ = std::make_shared<ui::Label>();
    label_->setFont(ui::Font::named("Avenir-Heavy", 20));
    closeButton_ = std::make_shared<ui::Button>();
    closeButton_->setTitle("✕");
    // Closed by Escape too, as the side menu is.
    closeButton_->setKeyEquivalent(ui::keys::Escape);
    header->addArrangedSubview(label_);
    header->addArrangedSubview(closeButton_);

    scrollView_ = std::make_shared<ui::ScrollView>();
    scrollView_->setZoomScaleRange(1, 4);
    imageView_ = std::make_shared<ui::ImageView>();
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView_->setAccessibilityIdentifier("manualImage");
    // The same image view is returned by viewForZooming(), so the zoom acts on the picture and
    // leaves the header at its size.
    scrollView_->addSubview(imageView_);

    root->addArrangedSubview(header);
    root->addArrangedSubview(scrollView_);
    setView(root);
}

void ManualViewController::viewDidLoad() {
    if (!imageName.empty() && platform::Resources::shared().image(imageName)) {
        imageView_->setImage(ui::ImageName::resource(imageName));
    } else {
        imageView_->setImage(std::nullopt);
    }
    label_->setText(platform::Strings::shared().localized("Assistance"));
    closeButton_->setAccessibilityIdentifier(kCloseButtonIdentifier);
    // The controller owns the button, so an action holding a shared_ptr to the controller would
    // form a cycle and keep both alive. The weak pointer is filled only while a shared_ptr owns
    // the controller, as present() arranges; without one a press does nothing.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    closeButton_->addAction(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto self = std::static_pointer_cast<ManualViewController>(weakSelf.lock())) {
            self->closeButtonPressed();
        }
    });
}

void ManualViewController::closeButtonPressed() {
    dismiss(true);
}

} // namespace quarvel
