#pragma once

#include "calculators/frame/CalculatorScreen.h"

namespace quarvel {

// The rule of proportion's input screen: a/b = c/d, three of the four terms given. Once three
// fields hold text the fourth is greyed.
class ROPCalculateViewController : public frame::CalculatorScreen {
public:
    explicit ROPCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    void viewDidAppear(bool animated) override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void buildInputs(ui::StackView& container) override;
};

} // namespace quarvel
