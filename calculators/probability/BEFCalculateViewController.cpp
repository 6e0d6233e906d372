#include "calculators/probability/BEFCalculateViewController.h"

#include "calculators/probability/KivoBernoulliFormula.h"

namespace quarvel {

BEFCalculateViewController::BEFCalculateViewController()
    : ProbabilityScreen({{{{kK, "k"}, {kN, "n"}}, {{kP, "p"}}}, {}, 3, "bef_ui", true}) {}

frame::CalculationJob
BEFCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    return [input, style = chartStyle()] {
        KivoBernoulliFormula model(style);
        return outcomeOf(
            model.calculate(input.text(kK), kK, input.text(kN), kN, input.text(kP), kP));
    };
}

} // namespace quarvel
