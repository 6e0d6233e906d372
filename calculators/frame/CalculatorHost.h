#pragma once

#include "core/Calculation.h"

#include <cstddef>
#include <optional>

namespace quarvel::ui {
class ViewController;
}

namespace quarvel::frame {

// What the frame needs of the application around it: the history, the rating prompt, the
// one-calculation-at-a-time flag and where the calculator tab is. The frame reaches the shell
// only through this, so a screen can be tested with a host of its own.
class CalculatorHost {
public:
    virtual ~CalculatorHost() = default;

    // Set while any screen calculates; a second Calculate, key or Clear all waits for it.
    virtual bool isCalculating() const = 0;
    virtual void setCalculating(bool calculating) = 0;

    // A successful calculation's record, newest first in the history.
    virtual void record(Calculation calculation) = 0;
    // A history pick the next calculator screen restores, handed over once.
    virtual std::optional<Calculation> takePickedCalculation() = 0;
    // The inputs a calculator screen left behind.
    virtual const std::optional<Calculation>& keptInputs() const = 0;
    virtual void keepInputs(Calculation inputs) = 0;
    // Clear all: neither the kept inputs nor a pick come back.
    virtual void forgetInputs() = 0;

    virtual void showRatingIfNeeded(ui::ViewController& screen) = 0;
    virtual std::size_t calculatorTabIndex() const = 0;
};

// The running application's host: the shell's history, rating prompt and state.
CalculatorHost& shellHost();

} // namespace quarvel::frame
