#include "calculators/logarithms/PLFCalculateViewController.h"

#include "calculators/logarithms/KivoPowerAndLogarithmicFunction.h"
#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <array>

namespace quarvel {

namespace {

struct FormRow {
    const char* title;
    const char* picture;
};

constexpr std::array<FormRow, PLFCalculateViewController::kModeCount> kForms{{
    {"z·logₐ(bx+c)+d", "plf_ui_a"},
    {"z·a⁽ᵇˣ⁺ᶜ⁾+d", "plf_ui_b"},
}};

frame::CalculatorSettings functionSettings() {
    using S = PLFCalculateViewController;
    auto settings = logarithms::logarithmScreenSettings("plf_info");
    settings.fields = {
        {{S::kZ, "z"}, {S::kA, "a"}}, {{S::kB, "b"}, {S::kC, "c"}}, {{S::kD, "d"}, {S::kX, "x"}}};
    settings.requiredAmountOfTextFields = 0;
    return settings;
}

} // namespace

PLFCalculateViewController::PLFCalculateViewController() : CalculatorScreen(functionSettings()) {}

void PLFCalculateViewController::buildInputs(ui::StackView& container) {
    segmentedControl_ = logarithms::makeModeControl(
        container, kForms.size(), [](std::size_t mode) { return kForms[mode].title; });
    segmentedControl_->on(ui::ControlEvent::ValueChanged, *this,
                          &PLFCalculateViewController::segmentedControlValueChanged);
    modeImageView_ = std::make_shared<ui::ImageView>();
    modeImageView_->setAccessibilityIdentifier("modeImageView");
    modeImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    container.addArrangedSubview(modeImageView_);
    CalculatorScreen::buildInputs(container);
    // Before any form is set the logarithmic one shows.
    segmentedControl_->setSelectedSegmentIndex(0);
    modeImageView_->setImage(ui::ImageName::resource(kForms[0].picture));
}

void PLFCalculateViewController::segmentedControlValueChanged() {
    setMode(segmentedControl_->selectedSegmentIndex());
}

std::optional<std::int64_t> PLFCalculateViewController::selectedMode() const {
    return logarithms::selectedModeOf(segmentedControl_.get());
}

void PLFCalculateViewController::setMode(std::int64_t mode) {
    if (!segmentedControl_ || mode < 0 || mode >= kModeCount) {
        return;
    }
    segmentedControl_->setSelectedSegmentIndex(static_cast<int>(mode));
    modeImageView_->setImage(
        ui::ImageName::resource(kForms[static_cast<std::size_t>(mode)].picture));
}

frame::CalculationJob
PLFCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(0);
    return [input, mode] {
        KivoPowerAndLogarithmicFunction model;
        return logarithms::outcomeOf(model.calculate(input.text(kA), kA, input.text(kB), kB,
                                                     input.text(kC), kC, input.text(kD), kD,
                                                     input.text(kX), kX, input.text(kZ), kZ, mode));
    };
}

void PLFCalculateViewController::viewDidLayoutSubviews() {
    CalculatorScreen::viewDidLayoutSubviews();
    logarithms::placeManualButton(*this);
}

} // namespace quarvel
