#include "calculators/logarithms/EGDCalculateViewController.h"

#include "calculators/logarithms/KivoExponentialGrowthAndDecay.h"
#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <array>

namespace quarvel {

namespace {

constexpr std::array<const char*, 3> kPlaceholders{"a", "r", "p"};

frame::CalculatorSettings growthSettings() {
    using S = EGDCalculateViewController;
    auto settings = logarithms::logarithmScreenSettings("egd_info");
    settings.fields = {{{S::kArp, kPlaceholders[0]}, {S::kN0, "N₀"}},
                       {{S::kNT, "N(t)"}, {S::kT, "t"}}};
    settings.requiredAmountOfTextFields = S::kRequiredFields;
    return settings;
}

} // namespace

EGDCalculateViewController::EGDCalculateViewController()
    : ModePictureScreen(growthSettings(),
                        {{"a", "egd_ui_a"}, {"1 + r", "egd_ui_b"}, {"1 + p/100", "egd_ui_c"}}) {}

void EGDCalculateViewController::didShowMode(std::size_t mode) {
    if (mode < kPlaceholders.size()) {
        field(kArp)->setPlaceholder(kPlaceholders[mode]);
    }
}

void EGDCalculateViewController::setMode(std::int64_t mode) {
    ModePictureScreen::setMode(mode);
    setRequiredAmountOfTextFields(kRequiredFields);
}

frame::CalculationJob
EGDCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(0);
    return [input, mode](CalculationContext& context) {
        return KivoExponentialGrowthAndDecay(context).calculate(
            input.text(kArp), kArp, input.text(kN0), kN0, input.text(kNT), kNT, input.text(kT), kT,
            mode);
    };
}

} // namespace quarvel
