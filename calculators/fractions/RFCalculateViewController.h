#pragma once

#include "calculators/frame/CalculatorScreen.h"

namespace quarvel {

// The reduce-fractions calculator's input screen: numerator a over denominator b, each a decimal
// or a simple fraction. The minus key types a minus at the cursor; the model runs on the
// background queue behind the activity cover.
class RFCalculateViewController : public frame::CalculatorScreen {
public:
    explicit RFCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
};

} // namespace quarvel
