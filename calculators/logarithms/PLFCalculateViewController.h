#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SegmentedControl.h"

#include <memory>

namespace quarvel {

// The power-and-logarithmic-function calculator's input screen: the logarithmic or exponential
// form on a segmented control with its picture, and the six fields a, b, c, d, x, z, which both
// forms use. An empty parameter takes the model's default, so no field is ever locked. The
// model runs on the main thread and its graph goes to the solution screen.
class PLFCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kA = "aTextField";
    static constexpr const char* kB = "bTextField";
    static constexpr const char* kC = "cTextField";
    static constexpr const char* kD = "dTextField";
    static constexpr const char* kX = "xTextField";
    static constexpr const char* kZ = "zTextField";
    static constexpr int kModeCount = 2;

    PLFCalculateViewController();

    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const {
        return segmentedControl_;
    }
    const std::shared_ptr<ui::ImageView>& modeImageView() const { return modeImageView_; }

    // Selects the form and shows its picture; the texts stay. Any other index is ignored.
    void setMode(std::int64_t mode) override;

    void viewDidLayoutSubviews() override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    std::optional<std::int64_t> selectedMode() const override;
    void buildInputs(ui::StackView& container) override;

private:
    void segmentedControlValueChanged();

    std::shared_ptr<ui::SegmentedControl> segmentedControl_;
    std::shared_ptr<ui::ImageView> modeImageView_;
};

} // namespace quarvel
