#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/TextField.h"

#include <memory>

namespace quarvel {

// The percentage calculator's input screen: part / whole = percentage / 100 %, two of the three
// quantities given. The fields are keyed by their placeholders' string keys, never by the
// translations they show, so a record reopens after a change of language.
class PCCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kPartId = "UIPCpart";
    static constexpr const char* kWholeId = "UIPCwhole";
    static constexpr const char* kPercentId = "UIPCpercent";
    static constexpr const char* kFullId = "UIPCfull";

    explicit PCCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    // The hundred-per-cent field: always "100", disabled, no input.
    const std::shared_ptr<ui::FloatingLabelTextField>& dTextField() const { return dTextField_; }

    void viewDidAppear(bool animated) override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void buildInputs(ui::StackView& container) override;

private:
    std::shared_ptr<ui::FloatingLabelTextField> dTextField_;
};

} // namespace quarvel
