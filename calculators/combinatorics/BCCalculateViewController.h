#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/ImageView.h"

#include <memory>

namespace quarvel {

// The binomial coefficient screen: n! (mode 0) or n over k between two brackets (mode 1).
class BCCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kK = "kTextField";
    static constexpr const char* kN = "nTextField";

    explicit BCCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    const std::shared_ptr<ui::ImageView>& leftBracketImageView() const { return leftBracket_; }
    const std::shared_ptr<ui::ImageView>& rightBracketImageView() const { return rightBracket_; }

protected:
    // Mode 1 shows k and the brackets and needs both fields; mode 0 hides and empties k and
    // needs n alone. Any other index is ignored.
    void setMode(std::int64_t mode) override;
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
    void buildInputs(ui::StackView& container) override;

private:
    std::shared_ptr<ui::ImageView> leftBracket_;
    std::shared_ptr<ui::ImageView> rightBracket_;
};

} // namespace quarvel
