#pragma once

#include "calculators/frame/CalculatorScreen.h"

namespace quarvel {

// The unit-circle calculator's input screen: the angle in degrees (α) or in radians (b); text in
// one field locks the other. "π" types only into b.
class UCCalculateViewController : public frame::CalculatorScreen {
public:
    explicit UCCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    bool isKeyEnabled(const frame::KeySpec& key,
                      const ui::FloatingLabelTextField& field) const override;
};

} // namespace quarvel
