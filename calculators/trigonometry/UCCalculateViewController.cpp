/*
 * Sets up an input screen with the fields α and b, where one filled field is enough, and turns the
 * typed texts into a calculation job. The constructor gives the base class its settings;
 * makeCalculation later packs texts and tags into a job.
 */
#include "calculators/trigonometry/UCCalculateViewController.h"

#include "calculators/trigonometry/KivoUnitCircle.h"
#include "calculators/trigonometry/TrigonometryScreenSupport.h"

namespace quarvel {

namespace {

frame::CalculatorSettings unitCircleSettings() {
    auto settings = trigonometry::trigonometryScreenSettings("uc_info");
    settings.fields = {{{"α", "α"}, {"b", "b"}}};
    settings.requiredAmountOfTextFields = 1;
    return settings;
}

} // namespace

UCCalculateViewController::UCCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(unitCircleSettings(), host) {}

bool UCCalculateViewController::isKeyEnabled(const frame::KeySpec& key,
                                             const ui::FloatingLabelTextField& field) const {
    // Only the arc measure holds π.
    return key.title != "π" || field.accessibilityIdentifier() == "b";
}

frame::CalculationJob
UCCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // Captures the results of text() and tag(), not `input`, a reference that may be gone when the
    // job runs.
    return [alpha = input.text("α"), alphaTag = input.tag("α"), b = input.text("b"),
            bTag = input.tag("b")](CalculationContext& context) {
        return KivoUnitCircle(context).calculate(alpha, alphaTag, b, bTag);
    };
}

} // namespace quarvel
