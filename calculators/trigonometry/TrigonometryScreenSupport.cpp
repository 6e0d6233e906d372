#include "calculators/trigonometry/TrigonometryScreenSupport.h"

#include "calculators/trigonometry/TrigonometryInputs.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"

#include <utility>

namespace quarvel::trigonometry {

frame::CalculatorSettings trigonometryScreenSettings(std::string manualImageName) {
    using frame::calculateKey;
    using frame::deleteKey;
    using frame::key;
    frame::CalculatorSettings settings;
    settings.keypad = {
        {key("7"), key("8"), key("9"), deleteKey()},
        {key("4"), key("5"), key("6"), key("/", 101)},
        {key("1"), key("2"), key("3"), key("π", 101)},
        {key("0"), key("."), key("-", 101), calculateKey()},
    };
    settings.marksEmptyFieldsWhenNotEnough = false;
    settings.eventCarriesSteps = true;
    settings.calculatesInBackground = false;
    settings.hasManualButton = true;
    settings.manualButtonAtBottom = true;
    settings.manualImageName = std::move(manualImageName);
    settings.rowHeight = 100;
    return settings;
}

std::string summaryOf(const std::vector<std::string>& templates,
                      const std::vector<std::string>& texts) {
    const auto digits = parseDigits(texts, true);
    std::string summary;
    for (std::size_t index = 0; index < templates.size(); ++index) {
        std::string part = templates[index];
        const bool typed = index < texts.size() && !texts[index].empty();
        if (typed && digits && index < digits->size() && (*digits)[index]) {
            const auto at = part.find('?');
            if (at != std::string::npos) {
                // A number in scientific form before the degree sign is braced.
                const std::string value = latexOf(*(*digits)[index]);
                const bool beforeSuperscript = part.compare(at + 1, 1, "^") == 0;
                part.replace(at, 1, beforeSuperscript ? superscriptBase(value) : value);
            }
        }
        summary += (index == 0 ? "" : " \\quad ") + part;
    }
    return summary;
}

frame::CalculationOutcome failureOf(const std::optional<std::string>& errorId,
                                    const std::optional<std::vector<std::int64_t>>& errorTags) {
    return frame::CalculationOutcome::failure(errorId.value_or("inputParameterError"),
                                              errorTags.value_or(std::vector<std::int64_t>{}));
}

void clearSharedState() {
    KivoStringOutput::shared().reset();
    KivoMathOperation::shared().setWithFraction(false);
}

} // namespace quarvel::trigonometry
