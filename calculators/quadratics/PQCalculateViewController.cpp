/*
 * Describes the p-q formula screen, with two fields and a digit keypad, and turns what was entered
 * into a job that runs a new KivoPQFormula on the calculation context.
 */
#include "calculators/quadratics/PQCalculateViewController.h"

#include "calculators/quadratics/KivoPQFormula.h"

namespace quarvel {
namespace {

frame::CalculatorSettings pqSettings() {
    frame::CalculatorSettings settings;
    settings.fields = {
        {{PQCalculateViewController::kP, "p"}, {PQCalculateViewController::kQ, "q"}}};
    settings.keypad = frame::digitKeypad();
    settings.marksEmptyFieldsWhenNotEnough = true;
    settings.eventCarriesSteps = false;
    return settings;
}

} // namespace

PQCalculateViewController::PQCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(pqSettings(), host) {}

frame::CalculationJob
PQCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // The texts and tags are captured one by one, so the job keeps no reference to the input
    // object when it runs.
    return [pText = input.text(kP), qText = input.text(kQ), pTag = input.tag(kP),
            qTag = input.tag(kQ)](CalculationContext& context) {
        return KivoPQFormula(context).calculate(pText, pTag, qText, qTag);
    };
}

} // namespace quarvel
