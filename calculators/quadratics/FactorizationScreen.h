#pragma once

#include "calculators/frame/CalculatorScreen.h"
#include "calculators/quadratics/FactorizationOutcome.h"

#include <functional>
#include <string>
#include <vector>

namespace quarvel {

// What the AC method and the factorising screens share: the fields a, b and c, the keypad whose
// "-" switches the sign of the whole number, the model call and the history summary
// "a x^2 + b x + c".
class FactorizationScreen : public frame::CalculatorScreen {
public:
    static constexpr const char* kA = "a";
    static constexpr const char* kB = "b";
    static constexpr const char* kC = "c";

    using Model = std::function<FactorizationOutcome(const std::string& a, std::int64_t aTag,
                                                     const std::string& b, std::int64_t bTag,
                                                     const std::string& c, std::int64_t cTag)>;

    // The summary of the three typed texts; absent parts (a text that does not read) show "?".
    static std::string summaryLatex(const std::vector<std::string>& texts);

protected:
    // marksEmptyFields: "notEnoughInputValues" marks every empty field (else the field of the
    // returned tag).
    FactorizationScreen(Model model, bool marksEmptyFields);

    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;

private:
    Model model_;
};

} // namespace quarvel
