/*
 * Describes the four modes of the simple logarithm screen in one table and builds everything from
 * it: the panels with their fields, the number of fields required, and the fields to empty on a
 * change of mode. The mode number is the row index throughout, so the table, the panel identifiers
 * and the model must keep the same order. A calculation hands all five texts and the mode to the
 * model.
 */
#include "calculators/logarithms/SLCalculateViewController.h"

#include "calculators/logarithms/KivoSimpleLogarithm.h"
#include "calculators/logarithms/LogarithmScreenSupport.h"

#include <array>
#include <utility>
#include <vector>

namespace quarvel {

namespace {

using Ids = std::vector<const char*>;

// Per mode: the fields of its panel, the fields it empties, how many fields it needs.
struct ModeRow {
    const char* title;
    Ids panel;
    // Together with panel this names each of the five fields exactly once, so a field the mode
    // does not show is one it empties.
    Ids emptied;
    // One less than the panel holds in the first three modes; 0 in the last, which asks for no
    // minimum.
    std::int64_t required;
};

const std::array<ModeRow, SLCalculateViewController::kModeCount>& modeTable() {
    using S = SLCalculateViewController;
    static const std::array<ModeRow, S::kModeCount> rows{{
        {"aˣ = b", {S::kA, S::kX, S::kB}, {S::kC, S::kD}, 2},
        {"x = logₐ b", {S::kX, S::kA, S::kB}, {S::kC, S::kD}, 2},
        {"x = logₐ bᶜ", {S::kX, S::kA, S::kB, S::kC}, {S::kD}, 3},
        {"a⁽ᶜˣ⁺ᵈ⁾ = b", {S::kA, S::kC, S::kD, S::kB}, {S::kX}, 0},
    }};
    return rows;
}

// Compares the characters, not the pointers; an id that matches none of the first four gives "x".
const char* placeholderOf(std::string_view id) {
    return id == SLCalculateViewController::kA   ? "a"
           : id == SLCalculateViewController::kB ? "b"
           : id == SLCalculateViewController::kC ? "c"
           : id == SLCalculateViewController::kD ? "d"
                                                 : "x";
}

frame::CalculatorSettings simpleLogarithmSettings() {
    // Matched to the table's rows by index.
    static const std::array<const char*, SLCalculateViewController::kModeCount> panelIds{
        "modeAView", "modeBView", "modeCView", "modeDView"};
    std::vector<frame::ModeSpec> modes;
    for (std::size_t mode = 0; mode < modeTable().size(); ++mode) {
        std::vector<frame::FieldSpec> row;
        for (const char* id : modeTable()[mode].panel) {
            row.push_back({id, placeholderOf(id)});
        }
        modes.push_back({modeTable()[mode].title, "", "", {std::move(row)}, panelIds[mode]});
    }
    auto settings = logarithms::logarithmScreenSettings("sl_info", std::move(modes));
    // The screen opens in mode 0, so its count has to hold before setMode is ever called.
    settings.requiredAmountOfTextFields = modeTable()[0].required;
    return settings;
}

} // namespace

SLCalculateViewController::SLCalculateViewController(frame::CalculatorHost& host)
    : LogarithmScreen(simpleLogarithmSettings(), host) {}

std::array<std::shared_ptr<ui::View>, SLCalculateViewController::kModeCount>
SLCalculateViewController::modeViews() const {
    std::array<std::shared_ptr<ui::View>, kModeCount> panels;
    for (std::size_t mode = 0; mode < panels.size(); ++mode) {
        panels[mode] = modePanel(static_cast<std::int64_t>(mode));
    }
    return panels;
}

void SLCalculateViewController::setMode(std::int64_t mode) {
    if (mode < 0 || mode >= kModeCount) {
        return;
    }
    const auto index = static_cast<std::size_t>(mode);
    // makeCalculation passes every text whatever the mode, so one left from another mode must not
    // stay behind. An id such as that of a is in several panels, hence the loop over all its
    // fields.
    for (const char* id : modeTable()[index].emptied) {
        for (const auto& field : fields(id)) {
            field->setText("");
        }
    }
    setRequiredAmountOfTextFields(modeTable()[index].required);
}

frame::CalculationJob
SLCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(0);
    return [input, mode](CalculationContext& context) {
        return KivoSimpleLogarithm(context).calculate(input.text(kA), kA, input.text(kB), kB,
                                                      input.text(kC), kC, input.text(kD), kD,
                                                      input.text(kX), kX, mode);
    };
}

} // namespace quarvel
