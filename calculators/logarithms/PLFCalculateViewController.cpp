/*
 * Sets up the function calculator's two modes and three rows of fields, and turns the entered
 * texts into a job for the model. Both modes pass the same six texts; only the mode number tells
 * the model which form to solve.
 */
#include "calculators/logarithms/PLFCalculateViewController.h"

#include "calculators/logarithms/KivoPowerAndLogarithmicFunction.h"
#include "calculators/logarithms/LogarithmScreenSupport.h"

namespace quarvel {

namespace {

frame::CalculatorSettings functionSettings() {
    using S = PLFCalculateViewController;
    auto settings =
        logarithms::logarithmScreenSettings("plf_info", {{"z·logₐ(bx+c)+d", "", "plf_ui_a", {}, ""},
                                                         {"z·a⁽ᵇˣ⁺ᶜ⁾+d", "", "plf_ui_b", {}, ""}});
    settings.fields = {
        {{S::kZ, "z"}, {S::kA, "a"}}, {{S::kB, "b"}, {S::kC, "c"}}, {{S::kD, "d"}, {S::kX, "x"}}};
    // Nothing has to be filled in, since empty texts go to the model as they are.
    settings.requiredAmountOfTextFields = 0;
    return settings;
}

} // namespace

PLFCalculateViewController::PLFCalculateViewController(frame::CalculatorHost& host)
    : LogarithmScreen(functionSettings(), host) {}

frame::CalculationJob
PLFCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(0);
    // The job captures copies of the input and the mode, so it reads nothing from the screen when
    // it runs.
    return [input, mode](CalculationContext& context) {
        return KivoPowerAndLogarithmicFunction(context).calculate(
            input.text(kA), kA, input.text(kB), kB, input.text(kC), kC, input.text(kD), kD,
            input.text(kX), kX, input.text(kZ), kZ, mode);
    };
}

} // namespace quarvel
