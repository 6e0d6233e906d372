#pragma once

#include "calculators/frame/CalculatorScreen.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quarvel {

// What the AC method and the factorising screens share: the fields a, b and c, the keypad whose
// "-" switches the sign of the whole number, and the model call.
class FactorizationScreen : public frame::CalculatorScreen {
public:
    static constexpr const char* kA = "a";
    static constexpr const char* kB = "b";
    static constexpr const char* kC = "c";

    using Model = std::function<CalculationResult(
        CalculationContext& context, const std::string& a, std::int64_t aTag, const std::string& b,
        std::int64_t bTag, const std::string& c, std::int64_t cTag)>;

protected:
    // marksEmptyFields: "notEnoughInputValues" marks every empty field (else the field of the
    // returned tag).
    FactorizationScreen(Model model, bool marksEmptyFields, frame::CalculatorHost& host);

    frame::CalculationJob makeCalculation(const frame::CalculationInput& input) override;

private:
    Model model_;
};

} // namespace quarvel
