#include "calculators/trigonometry/UCCalculateViewController.h"

#include "calculators/trigonometry/KivoUnitCircle.h"
#include "calculators/trigonometry/TrigonometryScreenSupport.h"

#include <utility>

namespace quarvel {

namespace {

frame::CalculatorSettings unitCircleSettings() {
    auto settings = trigonometry::trigonometryScreenSettings("uc_info");
    settings.fields = {{{"α", "α"}, {"b", "b"}}};
    settings.requiredAmountOfTextFields = 1;
    return settings;
}

} // namespace

UCCalculateViewController::UCCalculateViewController() : CalculatorScreen(unitCircleSettings()) {}

bool UCCalculateViewController::isKeyEnabled(const frame::KeySpec& key,
                                             const ui::FloatingLabelTextField& field) const {
    // Only the arc measure holds π.
    return key.title != "π" || field.accessibilityIdentifier() == "b";
}

void UCCalculateViewController::showInputError(const InputFailure& failure,
                                               const TextFieldList& fields) {
    CalculatorScreen::showInputError(failure, fields);
    trigonometry::clearSharedState();
}

frame::CalculationJob
UCCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    return [input] {
        KivoUnitCircle model;
        auto result =
            model.calculate(input.text("α"), input.tag("α"), input.text("b"), input.tag("b"));
        if (result.errorId || !result.solutionSteps) {
            return trigonometry::failureOf(result.errorId, result.errorTags);
        }
        frame::CalculationOutcome outcome;
        outcome.steps = std::move(result.solutionSteps);
        outcome.chartRows = std::move(result.chartSteps).value_or(ChartRows{});
        outcome.summary = trigonometry::summaryOf({"\\alpha = ?^{\\circ}", "b = ?"},
                                                  {input.text("α"), input.text("b")});
        return outcome;
    };
}

} // namespace quarvel
