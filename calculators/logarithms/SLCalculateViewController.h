#pragma once

#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <array>
#include <memory>

namespace quarvel {

// The simple-logarithm calculator's input screen: four tasks on the mode picker, each with its
// own panel of fields. The copies of one letter share its field id, so they always hold the
// same text. The model runs on the main thread.
class SLCalculateViewController : public logarithms::LogarithmScreen {
public:
    static constexpr const char* kA = "aTextField";
    static constexpr const char* kB = "bTextField";
    static constexpr const char* kC = "cTextField";
    static constexpr const char* kD = "dTextField";
    static constexpr const char* kX = "xTextField";
    static constexpr int kModeCount = 4;

    explicit SLCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    // The panels of modes 0 to 3 (modeAView to modeDView).
    std::array<std::shared_ptr<ui::View>, kModeCount> modeViews() const;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    // Empties the letters the task does not use and sets how many fields it needs.
    void setMode(std::int64_t mode) override;
};

} // namespace quarvel
