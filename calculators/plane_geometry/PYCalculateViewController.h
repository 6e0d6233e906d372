#pragma once

#include "calculators/frame/CalculatorScreen.h"

namespace quarvel {

// The Pythagoras calculator's input screen: the single fields "a", "b" and "c" with tags of
// their own, no modes and no help image; "-" types a minus at the cursor. The history summary
// shows the sides as the model used them.
class PYCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kA = "a";
    static constexpr const char* kB = "b";
    static constexpr const char* kC = "c";

    explicit PYCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
};

} // namespace quarvel
