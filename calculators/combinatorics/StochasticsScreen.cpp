/*
 * Fills in the frame settings that these screens have in common, so that a screen passes in just
 * its fields, mode titles, required field count and extra keys.
 */
#include "calculators/combinatorics/StochasticsScreen.h"

#include <utility>

namespace quarvel::stochastics {

frame::CalculatorSettings screenSettings(frame::FieldLayout fields,
                                         std::vector<std::string> modeTitles,
                                         std::int64_t requiredAmountOfTextFields,
                                         std::vector<frame::KeySpec> extraKeys) {
    using frame::key;
    std::vector<frame::KeySpec> lowRow{key("1"), key("2"), key("3")};
    // Extra keys follow the 3 on the same row, so two of them make a row of five and none leaves
    // it at three. They have to be in place before the row is moved into the keypad.
    lowRow.insert(lowRow.end(), extraKeys.begin(), extraKeys.end());
    frame::CalculatorSettings settings;
    settings.fields = std::move(fields);
    settings.keypad = {
        {key("7"), key("8"), key("9"), frame::deleteKey()},
        {key("4"), key("5"), key("6"), frame::signKey(frame::keyTag::operatorKey)},
        std::move(lowRow),
        {key("0"), frame::calculateKey()},
    };
    settings.historyKeepsEmptyTexts = true;
    settings.marksEmptyFieldsWhenNotEnough = false;
    settings.eventCarriesSteps = true;
    settings.calculatesInBackground = false;
    settings.requiredAmountOfTextFields = requiredAmountOfTextFields;
    settings.hasManualButton = false;
    settings.rowHeight = 100;
    settings.modes = frame::titledModes(modeTitles);
    return settings;
}

} // namespace quarvel::stochastics
