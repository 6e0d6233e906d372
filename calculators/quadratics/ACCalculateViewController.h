#pragma once

#include "calculators/quadratics/FactorizationScreen.h"

namespace quarvel {

// The AC method calculator's input screen: a, b and c of a·x² + b·x + c. An error marks the
// field the model names, "notEnoughInputValues" too (the first empty field).
class ACCalculateViewController : public FactorizationScreen {
public:
    explicit ACCalculateViewController(frame::CalculatorHost& host = frame::shellHost());
};

} // namespace quarvel
