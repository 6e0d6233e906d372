#include "calculators/powers/SPCCalculateViewController.h"

#include "calculators/powers/KivoSimplePowerCalculator.h"
#include "calculators/powers/PowerScreenSupport.h"

#include <utility>

namespace quarvel {

namespace {

frame::CalculatorSettings simplePowerSettings() {
    using S = SPCCalculateViewController;
    // An empty index means 2, so the model names the fields that are really missing.
    auto settings = powerScreenSettings("spc_info");
    // Tags follow the ids, so both fields of one input answer to the same tag.
    settings.modes = {
        {"aˣ", "", "", {{{S::kSecondId, "a", 2}, {S::kFirstId, "x", 1}}}, "modeAView"},
        {"ᵏ√a", "", "", {{{S::kFirstId, "k", 1}, {S::kSecondId, "a", 2}}}, "modeBView"},
    };
    settings.initialMode = KivoSimplePowerCalculator::powerMode;
    return settings;
}

} // namespace

SPCCalculateViewController::SPCCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(simplePowerSettings(), host) {}

frame::CalculationJob
SPCCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    return [first = input.text(kFirstId), second = input.text(kSecondId),
            mode = input.mode.value_or(KivoSimplePowerCalculator::powerMode)](
               CalculationContext& context) {
        return KivoSimplePowerCalculator(context).calculate(first, kFirstId, second, kSecondId,
                                                            mode);
    };
}

} // namespace quarvel
