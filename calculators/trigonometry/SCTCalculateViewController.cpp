/*
 * Runs the input screen for sin, cos and tan. The chosen mode sets the formula label and the
 * function type, and the job built from the fields takes that type with it. History records are
 * picked only when they carry this screen's key and a usable mode index. While another calculator,
 * or none, is chosen, the content and manual button are hidden and the base class's work on
 * disappearing is skipped.
 */
#include "calculators/trigonometry/SCTCalculateViewController.h"

#include "calculators/trigonometry/KivoSineCosineTangent.h"
#include "calculators/trigonometry/TrigonometryScreenSupport.h"
#include "core/AppKey.h"

#include <array>

namespace quarvel {

namespace {

constexpr std::array<const char*, SCTCalculateViewController::kFunctionCount> kLabels{
    "f(x) = a ‧ sin(b ‧ x)", "f(x) = a ‧ cos(b ‧ x)", "f(x) = a ‧ tan(b ‧ x)"};
// Must stay in the same order as kLabels and the mode titles in functionSettings, since one index
// reads all three: 1 gives the cosine's label, type and segment.
constexpr std::array<TrigonometricType, SCTCalculateViewController::kFunctionCount> kTypes{
    TrigonometricType::sin, TrigonometricType::cos, TrigonometricType::tan};

frame::CalculatorSettings functionSettings() {
    auto settings = trigonometry::trigonometryScreenSettings("sct_info");
    settings.fields = {{{"a", "a"}, {"b", "b"}}, {{"k", "k"}, {"x", "x"}}};
    settings.modes = frame::titledModes({"sin", "cos", "tan"});
    settings.initialMode = 0;
    return settings;
}

// Tells whether a history record belongs here. A missing key, a value that does not read as text,
// or any text but "SCT" refuses it.
bool isOwnRecord(const Calculation& record) {
    const auto key = record.setupParameter.find("appKey");
    if (key == record.setupParameter.end()) {
        return false;
    }
    const auto* text = key->second.as<std::string>();
    if (text == nullptr || *text != "SCT") {
        return false;
    }
    const auto mode = record.setupParameter.find("inputCalculationSelection");
    if (mode == record.setupParameter.end()) {
        return true; // the sine, as the screen starts
    }
    const auto* index = mode->second.as<std::int64_t>();
    // With three functions, 0, 1 and 2 pass, while -1, 3 or a value that does not read as an
    // integer is refused.
    return index != nullptr && *index >= 0 && *index < SCTCalculateViewController::kFunctionCount;
}

} // namespace

SCTCalculateViewController::SCTCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(functionSettings(), host) {}

bool SCTCalculateViewController::isChosenCalculator() const {
    return host().chosenCalculator() == AppKey::SCT;
}

void SCTCalculateViewController::buildInputs(ui::StackView& container) {
    functionLabel_ = std::make_shared<ui::Label>();
    functionLabel_->setAccessibilityIdentifier("functionLabel");
    functionLabel_->setText(kLabels[0]);
    // Added before the base class builds its inputs, so the formula comes ahead of them in the
    // container.
    container.addArrangedSubview(functionLabel_);
    CalculatorScreen::buildInputs(container);
}

void SCTCalculateViewController::setMode(std::int64_t mode) {
    const auto index = static_cast<std::size_t>(mode);
    trigonometricType_ = kTypes[index];
    // The label exists only once buildInputs has run; until then a mode change just stores the
    // type.
    if (functionLabel_) {
        functionLabel_->setText(kLabels[index]);
    }
}

bool SCTCalculateViewController::restoresPick(const Calculation& picked) const {
    return isOwnRecord(picked);
}

void SCTCalculateViewController::viewWillAppear(bool animated) {
    CalculatorScreen::viewWillAppear(animated);
    if (contentStack()) {
        contentStack()->setHidden(!isChosenCalculator());
    }
    if (manualButton()) {
        manualButton()->setHidden(!isChosenCalculator());
    }
}

void SCTCalculateViewController::viewWillDisappear(bool animated) {
    // Skipping the base call is what stops an unchosen screen from keeping its inputs.
    if (isChosenCalculator()) {
        CalculatorScreen::viewWillDisappear(animated);
    }
}

bool SCTCalculateViewController::isKeyEnabled(const frame::KeySpec& key,
                                              const ui::FloatingLabelTextField& field) const {
    // k is a whole index: no π, no decimals, no fractions.
    if (field.accessibilityIdentifier() == "k") {
        // Keys are told apart by title. The minus key is not in this list, so a negative k can
        // still be typed.
        return key.title != "π" && key.title != "." && key.title != "/";
    }
    return true;
}

frame::CalculationJob
SCTCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // The type is copied when the job is made and the screen itself is not captured, so a segment
    // change afterwards does not alter this job. Each run builds its own model on the context it
    // is given.
    return [a = input.text("a"), aTag = input.tag("a"), b = input.text("b"), bTag = input.tag("b"),
            k = input.text("k"), kTag = input.tag("k"), x = input.text("x"), xTag = input.tag("x"),
            type = trigonometricType_](CalculationContext& context) {
        return KivoSineCosineTangent(context).calculate(a, aTag, b, bTag, k, kTag, x, xTag, type);
    };
}

} // namespace quarvel
