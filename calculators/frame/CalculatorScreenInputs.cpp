/*
 * Moves a screen's texts and chosen mode out to the host and back in. buildModeControl() makes one
 * segment per mode, and chooseMode() brings segment, picture, panels and setMode() into step,
 * whether the user or a restore asks for it. storeCurrentInputs() hands the host a record, and
 * restoreOnLoad() fills the screen from a history pick or, failing that, from the kept inputs. The
 * mode control has to be built before a mode is restored, since without it chooseMode() only calls
 * setMode().
 */
#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace quarvel::frame {

// Keeping the inputs when the screen is left, restoring them or a history pick, and the modes
// that both record.

std::optional<std::int64_t> CalculatorScreen::selectedMode() const {
    if (!modeControl_ || modeControl_->selectedSegmentIndex() == ui::SegmentedControl::kNoSegment) {
        return std::nullopt;
    }
    return modeControl_->selectedSegmentIndex();
}

// Segments are appended in the order of settings_.modes, so a segment's index is also the index of
// its mode; chooseMode() relies on this. Without modes modeControl_ stays null, which the other
// methods take as a screen that handles modes itself.
void CalculatorScreen::buildModeControl() {
    if (settings_.modes.empty()) {
        return;
    }
    modeControl_ = std::make_shared<ui::SegmentedControl>();
    modeControl_->setAccessibilityIdentifier(settings_.modeControlId);
    for (const auto& mode : settings_.modes) {
        if (mode.segmentImage.empty()) {
            modeControl_->insertSegment(mode.title, modeControl_->numberOfSegments());
        } else {
            modeControl_->insertSegment(ui::ImageName::resource(mode.segmentImage),
                                        modeControl_->numberOfSegments());
        }
    }
    modeControl_->on(ui::ControlEvent::ValueChanged, *this,
                     &CalculatorScreen::modeControlValueChanged);
    inputs_->addArrangedSubview(modeControl_);
    const bool withPictures =
        std::any_of(settings_.modes.begin(), settings_.modes.end(),
                    [](const ModeSpec& mode) { return !mode.picture.empty(); });
    if (withPictures) {
        modeImageView_ = std::make_shared<ui::ImageView>();
        modeImageView_->setAccessibilityIdentifier(settings_.modePictureId);
        modeImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        inputs_->addArrangedSubview(modeImageView_);
    }
}

bool CalculatorScreen::chooseMode(std::int64_t mode) {
    if (!modeControl_) {
        // A screen without the frame's modes decides alone.
        setMode(mode);
        return true;
    }
    // Checked before anything changes: a refused mode leaves segment, panels and fields as they
    // were. It also keeps the index into settings_.modes in range.
    if (!isRestorableMode(mode)) {
        return false;
    }
    const auto chosen = static_cast<std::size_t>(mode);
    modeControl_->setSelectedSegmentIndex(static_cast<int>(mode));
    if (modeImageView_) {
        modeImageView_->setImage(ui::ImageName::resource(settings_.modes[chosen].picture));
    }
    // Goes through the panels of all modes, the chosen one's included. With panels "p", "p" and
    // "q" for modes 0, 1 and 2, choosing 1 shows "p" and hides "q". If the chosen mode has no
    // panel, all named panels are hidden.
    for (const auto& other : settings_.modes) {
        const auto& panelId = other.panelId;
        if (panelId.empty()) {
            continue;
        }
        // A panel that several modes share shows while any of them is chosen.
        const bool hidden = panelId != settings_.modes[chosen].panelId;
        const auto panel = inputs_->viewWithAccessibilityIdentifier(panelId);
        if (!panel) {
            continue;
        }
        panel->setHidden(hidden);
        // The fields and their rows carry the flag too: the frame reads only shown fields, and
        // the error marking and field locking look only at a field's parent.
        for (const auto& field : allFields_) {
            if (field->isDescendantOf(*panel)) {
                field->setHidden(hidden);
                if (const auto row = field->superview(); row && row != panel) {
                    row->setHidden(hidden);
                }
            }
        }
    }
    // Comes last, so that setMode() finds the panels and fields already switched.
    setMode(mode);
    return true;
}

std::shared_ptr<ui::View> CalculatorScreen::modePanel(std::int64_t mode) const {
    if (!inputs_ || mode < 0 || mode >= static_cast<std::int64_t>(settings_.modes.size()) ||
        settings_.modes[static_cast<std::size_t>(mode)].panelId.empty()) {
        return nullptr;
    }
    return inputs_->viewWithAccessibilityIdentifier(
        settings_.modes[static_cast<std::size_t>(mode)].panelId);
}

// Without a mode control any number passes, because the screen's own setMode() then decides.
bool CalculatorScreen::isRestorableMode(std::int64_t mode) const {
    return !modeControl_ || (mode >= 0 && mode < modeControl_->numberOfSegments());
}

void CalculatorScreen::modeControlValueChanged() {
    if (modeControl_ && modeControl_->selectedSegmentIndex() != ui::SegmentedControl::kNoSegment) {
        chooseMode(modeControl_->selectedSegmentIndex());
    }
}

// Hidden fields are kept too, unlike in readInputs(). Where fields share an identifier, the last
// one with a text wins. Empty texts can be left out, because restoreInputs() clears a field that
// has no entry.
void CalculatorScreen::storeCurrentInputs() {
    Calculation kept;
    for (const auto& field : allFields_) {
        if (!field->text().empty()) {
            kept.inputParameters[field->accessibilityIdentifier()] = field->text();
        }
    }
    if (const auto mode = selectedMode(); mode && settings_.keptInputsKeepMode) {
        kept.setupParameter["inputCalculationSelection"] = *mode;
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
    if (!restoresOnLoad()) {
        return;
    }
    // The pick is only looked at until restoresPick() accepts it. A refused pick is not taken from
    // the host, and the kept inputs get their turn.
    const auto& waiting = host_.pickedCalculation();
    if (const auto picked = waiting && restoresPick(*waiting) ? host_.takePickedCalculation()
                                                              : std::nullopt) {
        const auto mode = picked->setupParameter.find("inputCalculationSelection");
        if (mode != picked->setupParameter.end()) {
            // A stored mode that is no whole number of this screen's modes is left out; the
            // texts are restored all the same.
            if (const auto* index = mode->second.as<std::int64_t>(); index != nullptr) {
                chooseMode(*index);
            }
        }
        // The texts follow the mode, so they are set after whatever setMode() does to the fields.
        restoreInputs(picked->inputParameters);
        didRestoreCalculation(*picked);
    } else if (const auto& kept = host_.keptInputs(); kept && settings_.restoresKeptInputs) {
        if (settings_.keptInputsKeepMode) {
            const auto mode = kept->setupParameter.find("inputCalculationSelection");
            const auto* index =
                mode == kept->setupParameter.end() ? nullptr : mode->second.as<std::int64_t>();
            // Kept inputs without a usable mode go back to mode 0, whereas a pick without one
            // leaves the mode alone. An index out of range is refused by chooseMode(), and the
            // texts are still restored.
            chooseMode(index != nullptr ? *index : 0);
        }
        restoreInputs(kept->inputParameters);
        didRestoreCalculation(*kept);
    } else {
        return;
    }
    didRestoreInputs();
}

} // namespace quarvel::frame
