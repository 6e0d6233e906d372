#include "calculators/powers/SPCCalculateViewController.h"

#include "calculators/powers/KivoSimplePowerCalculator.h"
#include "calculators/powers/PowerScreenSupport.h"
#include "shell/CalcManager.h"

#include <utility>

namespace quarvel {

namespace {

frame::CalculatorSettings simplePowerSettings() {
    // An empty index means 2, so the model names the fields that are really missing.
    auto settings = powerScreenSettings("spc_info");
    // Both layouts' fields; buildInputs places them.
    settings.fields = {{{SPCCalculateViewController::kSecondId, "a"},
                        {SPCCalculateViewController::kFirstId, "x"}}};
    return settings;
}

constexpr const char* kSegmentTitles[] = {"aˣ", "ᵏ√a"};

} // namespace

SPCCalculateViewController::SPCCalculateViewController()
    : CalculatorScreen(simplePowerSettings()) {}

void SPCCalculateViewController::registerScene(ui::SceneRegistry& registry) {
    registry.registerScene("SPCMain", "CalculateViewController",
                           [] { return std::make_shared<SPCCalculateViewController>(); });
}

std::shared_ptr<ui::StackView>
SPCCalculateViewController::makeLayout(const frame::FieldSpec& left,
                                       const frame::FieldSpec& right) {
    auto row = std::make_shared<ui::StackView>();
    row->setAxis(ui::Axis::Horizontal);
    row->setSpacing(12);
    row->setDistribution(ui::StackDistribution::FillEqually);
    row->addArrangedSubview(makeInputField(left));
    row->addArrangedSubview(makeInputField(right));
    return row;
}

void SPCCalculateViewController::buildInputs(ui::StackView& container) {
    control_ = std::make_shared<ui::SegmentedControl>();
    control_->setAccessibilityIdentifier(kModeControlId);
    for (int index = 0; index < 2; ++index) {
        control_->insertSegment(kSegmentTitles[index], index);
    }
    control_->setSelectedSegmentIndex(0);
    container.addArrangedSubview(control_);

    // Tags follow the ids, so both fields of one input answer to the same tag.
    modeAView_ = makeLayout({kSecondId, "a", 2}, {kFirstId, "x", 1});
    modeAView_->setAccessibilityIdentifier("modeAView");
    modeBView_ = makeLayout({kFirstId, "k", 1}, {kSecondId, "a", 2});
    modeBView_->setAccessibilityIdentifier("modeBView");
    container.addArrangedSubview(modeAView_);
    container.addArrangedSubview(modeBView_);
    setMode(mode_);
}

void SPCCalculateViewController::viewDidLoad() {
    CalculatorScreen::viewDidLoad();
    control_->onValueChanged(*this, &SPCCalculateViewController::segmentedControlTapped);
}

void SPCCalculateViewController::viewWillDisappear(bool animated) {
    CalculatorScreen::viewWillDisappear(animated);
    // The kept inputs carry the texts only; the screen opens on the power layout.
    auto& history = shell::CalcManager::shared();
    if (history.currentCalculation) {
        history.currentCalculation->setupParameter.erase("inputCalculationSelection");
    }
}

void SPCCalculateViewController::setMode(std::int64_t mode) {
    if (mode != KivoSimplePowerCalculator::powerMode &&
        mode != KivoSimplePowerCalculator::rootMode) {
        return;
    }
    mode_ = mode;
    if (control_) {
        control_->setSelectedSegmentIndex(static_cast<int>(mode_));
    }
    if (modeAView_ && modeBView_) {
        // The fields carry the flag too: the frame reads the first field of an id not hidden.
        for (const auto& [layout, hidden] :
             {std::pair{modeAView_, mode_ != KivoSimplePowerCalculator::powerMode},
              std::pair{modeBView_, mode_ != KivoSimplePowerCalculator::rootMode}}) {
            layout->setHidden(hidden);
            for (const auto& field : layout->arrangedSubviews()) {
                field->setHidden(hidden);
            }
        }
    }
}

void SPCCalculateViewController::segmentedControlTapped(ui::SegmentedControl& control) {
    setMode(control.selectedSegmentIndex());
}

frame::CalculationJob
SPCCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    return [first = input.text(kFirstId), second = input.text(kSecondId),
            mode = mode_](CalculationContext& context) {
        return KivoSimplePowerCalculator(context).calculate(first, kFirstId, second, kSecondId,
                                                            mode);
    };
}

} // namespace quarvel
