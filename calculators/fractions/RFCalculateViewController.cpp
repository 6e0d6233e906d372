#include "calculators/fractions/RFCalculateViewController.h"

#include "calculators/fractions/KivoReduceFraction.h"

namespace quarvel {

namespace {

constexpr const char* kA = "a";
constexpr const char* kB = "b";

frame::CalculatorSettings reduceFractionSettings() {
    frame::CalculatorSettings settings;
    settings.fields = {{{kA, "a"}}, {{kB, "b"}}};
    // "-" is typed like any key: this calculator has no sign toggle.
    settings.keypad = frame::digitKeypad();
    settings.eventCarriesSteps = true;
    settings.placeholderHasOwnFontAndOffset = false;
    settings.calculatesInBackground = true;
    settings.activityIndicatorDelay = 0.3;
    return settings;
}

} // namespace

RFCalculateViewController::RFCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(reduceFractionSettings(), host) {}

frame::CalculationJob
RFCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // The model keeps its own steps: it needs nothing of the context.
    return [a = input.text(kA), b = input.text(kB), aTag = input.tag(kA), bTag = input.tag(kB)](
               CalculationContext&) { return KivoReduceFraction().calculate(a, aTag, b, bTag); };
}

} // namespace quarvel
