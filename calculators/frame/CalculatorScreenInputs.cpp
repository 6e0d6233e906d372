#include "calculators/frame/CalculatorScreen.h"

namespace quarvel::frame {

// Keeping the inputs when the screen is left, restoring them or a history pick, and the modes
// that both record.

std::optional<std::int64_t> CalculatorScreen::selectedMode() const {
    if (!modeControl_ || modeControl_->selectedSegmentIndex() == ui::SegmentedControl::kNoSegment) {
        return std::nullopt;
    }
    return modeControl_->selectedSegmentIndex();
}

bool CalculatorScreen::selectModeSegment(std::int64_t mode) {
    return modeControl_ && isRestorableMode(mode) &&
           modeControl_->setSelectedSegmentIndex(static_cast<int>(mode));
}

bool CalculatorScreen::isRestorableMode(std::int64_t mode) const {
    return !modeControl_ || (mode >= 0 && mode < modeControl_->numberOfSegments());
}

void CalculatorScreen::modeControlValueChanged() {
    if (const auto mode = selectedMode()) {
        setMode(*mode);
    }
}

void CalculatorScreen::storeCurrentInputs() {
    Calculation kept;
    for (const auto& field : allFields_) {
        if (!field->text().empty()) {
            kept.inputParameters[field->accessibilityIdentifier()] = field->text();
        }
    }
    host_.keepInputs(std::move(kept));
}

void CalculatorScreen::restoreInputs(const std::map<std::string, std::string>& inputParameters) {
    for (const auto& field : allFields_) {
        const auto found = inputParameters.find(field->accessibilityIdentifier());
        field->setText(found == inputParameters.end() ? std::string() : found->second);
    }
}

void CalculatorScreen::restoreOnLoad() {
    if (const auto picked = host_.takePickedCalculation()) {
        const auto mode = picked->setupParameter.find("inputCalculationSelection");
        if (mode != picked->setupParameter.end()) {
            // A stored mode that is no whole number of this screen's modes is left out; the
            // texts are restored all the same.
            if (const auto* index = mode->second.as<std::int64_t>();
                index != nullptr && isRestorableMode(*index)) {
                setMode(*index);
            }
        }
        restoreInputs(picked->inputParameters);
        didRestoreCalculation(*picked);
    } else if (const auto& kept = host_.keptInputs(); kept && settings_.restoresKeptInputs) {
        restoreInputs(kept->inputParameters);
        didRestoreCalculation(*kept);
    } else {
        return;
    }
    didRestoreInputs();
}

} // namespace quarvel::frame
