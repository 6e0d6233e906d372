#pragma once

#include "calculators/probability/ProbabilityScreen.h"

#include <memory>

namespace quarvel {

// The Bernoulli experiment screen: the counts of successes and failures (mode 0, both needed)
// or the probability p or q (mode 1, one of them). A mode change empties both fields; the "."
// key shows in probability mode and the symbol row in counts mode.
class BECalculateViewController : public ProbabilityScreen {
public:
    static constexpr const char* kP = "pTextField";
    static constexpr const char* kQ = "qTextField";

    explicit BECalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    const std::shared_ptr<ui::StackView>& symbolStackView() const { return symbolStackView_; }

    void setMode(std::int64_t mode) override;

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void addOwnViews(ui::StackView& container) override;

private:
    std::shared_ptr<ui::StackView> symbolStackView_;
};

} // namespace quarvel
