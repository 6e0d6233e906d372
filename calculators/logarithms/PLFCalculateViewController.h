#pragma once

#include "calculators/logarithms/LogarithmScreenSupport.h"

namespace quarvel {

// The power-and-logarithmic-function calculator's input screen: the logarithmic or exponential
// form on the mode picker, each with its picture, and the six fields a, b, c, d, x, z, which both
// forms use. An empty parameter takes the model's default, so no field is ever locked. The
// model runs on the main thread and its graph goes to the solution screen.
class PLFCalculateViewController : public logarithms::LogarithmScreen {
public:
    static constexpr const char* kA = "aTextField";
    static constexpr const char* kB = "bTextField";
    static constexpr const char* kC = "cTextField";
    static constexpr const char* kD = "dTextField";
    static constexpr const char* kX = "xTextField";
    static constexpr const char* kZ = "zTextField";

    explicit PLFCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
};

} // namespace quarvel
