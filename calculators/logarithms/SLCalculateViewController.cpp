#include "calculators/logarithms/SLCalculateViewController.h"

#include "calculators/logarithms/KivoSimpleLogarithm.h"
#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <utility>

namespace quarvel {

namespace {

using Ids = std::vector<const char*>;

// Per mode: the fields of its panel, the fields it empties, how many fields it needs.
struct ModeRow {
    const char* title;
    Ids panel;
    Ids emptied;
    std::int64_t required;
};

const std::array<ModeRow, SLCalculateViewController::kModeCount>& modeTable() {
    using S = SLCalculateViewController;
    static const std::array<ModeRow, S::kModeCount> rows{{
        {"aˣ = b", {S::kA, S::kX, S::kB}, {S::kC, S::kD}, 2},
        {"x = logₐ b", {S::kX, S::kA, S::kB}, {S::kC, S::kD}, 2},
        {"x = logₐ bᶜ", {S::kX, S::kA, S::kB, S::kC}, {S::kD}, 3},
        {"a⁽ᶜˣ⁺ᵈ⁾ = b", {S::kA, S::kC, S::kD, S::kB}, {S::kX}, 0},
    }};
    return rows;
}

const char* placeholderOf(std::string_view id) {
    return id == SLCalculateViewController::kA   ? "a"
           : id == SLCalculateViewController::kB ? "b"
           : id == SLCalculateViewController::kC ? "c"
           : id == SLCalculateViewController::kD ? "d"
                                                 : "x";
}

frame::CalculatorSettings simpleLogarithmSettings() {
    frame::CalculatorSettings settings = logarithms::logarithmScreenSettings("sl_info");
    settings.requiredAmountOfTextFields = modeTable()[0].required;
    return settings;
}

} // namespace

SLCalculateViewController::SLCalculateViewController()
    : CalculatorScreen(simpleLogarithmSettings()) {}

void SLCalculateViewController::buildInputs(ui::StackView& container) {
    segmentedControl_ = logarithms::makeModeControl(
        container, modeTable().size(), [](std::size_t mode) { return modeTable()[mode].title; });
    segmentedControl_->on(ui::ControlEvent::ValueChanged, *this,
                          &SLCalculateViewController::segmentedControlValueChanged);
    static const std::array<const char*, kModeCount> panelIds{"modeAView", "modeBView", "modeCView",
                                                              "modeDView"};
    for (std::size_t mode = 0; mode < modeViews_.size(); ++mode) {
        // The fields sit right in their panel, so a hidden panel hides them from ErrorManager.
        auto panel = std::make_shared<ui::StackView>();
        panel->setAxis(ui::Axis::Horizontal);
        panel->setSpacing(12);
        panel->setDistribution(ui::StackDistribution::FillEqually);
        panel->setAccessibilityIdentifier(panelIds[mode]);
        for (const char* id : modeTable()[mode].panel) {
            panel->addArrangedSubview(makeInputField({id, placeholderOf(id)}));
        }
        panel->setHidden(mode != 0);
        container.addArrangedSubview(panel);
        modeViews_[mode] = std::move(panel);
    }
    // Before any mode is set the first task shows; its need matches the creation value.
    segmentedControl_->setSelectedSegmentIndex(0);
}

void SLCalculateViewController::segmentedControlValueChanged() {
    setMode(segmentedControl_->selectedSegmentIndex());
}

std::optional<std::int64_t> SLCalculateViewController::selectedMode() const {
    return logarithms::selectedModeOf(segmentedControl_.get());
}

void SLCalculateViewController::setMode(std::int64_t mode) {
    if (!segmentedControl_ || mode < 0 || mode >= kModeCount) {
        return;
    }
    const auto index = static_cast<std::size_t>(mode);
    for (const auto& panel : modeViews_) {
        panel->setHidden(true);
    }
    segmentedControl_->setSelectedSegmentIndex(static_cast<int>(mode));
    modeViews_[index]->setHidden(false);
    for (const char* id : modeTable()[index].emptied) {
        for (const auto& field : fields(id)) {
            field->setText("");
        }
    }
    setRequiredAmountOfTextFields(modeTable()[index].required);
}

frame::CalculationJob
SLCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(0);
    return [input, mode](CalculationContext& context) {
        return KivoSimpleLogarithm(context).calculate(input.text(kA), kA, input.text(kB), kB,
                                                      input.text(kC), kC, input.text(kD), kD,
                                                      input.text(kX), kX, mode);
    };
}

void SLCalculateViewController::viewDidLayoutSubviews() {
    CalculatorScreen::viewDidLayoutSubviews();
    logarithms::placeManualButton(*this);
}

} // namespace quarvel
