#pragma once

#include "calculators/quadratics/FactorizationScreen.h"

namespace quarvel {

// The factorising calculator's input screen: a, b and c of a·x² + b·x + c. "notEnoughInputValues"
// marks every empty field.
class FQCalculateViewController : public FactorizationScreen {
public:
    explicit FQCalculateViewController(frame::CalculatorHost& host = frame::shellHost());
};

} // namespace quarvel
