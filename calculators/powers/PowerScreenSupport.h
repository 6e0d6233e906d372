#pragma once

#include "calculators/frame/CalculatorScreen.h"

#include <string>
#include <utility>

namespace quarvel {

// What the power and logarithm screens share: the digit keypad with the screen's "-" key (typed
// where the cursor is, or the sign toggle), every input recorded with its empty texts, the model
// naming the missing fields, and the help button below the keypad, clear of the mode control.
inline frame::CalculatorSettings
powerScreenSettings(std::string manualImageName,
                    frame::KeySpec minusKey = frame::operatorKey("-")) {
    frame::CalculatorSettings settings;
    frame::DigitKeypad keys;
    keys.afterThree = std::move(minusKey);
    settings.keypad = frame::digitKeypad(std::move(keys));
    settings.historyKeepsEmptyTexts = true;
    settings.marksEmptyFieldsWhenNotEnough = false;
    settings.hasManualButton = true;
    settings.manualButtonAtBottom = true;
    settings.manualImageName = std::move(manualImageName);
    return settings;
}

} // namespace quarvel
