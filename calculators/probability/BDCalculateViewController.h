#pragma once

#include "calculators/probability/ProbabilityScreen.h"

namespace quarvel {

// The binomial distribution screen: P(X ≤ k) (mode 0) or P(X > k) (mode 1) for n trials with
// probability p. A mode change keeps the texts and changes the picture; "." only in the p field.
class BDCalculateViewController : public ProbabilityScreen {
public:
    static constexpr const char* kK = "kTextField";
    static constexpr const char* kN = "nTextField";
    static constexpr const char* kP = "pTextField";

    explicit BDCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    void setMode(std::int64_t mode) override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
};

} // namespace quarvel
