#pragma once

#include "../CalculatorTestSupport.h"
#include "shell/CalcManager.h"

#include <string>
#include <vector>

namespace quarvel::testsupport {

// The fraction calculators' screens, with the history they write and a pick from it.
class FractionScreenFixture : public CalculatorFixture {
protected:
    static const std::vector<Calculation>& history() {
        return shell::CalcManager::shared().calculations;
    }
    // As if the record had been opened from the history: the next screen restores it.
    static void pick(Calculation record) {
        shell::CalcManager::shared().currentSelectedCalculation = std::move(record);
        shell::CalcManager::shared().saveCurrentSelectedCalculation();
    }
    // The LaTeX of the last step of the screen's last solution.
    static std::string lastLatex(const frame::CalculatorScreen& screen) {
        return screen.solutionSteps().empty() ? std::string()
                                              : screen.solutionSteps().back().at("latexString");
    }
};

} // namespace quarvel::testsupport
