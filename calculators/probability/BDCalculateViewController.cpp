/*
 * Sets up a binomial screen with fields for k, n and p and two modes, and turns what was typed
 * into a calculation job. The job captures the texts, mode and chart style by value and not the
 * screen itself.
 */
#include "calculators/probability/BDCalculateViewController.h"

#include "calculators/probability/KivoBinomialDistribution.h"
#include "core/CalculationContext.h"

namespace quarvel {

BDCalculateViewController::BDCalculateViewController(frame::CalculatorHost& host)
    : ProbabilityScreen({{{{kK, "k"}, {kN, "n"}}, {{kP, "p"}}},
                         {{"P(X ≤ k)", "", "bd_ui_a", {}, ""}, {"P(X > k)", "", "bd_ui_b", {}, ""}},
                         3,
                         "",
                         true},
                        host) {}

// Both modes need k, n and p, so the mode passed in makes no difference here.
void BDCalculateViewController::setMode(std::int64_t /*mode*/) {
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
