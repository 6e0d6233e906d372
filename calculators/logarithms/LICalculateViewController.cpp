#include "calculators/logarithms/LICalculateViewController.h"

#include "calculators/logarithms/KivoLogarithmicIdentities.h"
#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <array>

namespace quarvel {

namespace {

struct IdentityRow {
    logarithms::ModePicture mode;
    bool showsB;
    bool showsV;
};

constexpr std::array<IdentityRow, LICalculateViewController::kModeCount> kIdentities{{
    {{"u·v", "li_ui_a"}, false, true},
    {{"u/v", "li_ui_b"}, false, true},
    {{"uᵛ", "li_ui_c"}, false, true},
    {{"ᵛ√u", "li_ui_d"}, false, true},
    {{"a→b", "li_ui_e"}, true, false},
    {{"aᵇ, uᵛ", "li_mode_f"}, true, true},
}};

frame::CalculatorSettings identitiesSettings() {
    auto settings = logarithms::logarithmScreenSettings("li_info");
    settings.fields = {
        {{LICalculateViewController::kA, "a"}, {LICalculateViewController::kB, "b"}},
        {{LICalculateViewController::kU, "u"}, {LICalculateViewController::kV, "v"}}};
    return settings;
}

std::vector<logarithms::ModePicture> identityModes() {
    std::vector<logarithms::ModePicture> modes;
    for (const auto& row : kIdentities) {
        modes.push_back(row.mode);
    }
    return modes;
}

} // namespace

LICalculateViewController::LICalculateViewController()
    : ModePictureScreen(identitiesSettings(), identityModes()) {}

void LICalculateViewController::didShowMode(std::size_t mode) {
    const auto& row = kIdentities[mode];
    field(kB)->setHidden(!row.showsB);
    field(kV)->setHidden(!row.showsV);
}

frame::CalculationJob
LICalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(0);
    return [input, mode](CalculationContext& context) {
        return KivoLogarithmicIdentities(context).calculate(
            input.text(kA), kA, input.text(kB), kB, input.text(kU), kU, input.text(kV), kV, mode);
    };
}

} // namespace quarvel
