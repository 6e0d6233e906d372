#pragma once

#include "calculators/probability/ProbabilityScreen.h"

namespace quarvel {

// The Bernoulli formula screen: k successes in n trials with probability p; no modes, "." only
// in the p field.
class BEFCalculateViewController : public ProbabilityScreen {
public:
    static constexpr const char* kK = "kTextField";
    static constexpr const char* kN = "nTextField";
    static constexpr const char* kP = "pTextField";

    explicit BEFCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
};

} // namespace quarvel
