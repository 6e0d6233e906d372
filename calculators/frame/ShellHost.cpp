/*
 * Connects the calculator screens to the shell through the CalculatorHost interface. History
 * records, the picked calculation and the kept inputs go to the shared CalcManager; the busy flag,
 * rating prompt, chosen calculator and tab index go to other parts of the shell. Screens get the
 * one host from shellHost(), so they all see the same pick and kept inputs.
 */
#include "calculators/frame/CalculatorHost.h"
#include "presentation/ShellServices.h"
#include "shell/CalcManager.h"
#include "shell/RatingViewController.h"
#include "shell/ShellState.h"

namespace quarvel::frame {
namespace {

// Holds no state of its own: every call goes to the shell's single instances.
class ShellHost final : public CalculatorHost {
public:
    bool isCalculating() const override { return shell::isCalculating(); }
    void setCalculating(bool calculating) override { shell::setCalculating(calculating); }

    void record(Calculation calculation) override {
        shell::CalcManager::shared().insertCalculation(std::move(calculation));
    }

    std::optional<Calculation> takePickedCalculation() override {
        auto& history = shell::CalcManager::shared();
        if (!history.currentSelectedCalculation) {
            return std::nullopt;
        }
        // Moving from an optional leaves it engaged, so reset() is needed to make the pick count
        // as taken. It comes before the save, so that the pick is no longer set when the save
        // runs.
        auto picked = std::move(history.currentSelectedCalculation);
        history.currentSelectedCalculation.reset();
        history.saveCurrentSelectedCalculation();
        return picked;
    }

    // Returns a reference to the manager's own optional: after takePickedCalculation() it reads as
    // empty, so a caller that needs the values must use the taken copy.
    const std::optional<Calculation>& pickedCalculation() const override {
        return shell::CalcManager::shared().currentSelectedCalculation;
    }

    const std::optional<Calculation>& keptInputs() const override {
        return shell::CalcManager::shared().currentCalculation;
    }

    void keepInputs(Calculation inputs) override {
        auto& history = shell::CalcManager::shared();
        history.currentCalculation = std::move(inputs);
        history.saveCurrentSelectedCalculation();
    }

    // Drops the waiting pick along with the kept inputs, so neither is left for a later restore.
    void forgetInputs() override {
        auto& history = shell::CalcManager::shared();
        history.currentCalculation.reset();
        history.saveCurrentSelectedCalculation();
        history.currentSelectedCalculation.reset();
        history.saveCurrentSelectedCalculation();
    }

    std::optional<AppKey> chosenCalculator() const override { return currentAppKey(); }

    void showRatingIfNeeded(ui::ViewController& screen) override {
        shell::RatingViewController::shared()->showRatingIfNeeded(screen);
    }

    std::size_t calculatorTabIndex() const override { return shell::calculatorTabIndex(); }
};

} // namespace

CalculatorHost& shellHost() {
    // Created on the first call and kept until the program ends, so the reference can be held by
    // screens.
    static ShellHost host;
    return host;
}

} // namespace quarvel::frame
