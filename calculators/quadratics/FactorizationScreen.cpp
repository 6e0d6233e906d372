/*
 * Sets up the three coefficient fields and the keypad, and turns the typed input into a job for
 * the model passed in by the derived screen. The screen itself does no arithmetic.
 */
#include "calculators/quadratics/FactorizationScreen.h"

namespace quarvel {
namespace {

frame::CalculatorSettings factorizationSettings(bool marksEmptyFields) {
    frame::CalculatorSettings settings;
    settings.fields = {{{FactorizationScreen::kA, "a"},
                        {FactorizationScreen::kB, "b"},
                        {FactorizationScreen::kC, "c"}}};
    settings.keypad =
        frame::digitKeypad({.afterThree = frame::signKey(frame::keyTag::operatorKey)});
    settings.marksEmptyFieldsWhenNotEnough = marksEmptyFields;
    settings.eventCarriesSteps = true;
    return settings;
}

} // namespace

FactorizationScreen::FactorizationScreen(Model model, bool marksEmptyFields,
                                         frame::CalculatorHost& host)
    : CalculatorScreen(factorizationSettings(marksEmptyFields), host), model_(std::move(model)) {}

// The job holds copies of the model, the texts and the tags and does not capture this screen, so
// later typing cannot change a calculation that has been handed out.
frame::CalculationJob FactorizationScreen::makeCalculation(const frame::CalculationInput& input) {
    return [model = model_, a = input.text(kA), b = input.text(kB), c = input.text(kC),
            aTag = input.tag(kA), bTag = input.tag(kB), cTag = input.tag(kC)](
               CalculationContext& context) { return model(context, a, aTag, b, bTag, c, cTag); };
}

} // namespace quarvel
