#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SegmentedControl.h"

#include <memory>

namespace quarvel {

// The exponential-growth-and-decay calculator's input screen: the growth typed as factor, rate
// or percentage on a segmented control, with its picture and the growth field's placeholder
// ("a", "r", "p"), and the fields growth, N_0, N(t) and t. Three are filled, so the fourth is
// locked once three hold text. The model runs on the main thread and its graph goes to the
// solution screen.
class EGDCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kArp = "arpTextField";
    static constexpr const char* kN0 = "n0TextField";
    static constexpr const char* kNT = "nTTextField";
    static constexpr const char* kT = "tTextField";
    static constexpr int kModeCount = 3;
    static constexpr std::int64_t kRequiredFields = 3;

    EGDCalculateViewController();

    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const {
        return segmentedControl_;
    }
    const std::shared_ptr<ui::ImageView>& modeImageView() const { return modeImageView_; }

    // Selects the growth form, its picture and placeholder; the texts stay. Any other index is
    // ignored.
    void setMode(std::int64_t mode) override;

    void viewDidLayoutSubviews() override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    std::optional<std::int64_t> selectedMode() const override;
    void buildInputs(ui::StackView& container) override;

private:
    void segmentedControlValueChanged();
    void showMode(std::size_t mode);

    std::shared_ptr<ui::SegmentedControl> segmentedControl_;
    std::shared_ptr<ui::ImageView> modeImageView_;
};

} // namespace quarvel
