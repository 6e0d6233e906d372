#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "core/Fraction.h"

#include <string>

namespace quarvel {

// The reduce-fractions calculator's input screen: numerator a over denominator b, each a decimal
// or a simple fraction. The minus key types a minus at the cursor; the model runs on the
// background queue behind the activity cover.
class RFCalculateViewController : public frame::CalculatorScreen {
public:
    RFCalculateViewController();

    // The history summary: \frac{X}{Y} with each input as the model read it.
    static std::string summaryLatex(const Fraction& a, const Fraction& b);

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
};

} // namespace quarvel
