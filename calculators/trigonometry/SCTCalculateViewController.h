#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "core/TrigonometricType.h"
#include "platform/ui/Label.h"

#include <memory>

namespace quarvel {

// The sine-cosine-tangent calculator's input screen: the function on a segmented control
// (sin, cos, tan) with its formula, and the fields a, b, k and x. Empty a, b and k take the
// model's defaults, which the history record keeps. It is also the screen of "SCTMain" shown
// while no calculator is chosen; then it neither restores nor keeps any inputs.
class SCTCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr int kFunctionCount = 3;

    explicit SCTCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    TrigonometricType trigonometricType() const { return trigonometricType_; }
    const std::shared_ptr<ui::Label>& functionLabel() const { return functionLabel_; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    // Picks the function: segment, label and type; any other index changes nothing.
    void setMode(std::int64_t mode) override;
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    bool isKeyEnabled(const frame::KeySpec& key,
                      const ui::FloatingLabelTextField& field) const override;
    void buildInputs(ui::StackView& container) override;
    // Only a sine-cosine-tangent record with one of the three functions is this screen's; as the
    // placeholder of no calculator the screen takes nothing, so the records stay for the
    // calculator that is chosen next.
    bool restoresOnLoad() const override { return isChosenCalculator(); }
    bool restoresPick(const Calculation& picked) const override;

private:
    bool isChosenCalculator() const;

    std::shared_ptr<ui::Label> functionLabel_;
    TrigonometricType trigonometricType_ = TrigonometricType::sin;
};

} // namespace quarvel
