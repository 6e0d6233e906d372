#pragma once

#include "calculators/frame/CalculatorScreen.h"

namespace quarvel {

// The p-q formula calculator's input screen: p and q of 0 = x² + p·x + q. The model runs on the
// main thread within the tap on Calculate.
class PQCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kP = "p";
    static constexpr const char* kQ = "q";

    explicit PQCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
};

} // namespace quarvel
