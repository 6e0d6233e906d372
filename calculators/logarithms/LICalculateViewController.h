#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SegmentedControl.h"

#include <memory>

namespace quarvel {

// The logarithmic-identities calculator's input screen: six identities on a segmented control,
// a picture of the chosen one, and the fields a, b, u and v. A field the identity does not use
// is hidden, keeps its text, and counts as empty for Calculate and the history record. The
// model runs on the main thread.
class LICalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kA = "aTextField";
    static constexpr const char* kB = "bTextField";
    static constexpr const char* kU = "uTextField";
    static constexpr const char* kV = "vTextField";
    static constexpr int kModeCount = 6;

    LICalculateViewController();

    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const {
        return segmentedControl_;
    }
    const std::shared_ptr<ui::ImageView>& modeImageView() const { return modeImageView_; }

    // Selects the identity, shows its picture and its fields. Any other index is ignored.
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
