#pragma once

#include "calculators/logarithms/LogarithmScreenSupport.h"

namespace quarvel {

// The exponential-growth-and-decay calculator's input screen: the growth typed as factor, rate
// or percentage on a segmented control, with its picture and the growth field's placeholder
// ("a", "r", "p"), and the fields growth, N_0, N(t) and t. Three are filled, so the fourth is
// locked once three hold text. The model runs on the main thread and its graph goes to the
// solution screen.
class EGDCalculateViewController : public logarithms::LogarithmScreen {
public:
    static constexpr const char* kArp = "arpTextField";
    static constexpr const char* kN0 = "n0TextField";
    static constexpr const char* kNT = "nTTextField";
    static constexpr const char* kT = "tTextField";
    static constexpr std::int64_t kRequiredFields = 3;

    explicit EGDCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    // The growth field's placeholder; ErrorManager then locks or frees the fields anew.
    void setMode(std::int64_t mode) override;
};

} // namespace quarvel
