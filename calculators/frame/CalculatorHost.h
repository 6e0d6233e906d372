#pragma once

#include "core/AppKey.h"
#include "core/Calculation.h"

#include <cstddef>
#include <optional>

namespace quarvel::ui {
class ViewController;
}

namespace quarvel::frame {

// What a calculator screen needs of the application around it: the history, the calculator the
// user has chosen, the rating prompt, the one-calculation-at-a-time flag and where the calculator
// tab is. Screens reach the shell only through this, so a screen can be tested with a host of
// its own.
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
    // The pick waiting to be taken, left where it is.
    virtual const std::optional<Calculation>& pickedCalculation() const = 0;
    // The inputs a calculator screen left behind.
    virtual const std::optional<Calculation>& keptInputs() const = 0;
    virtual void keepInputs(Calculation inputs) = 0;
    // Clear all: neither the kept inputs nor a pick come back.
    virtual void forgetInputs() = 0;

    // The calculator chosen in the shell; none before the first choice, while a calculator
    // screen stands in for the empty calculator tab.
    virtual std::optional<AppKey> chosenCalculator() const = 0;

    virtual void showRatingIfNeeded(ui::ViewController& screen) = 0;
    virtual std::size_t calculatorTabIndex() const = 0;
};

// The running application's host: the shell's history, rating prompt and state.
CalculatorHost& shellHost();

} // namespace quarvel::frame
