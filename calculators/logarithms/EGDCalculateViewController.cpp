/*
 * Sets up the growth and decay screen and hands its four texts to the model. growthSettings()
 * declares the modes and fields, setMode() fits the growth field to the chosen mode, and
 * makeCalculation() packs the input into a job for the frame to run.
 */
#include "calculators/logarithms/EGDCalculateViewController.h"

#include "calculators/logarithms/KivoExponentialGrowthAndDecay.h"
#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <array>

namespace quarvel {

namespace {

// Indexed by mode, in the order of the modes in growthSettings(): mode 1, "1 + r", shows "r".
// Entry 0 is also the placeholder the field starts with.
constexpr std::array<const char*, 3> kPlaceholders{"a", "r", "p"};

frame::CalculatorSettings growthSettings() {
    using S = EGDCalculateViewController;
    auto settings =
        logarithms::logarithmScreenSettings("egd_info", {{"a", "", "egd_ui_a", {}, ""},
                                                         {"1 + r", "", "egd_ui_b", {}, ""},
                                                         {"1 + p/100", "", "egd_ui_c", {}, ""}});
    settings.fields = {{{S::kArp, kPlaceholders[0]}, {S::kN0, "N₀"}},
                       {{S::kNT, "N(t)"}, {S::kT, "t"}}};
    settings.requiredAmountOfTextFields = S::kRequiredFields;
    return settings;
}

} // namespace

EGDCalculateViewController::EGDCalculateViewController(frame::CalculatorHost& host)
    : LogarithmScreen(growthSettings(), host) {}

void EGDCalculateViewController::setMode(std::int64_t mode) {
    if (mode >= 0 && static_cast<std::size_t>(mode) < kPlaceholders.size()) {
        field(kArp)->setPlaceholder(kPlaceholders[static_cast<std::size_t>(mode)]);
    }
    setRequiredAmountOfTextFields(kRequiredFields);
}

frame::CalculationJob
EGDCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // No chosen segment counts as mode 0, in line with the starting placeholder.
    const auto mode = input.mode.value_or(0);
    // The job owns copies of input and mode and does not capture the screen, so it does not depend
    // on the screen's lifetime or later edits.
    return [input, mode](CalculationContext& context) {
        return KivoExponentialGrowthAndDecay(context).calculate(
            input.text(kArp), kArp, input.text(kN0), kN0, input.text(kNT), kNT, input.text(kT), kT,
            mode);
    };
}

} // namespace quarvel
