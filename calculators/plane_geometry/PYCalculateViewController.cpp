/*
 * Describes an input screen with three text fields and turns their contents into a job that runs
 * the Pythagoras solver. The settings go to the base class at construction. makeCalculation only
 * packs texts and tags; the solving happens when the job is called with a context.
 */
#include "calculators/plane_geometry/PYCalculateViewController.h"

#include "calculators/plane_geometry/KivoPythagoras.h"

namespace quarvel {

namespace {

frame::CalculatorSettings pythagorasSettings() {
    frame::CalculatorSettings settings;
    settings.fields = {{{PYCalculateViewController::kA, "a", 1},
                        {PYCalculateViewController::kB, "b", 2},
                        {PYCalculateViewController::kC, "c", 3}}};
    settings.keypad = frame::digitKeypad();
    settings.historyKeepsEmptyTexts = false;
    settings.marksEmptyFieldsWhenNotEnough = true;
    settings.requiredAmountOfTextFields = 0;
    settings.rowHeight = 100;
    return settings;
}

std::optional<std::string> textOrNone(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

} // namespace

PYCalculateViewController::PYCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(pythagorasSettings(), host) {}

frame::CalculationJob
PYCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // Texts and tags are captured by value, so the job does not refer to input after this function
    // has returned.
    return [a = textOrNone(input.text(kA)), aTag = input.tag(kA), b = textOrNone(input.text(kB)),
            bTag = input.tag(kB), c = textOrNone(input.text(kC)),
            cTag = input.tag(kC)](CalculationContext& context) {
        return KivoPythagoras(context.output).calculate(a, aTag, b, bTag, c, cTag);
    };
}

} // namespace quarvel
