#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "core/OperatorType.h"
#include "platform/ui/SegmentedControl.h"

#include <cstdint>
#include <memory>

namespace quarvel {

// The simple fraction calculator's input screen: a/b, the operator chosen with a segmented
// control and shown between the fractions, and c/d.
class SFCCalculateViewController : public frame::CalculatorScreen {
public:
    explicit SFCCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    // Selects the operator by its raw value; the sign shows "+" for a value that names none.
    void selectOperator(std::int64_t index);
    void segmentedControlValueChanged(ui::SegmentedControl& control);

    std::int64_t operatorType() const { return operatorType_; }
    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const {
        return segmentedControl_;
    }
    const std::shared_ptr<ui::Label>& signLabel() const { return signLabel_; }

    void viewDidLoad() override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void buildInputs(ui::StackView& container) override;
    void didRestoreCalculation(const Calculation& record) override;

private:
    OperatorType selectedOperator() const;

    std::int64_t operatorType_ = 0;
    std::shared_ptr<ui::SegmentedControl> segmentedControl_;
    std::shared_ptr<ui::Label> signLabel_;
};

} // namespace quarvel
