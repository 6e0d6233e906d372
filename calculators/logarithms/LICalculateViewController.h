#pragma once

#include "calculators/logarithms/LogarithmScreenSupport.h"

namespace quarvel {

// The logarithmic-identities calculator's input screen: six identities on the mode picker,
// each with its picture, and the fields a, b, u and v. A field the identity does not use
// is hidden, keeps its text, and counts as empty for Calculate and the history record. The
// model runs on the main thread.
class LICalculateViewController : public logarithms::LogarithmScreen {
public:
    static constexpr const char* kA = "aTextField";
    static constexpr const char* kB = "bTextField";
    static constexpr const char* kU = "uTextField";
    static constexpr const char* kV = "vTextField";
    static constexpr int kModeCount = 6;

    explicit LICalculateViewController(frame::CalculatorHost& host = frame::shellHost());

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    // Shows the identity's fields.
    void setMode(std::int64_t mode) override;
};

} // namespace quarvel
