#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <cstdint>
#include <memory>

namespace quarvel {

// The hypothesis test calculator's input screen: six modes A to F on the frame's picker; H0 and n
// always, the bounds k1 and k2 in the panel of mode A or B (each bound has a field in both, with
// one shared text), α with the picture of the decision rule in the panel of modes C to F. Only
// the α and H0 fields take a decimal point. The model runs on the main thread.
class HTTIECalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kAlpha = "alphaTextField";
    static constexpr const char* kH0 = "h0TextField";
    static constexpr const char* kK1 = "k1TextField";
    static constexpr const char* kK2 = "k2TextField";
    static constexpr const char* kN = "nTextField";
    static constexpr int kModeCount = 6;

    explicit HTTIECalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    const std::shared_ptr<ui::StackView>& modeAStackView() const { return modeAStackView_; }
    const std::shared_ptr<ui::StackView>& modeBStackView() const { return modeBStackView_; }
    const std::shared_ptr<ui::StackView>& modeCDEFStackView() const { return modeCDEFStackView_; }
    const std::shared_ptr<ui::ImageView>& modeImageView() const { return modeImageView_; }
    const std::shared_ptr<ui::Label>& h0Label() const { return h0Label_; }
    const std::shared_ptr<ui::Label>& nLabel() const { return nLabel_; }
    const std::shared_ptr<ui::Label>& alphaLabel() const { return alphaLabel_; }
    // Every field of a bound, one per panel that shows it.
    TextFieldList k1TextField() const { return fields(kK1); }
    TextFieldList k2TextField() const { return fields(kK2); }

    // The labels' texts in the current language.
    void setUpLabels();
    void viewDidLoad() override;

protected:
    // Empties the fields the mode does not use (α in A and B, the bounds in C to F) and shows
    // the picture of its decision rule; the frame shows the mode's panel.
    void setMode(std::int64_t mode) override;
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    bool isKeyEnabled(const frame::KeySpec& key,
                      const ui::FloatingLabelTextField& field) const override;
    void buildInputs(ui::StackView& container) override;

private:
    void applyDecimalPointRule();

    std::shared_ptr<ui::StackView> modeAStackView_;
    std::shared_ptr<ui::StackView> modeBStackView_;
    std::shared_ptr<ui::StackView> modeCDEFStackView_;
    std::shared_ptr<ui::ImageView> modeImageView_;
    std::shared_ptr<ui::Label> h0Label_;
    std::shared_ptr<ui::Label> nLabel_;
    std::shared_ptr<ui::Label> alphaLabel_;
};

} // namespace quarvel
