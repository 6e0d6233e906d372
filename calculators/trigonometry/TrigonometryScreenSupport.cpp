/*
 * Builds the base settings of a trigonometry screen, with π and minus added to the digit keypad.
 * The result is returned by value, so a screen can add its own fields and modes without affecting
 * another's.
 */
#include "calculators/trigonometry/TrigonometryScreenSupport.h"

#include <utility>

namespace quarvel::trigonometry {

frame::CalculatorSettings trigonometryScreenSettings(std::string manualImageName) {
    using frame::operatorKey;
    frame::CalculatorSettings settings;
    settings.keypad =
        frame::digitKeypad({.afterThree = operatorKey("π"), .beforeCalculate = {operatorKey("-")}});
    settings.marksEmptyFieldsWhenNotEnough = false;
    settings.eventCarriesSteps = true;
    settings.calculatesInBackground = false;
    settings.hasManualButton = true;
    settings.manualButtonAtBottom = true;
    settings.manualImageName = std::move(manualImageName);
    settings.rowHeight = 100;
    return settings;
}

} // namespace quarvel::trigonometry
