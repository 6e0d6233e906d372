/*
 * Runs a calculator screen whose modes are chosen on a segmented control and illustrated by a
 * picture. A tap and a call from outside both go through setMode, which checks the index, and then
 * showMode, which changes the control, the picture and the subclass's additions together. The same
 * index into modes_ gives a segment's title and its picture.
 */
#include "calculators/logarithms/ModePictureScreen.h"

#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <utility>

namespace quarvel::logarithms {

ModePictureScreen::ModePictureScreen(frame::CalculatorSettings settings,
                                     std::vector<ModePicture> modes)
    : CalculatorScreen(std::move(settings)), modes_(std::move(modes)) {}

void ModePictureScreen::buildInputs(ui::StackView& container) {
    segmentedControl_ = makeModeControl(container, modes_.size(),
                                        [this](std::size_t mode) { return modes_[mode].title; });
    segmentedControl_->on(ui::ControlEvent::ValueChanged, *this,
                          &ModePictureScreen::segmentedControlValueChanged);
    modeImageView_ = std::make_shared<ui::ImageView>();
    modeImageView_->setAccessibilityIdentifier("modeImageView");
    modeImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    container.addArrangedSubview(modeImageView_);
    CalculatorScreen::buildInputs(container);
    // Comes last because showMode uses the control and the picture view, and an override of
    // didShowMode may need the fields.
    if (!modes_.empty()) {
        showMode(0);
    }
}

void ModePictureScreen::segmentedControlValueChanged() {
    setMode(segmentedControl_->selectedSegmentIndex());
}

std::optional<std::int64_t> ModePictureScreen::selectedMode() const {
    return selectedModeOf(segmentedControl_.get());
}

void ModePictureScreen::setMode(std::int64_t mode) {
    // Without a control buildInputs has not run, so the picture view is null too and showMode
    // would dereference both.
    if (!segmentedControl_ || mode < 0 || static_cast<std::size_t>(mode) >= modes_.size()) {
        return;
    }
    showMode(static_cast<std::size_t>(mode));
}

void ModePictureScreen::showMode(std::size_t mode) {
    segmentedControl_->setSelectedSegmentIndex(static_cast<int>(mode));
    modeImageView_->setImage(ui::ImageName::resource(modes_[mode].picture));
    didShowMode(mode);
}

void ModePictureScreen::viewDidLayoutSubviews() {
    CalculatorScreen::viewDidLayoutSubviews();
    placeManualButton(*this);
}

} // namespace quarvel::logarithms
