#include "calculators/logarithms/LICalculateViewController.h"

#include "calculators/logarithms/KivoLogarithmicIdentities.h"
#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <array>

namespace quarvel {

namespace {

struct IdentityRow {
    const char* title;
    const char* picture;
    bool showsB;
    bool showsV;
};

constexpr std::array<IdentityRow, LICalculateViewController::kModeCount> kIdentities{{
    {"u·v", "li_ui_a", false, true},
    {"u/v", "li_ui_b", false, true},
    {"uᵛ", "li_ui_c", false, true},
    {"ᵛ√u", "li_ui_d", false, true},
    {"a→b", "li_ui_e", true, false},
    {"aᵇ, uᵛ", "li_mode_f", true, true},
}};

frame::CalculatorSettings identitiesSettings() {
    auto settings = logarithms::logarithmScreenSettings("li_info");
    settings.fields = {
        {{LICalculateViewController::kA, "a"}, {LICalculateViewController::kB, "b"}},
        {{LICalculateViewController::kU, "u"}, {LICalculateViewController::kV, "v"}}};
    return settings;
}

} // namespace

LICalculateViewController::LICalculateViewController() : CalculatorScreen(identitiesSettings()) {}

void LICalculateViewController::buildInputs(ui::StackView& container) {
    segmentedControl_ = logarithms::makeModeControl(
        container, kIdentities.size(), [](std::size_t mode) { return kIdentities[mode].title; });
    segmentedControl_->on(ui::ControlEvent::ValueChanged, *this,
                          &LICalculateViewController::segmentedControlValueChanged);
    modeImageView_ = std::make_shared<ui::ImageView>();
    modeImageView_->setAccessibilityIdentifier("modeImageView");
    modeImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    container.addArrangedSubview(modeImageView_);
    // The fields a, b and u, v in two rows.
    CalculatorScreen::buildInputs(container);
    // Before any identity is set the product rule shows.
    segmentedControl_->setSelectedSegmentIndex(0);
    modeImageView_->setImage(ui::ImageName::resource(kIdentities[0].picture));
    field(kB)->setHidden(true);
}

void LICalculateViewController::segmentedControlValueChanged() {
    setMode(segmentedControl_->selectedSegmentIndex());
}

std::optional<std::int64_t> LICalculateViewController::selectedMode() const {
    return logarithms::selectedModeOf(segmentedControl_.get());
}

void LICalculateViewController::setMode(std::int64_t mode) {
    if (!segmentedControl_ || mode < 0 || mode >= kModeCount) {
        return;
    }
    const auto& row = kIdentities[static_cast<std::size_t>(mode)];
    segmentedControl_->setSelectedSegmentIndex(static_cast<int>(mode));
    modeImageView_->setImage(ui::ImageName::resource(row.picture));
    field(kB)->setHidden(!row.showsB);
    field(kV)->setHidden(!row.showsV);
}

frame::CalculationJob
LICalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(0);
    return [input, mode] {
        KivoLogarithmicIdentities model;
        return logarithms::outcomeOf(model.calculate(input.text(kA), kA, input.text(kB), kB,
                                                     input.text(kU), kU, input.text(kV), kV, mode));
    };
}

void LICalculateViewController::viewDidLayoutSubviews() {
    CalculatorScreen::viewDidLayoutSubviews();
    logarithms::placeManualButton(*this);
}

} // namespace quarvel
