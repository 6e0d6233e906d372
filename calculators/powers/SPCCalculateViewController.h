#pragma once

#include "calculators/frame/CalculatorScreen.h"

#include <cstdint>
#include <memory>

namespace quarvel {

// The simple power calculator's input screen: two modes (0 power a^x, 1 root of index k), each
// with a panel of one field of "aTextField" (exponent or index) and one of "xTextField" (base or
// radicand). Fields of one id mirror each other, so a mode change keeps what was typed. Only a
// history pick restores the mode.
class SPCCalculateViewController : public frame::CalculatorScreen {
public:
    static constexpr const char* kFirstId = "aTextField";
    static constexpr const char* kSecondId = "xTextField";

    explicit SPCCalculateViewController(frame::CalculatorHost& host = frame::shellHost());

    std::int64_t mode() const { return selectedMode().value_or(0); }
    std::shared_ptr<ui::View> modeAView() const { return modePanel(0); }
    std::shared_ptr<ui::View> modeBView() const { return modePanel(1); }

protected:
    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;
};

} // namespace quarvel
