#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/SegmentedControl.h"

#include <array>
#include <memory>

namespace quarvel {

// The simple-logarithm calculator's input screen: four tasks on a segmented control, each with
// its own panel of fields. The copies of one letter share its field id, so they always hold the
// same text. The model runs on the main thread.
class SLCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kA = "aTextField";
    static constexpr const char* kB = "bTextField";
    static constexpr const char* kC = "cTextField";
    static constexpr const char* kD = "dTextField";
    static constexpr const char* kX = "xTextField";
    static constexpr int kModeCount = 4;

    SLCalculateViewController();

    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const {
        return segmentedControl_;
    }
    // The panels of modes 0 to 3 (modeAView to modeDView).
    const std::array<std::shared_ptr<ui::StackView>, kModeCount>& modeViews() const {
        return modeViews_;
    }

    // Shows the task's panel, empties the letters it does not use and sets how many fields it
    // needs. Any other index is ignored.
    void setMode(std::int64_t mode) override;

    void viewDidLayoutSubviews() override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    std::optional<std::int64_t> selectedMode() const override;
    void buildInputs(ui::StackView& container) override;

private:
    void segmentedControlValueChanged();

    std::shared_ptr<ui::SegmentedControl> segmentedControl_;
    std::array<std::shared_ptr<ui::StackView>, kModeCount> modeViews_;
};

} // namespace quarvel
