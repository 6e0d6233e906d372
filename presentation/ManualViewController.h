#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace quarvel {

// The help screen: a zoomable picture that explains a calculator, with a title and a close
// button ("closeManualButton").
class ManualViewController : public ui::ViewController {
public:
    static constexpr const char* kDesignName = "ManualViewController";
    static constexpr const char* kCloseButtonIdentifier = "closeManualButton";

    // The picture named in the application's resources; none when empty or unknown.
    std::string imageName;

    // Presents the help screen for the picture as a page sheet, animated.
    static void present(ui::ViewController& presenter, std::string imageName);

    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

    // What the scroll view zooms.
    std::shared_ptr<ui::View> viewForZooming() const { return imageView_; }
    void closeButtonPressed();

    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Button> closeButton_;
};

} // namespace quarvel
