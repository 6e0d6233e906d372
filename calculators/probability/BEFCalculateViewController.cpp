/*
 * Sets up a screen without modes for k, n and p, all three required, and hands their texts with
 * the chart style to KivoBernoulliFormula in a job that captures them by value.
 */
#include "calculators/probability/BEFCalculateViewController.h"

#include "calculators/probability/KivoBernoulliFormula.h"
#include "core/CalculationContext.h"

namespace quarvel {

BEFCalculateViewController::BEFCalculateViewController(frame::CalculatorHost& host)
    : ProbabilityScreen({{{{kK, "k"}, {kN, "n"}}, {{kP, "p"}}}, {}, 3, "bef_ui", true}, host) {}

frame::CalculationJob
BEFCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    return [k = input.text(kK), n = input.text(kN), p = input.text(kP),
            style = chartStyle()](CalculationContext& context) {
        return KivoBernoulliFormula(context, style).calculate(k, kK, n, kN, p, kP);
    };
}

} // namespace quarvel
