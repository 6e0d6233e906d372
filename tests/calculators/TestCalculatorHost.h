#pragma once

#include "calculators/frame/CalculatorHost.h"

#include <utility>
#include <vector>

namespace quarvel::testsupport {

// The app around a calculator screen, in memory: a history the test reads and seeds directly,
// with the names the shell's history uses, and no store behind it.
class TestCalculatorHost final : public frame::CalculatorHost {
public:
    bool isCalculating() const override { return calculating; }
    void setCalculating(bool value) override { calculating = value; }

    void record(Calculation calculation) override {
        calculations.insert(calculations.begin(), std::move(calculation));
    }
    std::optional<Calculation> takePickedCalculation() override {
        return std::exchange(currentSelectedCalculation, std::nullopt);
    }
    const std::optional<Calculation>& pickedCalculation() const override {
        return currentSelectedCalculation;
    }
    const std::optional<Calculation>& keptInputs() const override { return currentCalculation; }
    void keepInputs(Calculation inputs) override { currentCalculation = std::move(inputs); }
    void forgetInputs() override {
        currentCalculation.reset();
        currentSelectedCalculation.reset();
    }

    std::optional<AppKey> chosenCalculator() const override { return chosen; }
    void showRatingIfNeeded(ui::ViewController& /*screen*/) override { ++ratingChecks; }
    std::size_t calculatorTabIndex() const override { return tabIndex; }

    // The history, newest first; the inputs kept when a screen was left; the history pick.
    std::vector<Calculation> calculations;
    std::optional<Calculation> currentCalculation;
    std::optional<Calculation> currentSelectedCalculation;
    std::optional<AppKey> chosen;
    bool calculating = false;
    std::size_t tabIndex = 1;
    int ratingChecks = 0;
};

} // namespace quarvel::testsupport
