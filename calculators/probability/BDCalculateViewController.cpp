#include "calculators/probability/BDCalculateViewController.h"

#include "calculators/probability/KivoBinomialDistribution.h"
#include "core/CalculationContext.h"

namespace quarvel {

BDCalculateViewController::BDCalculateViewController()
    : ProbabilityScreen(
          {{{{kK, "k"}, {kN, "n"}}, {{kP, "p"}}}, {"P(X ≤ k)", "P(X > k)"}, 3, "bd_ui_a", true}) {}

void BDCalculateViewController::setMode(std::int64_t mode) {
    if (!selectModeSegment(mode)) {
        return;
    }
    showPicture(mode == KivoBinomialDistribution::atMostMode ? "bd_ui_a" : "bd_ui_b");
    setRequiredAmountOfTextFields(3);
}

frame::CalculationJob
BDCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(KivoBinomialDistribution::atMostMode);
    return [k = input.text(kK), n = input.text(kN), p = input.text(kP), mode,
            style = chartStyle()](CalculationContext& context) {
        return KivoBinomialDistribution(context, style).calculate(k, kK, n, kN, p, kP, mode);
    };
}

} // namespace quarvel
