#include "calculators/logarithms/EGDCalculateViewController.h"

#include "calculators/logarithms/KivoExponentialGrowthAndDecay.h"
#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <array>

namespace quarvel {

namespace {

struct GrowthRow {
    const char* title;
    const char* picture;
    const char* placeholder;
};

constexpr std::array<GrowthRow, EGDCalculateViewController::kModeCount> kGrowthForms{{
    {"a", "egd_ui_a", "a"},
    {"1 + r", "egd_ui_b", "r"},
    {"1 + p/100", "egd_ui_c", "p"},
}};

frame::CalculatorSettings growthSettings() {
    using S = EGDCalculateViewController;
    auto settings = logarithms::logarithmScreenSettings("egd_info");
    settings.fields = {{{S::kArp, kGrowthForms[0].placeholder}, {S::kN0, "N₀"}},
                       {{S::kNT, "N(t)"}, {S::kT, "t"}}};
    settings.requiredAmountOfTextFields = S::kRequiredFields;
    return settings;
}

} // namespace

EGDCalculateViewController::EGDCalculateViewController() : CalculatorScreen(growthSettings()) {}

void EGDCalculateViewController::buildInputs(ui::StackView& container) {
    segmentedControl_ = logarithms::makeModeControl(
        container, kGrowthForms.size(), [](std::size_t mode) { return kGrowthForms[mode].title; });
    segmentedControl_->on(ui::ControlEvent::ValueChanged, *this,
                          &EGDCalculateViewController::segmentedControlValueChanged);
    modeImageView_ = std::make_shared<ui::ImageView>();
    modeImageView_->setAccessibilityIdentifier("modeImageView");
    modeImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    container.addArrangedSubview(modeImageView_);
    CalculatorScreen::buildInputs(container);
    // Before any form is set the growth factor shows.
    showMode(0);
}

void EGDCalculateViewController::segmentedControlValueChanged() {
    setMode(segmentedControl_->selectedSegmentIndex());
}

std::optional<std::int64_t> EGDCalculateViewController::selectedMode() const {
    return logarithms::selectedModeOf(segmentedControl_.get());
}

void EGDCalculateViewController::showMode(std::size_t mode) {
    const auto& row = kGrowthForms[mode];
    segmentedControl_->setSelectedSegmentIndex(static_cast<int>(mode));
    modeImageView_->setImage(ui::ImageName::resource(row.picture));
    field(kArp)->setPlaceholder(row.placeholder);
}

void EGDCalculateViewController::setMode(std::int64_t mode) {
    if (!segmentedControl_ || mode < 0 || mode >= kModeCount) {
        return;
    }
    showMode(static_cast<std::size_t>(mode));
    setRequiredAmountOfTextFields(kRequiredFields);
}

frame::CalculationJob
EGDCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(0);
    return [input, mode] {
        KivoExponentialGrowthAndDecay model;
        return logarithms::outcomeOf(model.calculate(input.text(kArp), kArp, input.text(kN0), kN0,
                                                     input.text(kNT), kNT, input.text(kT), kT,
                                                     mode));
    };
}

void EGDCalculateViewController::viewDidLayoutSubviews() {
    CalculatorScreen::viewDidLayoutSubviews();
    logarithms::placeManualButton(*this);
}

} // namespace quarvel
