#include "calculators/equations/LECalculateViewController.h"

#include "calculators/equations/KivoLinearEquation.h"
#include "core/LocalizedString.h"
#include "platform/foundation/Analytics.h"
#include "presentation/ColorManager.h"
#include "presentation/ErrorManager.h"
#include "presentation/Palette.h"
#include "presentation/ScreenUtilities.h"

namespace quarvel {

namespace {

frame::CalculatorSettings linearFunctionSettings() {
    frame::CalculatorSettings settings;
    settings.fields = {
        {{LECalculateViewController::kM, "m"}, {LECalculateViewController::kN, "n"}},
        {{LECalculateViewController::kX1, "x₁"}, {LECalculateViewController::kY1, "y₁"}},
        {{LECalculateViewController::kX2, "x₂"}, {LECalculateViewController::kY2, "y₂"}},
    };
    // The Calculate key carries no palette tag: its colour says whether it is enabled.
    frame::DigitKeypad keys;
    keys.calculate = frame::calculateKey(0);
    settings.keypad = frame::digitKeypad(std::move(keys));
    settings.marksEmptyFieldsWhenNotEnough = true;
    settings.eventCarriesSteps = true;
    settings.calculatesInBackground = true;
    settings.hasManualButton = true;
    return settings;
}

// The combinations of given values the model solves, and what each gives.
constexpr const char* kHelpMessage = "x1 + y1 + x2 + y2 → m + n\n"
                                     "x1 + y1 + m → n\n"
                                     "x2 + y2 + m → n\n"
                                     "x1 + y1 + n → m\n"
                                     "x2 + y2 + n → m\n"
                                     "x1 + m + n → y1\n"
                                     "x2 + m + n → y2\n"
                                     "y1 + m + n → x1\n"
                                     "y2 + m + n → x2";

LinearFunctionField fieldOf(const frame::CalculationInput& input, const char* id) {
    return {input.text(id), input.tag(id)};
}

} // namespace

LECalculateViewController::LECalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(linearFunctionSettings(), host) {}

void LECalculateViewController::loadView() {
    CalculatorScreen::loadView();
    // Until the inputs are checked, Calculate is off, as Clear all leaves it.
    setCalculateButtonEnabled(false);
}

LinearFunctionInputs LECalculateViewController::linearInputs(bool withTags) const {
    const auto entry = [this, withTags](const char* id) {
        LinearFunctionField field;
        if (const auto view = this->field(id)) {
            field.text = view->text();
            if (withTags) {
                field.tag = view->tag();
            }
        }
        return field;
    };
    return {entry(kM), entry(kN), entry(kX1), entry(kX2), entry(kY1), entry(kY2)};
}

void LECalculateViewController::setCalculateButtonEnabled(bool enabled) {
    const auto button = calculateButton();
    if (!button) {
        return;
    }
    button->setEnabled(enabled);
    button->setBackgroundColor(enabled ? ui::Color::rgba(255 / 255.0, 62 / 255.0, 127 / 255.0, 1)
                                       : ui::Color::rgba(188 / 255.0, 188 / 255.0, 188 / 255.0, 1));
}

void LECalculateViewController::checkCurrentInput() {
    const auto current = currentTextField();
    if (!current) {
        return;
    }
    // The checks write no steps; they get a collector of their own all the same.
    KivoStringOutput unused;
    if (const auto parsed = KivoLinearEquation(unused).parseValue(current->text()); parsed.error) {
        showInputError(InputFailure{*parsed.error, {}}, {current});
        return;
    }
    // A mark of an earlier check may no longer hold ("0/" marked, "0/3" fine): the next check
    // marks again what is still at fault.
    resetFieldMarks();
    setCalculateButtonEnabled(KivoLinearEquation(unused).canSolve(linearInputs(false)));
}

void LECalculateViewController::checkAllInputs() {
    KivoStringOutput unused;
    if (const auto failure = KivoLinearEquation(unused).checkInputs(linearInputs(true))) {
        showInputError(*failure, fieldsForTags(failure->tags()));
    }
}

void LECalculateViewController::didEditCurrentField(const frame::KeySpec& key,
                                                    bool /*textChanged*/) {
    if (key.tag != kUncheckedKeyTag) {
        checkCurrentInput();
    }
}

void LECalculateViewController::textFieldDidBeginEditing(ui::FloatingLabelTextField& /*field*/) {
    checkAllInputs();
}

void LECalculateViewController::didRestoreInputs() {
    checkAllInputs();
    KivoStringOutput unused;
    setCalculateButtonEnabled(KivoLinearEquation(unused).canSolve(linearInputs(false)));
}

void LECalculateViewController::didClearAll() {
    setCalculateButtonEnabled(false);
}

void LECalculateViewController::showInputError(const InputFailure& failure,
                                               const TextFieldList& fields) {
    setCalculateButtonEnabled(false);
    // Where the model names the fields that leave the sought value free (m = 0 with y1 = n),
    // those are marked, not the empty ones.
    if (failure.error == InputError::notEnoughInputValues && !fields.empty()) {
        ErrorManager::reportError(failure, fields);
        return;
    }
    CalculatorScreen::showInputError(failure, fields);
}

void LECalculateViewController::tappedManualButton() {
    platform::Analytics::shared().logEvent("kivo_le_manual_button_tapped");
    showAlert(*this, std::string(), kHelpMessage,
              {ui::AlertAction{LocalizedString::close(), ui::AlertActionStyle::Default, {}}});
}

frame::CalculationJob
LECalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // The chart colour is read here, on the main thread, where the palette is written.
    const auto chartColor = ColorManager::hexString(palette::c4());
    const LinearFunctionInputs inputs{fieldOf(input, kM),  fieldOf(input, kN),
                                      fieldOf(input, kX1), fieldOf(input, kX2),
                                      fieldOf(input, kY1), fieldOf(input, kY2)};
    return [inputs, chartColor](CalculationContext& context) {
        return KivoLinearEquation(context.output).calculate(inputs, chartColor);
    };
}

} // namespace quarvel
