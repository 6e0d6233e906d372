/*
 * Configures the identities screen from one table and builds the job that runs its model. The
 * table supplies both the picker entries and the field visibility that setMode applies, so the two
 * stay in step.
 */
#include "calculators/logarithms/LICalculateViewController.h"

#include "calculators/logarithms/KivoLogarithmicIdentities.h"
#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <array>
#include <utility>
#include <vector>

namespace quarvel {

namespace {

struct IdentityRow {
    const char* title;
    const char* picture;
    bool showsB;
    bool showsV;
};

// The position of a row is its mode number, passed on to the model, so reordering rows changes
// which identity is calculated.
constexpr std::array<IdentityRow, LICalculateViewController::kModeCount> kIdentities{{
    {"u·v", "li_ui_a", false, true},
    {"u/v", "li_ui_b", false, true},
    {"uᵛ", "li_ui_c", false, true},
    {"ᵛ√u", "li_ui_d", false, true},
    {"a→b", "li_ui_e", true, false},
    {"aᵇ, uᵛ", "li_mode_f", true, true},
}};

frame::CalculatorSettings identitiesSettings() {
    std::vector<frame::ModeSpec> modes;
    for (const auto& row : kIdentities) {
        modes.push_back({row.title, "", row.picture, {}, ""});
    }
    auto settings = logarithms::logarithmScreenSettings("li_info", std::move(modes));
    settings.fields = {
        {{LICalculateViewController::kA, "a"}, {LICalculateViewController::kB, "b"}},
        {{LICalculateViewController::kU, "u"}, {LICalculateViewController::kV, "v"}}};
    return settings;
}

} // namespace

LICalculateViewController::LICalculateViewController(frame::CalculatorHost& host)
    : LogarithmScreen(identitiesSettings(), host) {}

void LICalculateViewController::setMode(std::int64_t mode) {
    if (mode < 0 || mode >= kModeCount) {
        return;
    }
    // Only b and v carry flags; a and u are not touched here.
    const auto& row = kIdentities[static_cast<std::size_t>(mode)];
    field(kB)->setHidden(!row.showsB);
    field(kV)->setHidden(!row.showsV);
}

frame::CalculationJob
LICalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(0);
    // Captures input and mode by value, so the job does not depend on the caller's input staying
    // alive. Without a chosen mode, mode 0 is used.
    return [input, mode](CalculationContext& context) {
        return KivoLogarithmicIdentities(context).calculate(
            input.text(kA), kA, input.text(kB), kB, input.text(kU), kU, input.text(kV), kV, mode);
    };
}

} // namespace quarvel
