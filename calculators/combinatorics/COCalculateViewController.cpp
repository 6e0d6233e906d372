/*
 * Drives a calculator screen whose modes are the rows of one static table, with the mode number as
 * the row index throughout. The table supplies the segment titles when the settings are built, and
 * setMode later reads the matching row for the name, the picture and the k field. Building the
 * inputs creates the picture view that setMode writes to, so it has to come first. A calculation
 * passes both field texts and the mode on to the model.
 */
#include "calculators/combinatorics/COCalculateViewController.h"

#include "calculators/combinatorics/KivoCombinatorics.h"
#include "calculators/combinatorics/StochasticsScreen.h"
#include "core/LocalizedString.h"

#include <array>

namespace quarvel {

namespace {

struct ModeRow {
    const char* segment;
    // A function rather than a text, so the name is fetched whenever a mode is shown and not once
    // when the static table is built.
    std::string (*name)();
    const char* picture;
    const char* kPlaceholder; // nullptr: k is hidden
};

// Row order is the mode number that also reaches KivoCombinatorics::calculate, so moving a row
// makes the screen show one mode and compute another. A row too few still compiles and leaves null
// pointers in the last entry.
const std::array<ModeRow, KivoCombinatorics::kModeCount>& modeTable() {
    static const std::array<ModeRow, KivoCombinatorics::kModeCount> rows{{
        {"n!", &LocalizedString::permutationWithoutRepetition, "co_ui_a", nullptr},
        {"n!/k!", &LocalizedString::permutationWithRepetition, "co_ui_b", "k1; k2; ... ks"},
        {"n!/(n−k)!", &LocalizedString::variationWithoutRepetition, "co_ui_c", "k"},
        {"nᵏ", &LocalizedString::variationWithRepetition, "co_ui_d", "k"},
        {"(ⁿₖ)", &LocalizedString::combinationWithoutRepetition, "co_ui_e", "k"},
        {"(ⁿ⁺ᵏ⁻¹ₖ)", &LocalizedString::combinationWithRepetition, "co_ui_f", "k"},
    }};
    return rows;
}

frame::CalculatorSettings combinatoricsSettings() {
    std::vector<std::string> segments;
    for (const auto& row : modeTable()) {
        segments.emplace_back(row.segment);
    }
    auto settings = stochastics::screenSettings(
        {{{COCalculateViewController::kN, "n"}}, {{COCalculateViewController::kK, "k"}}},
        std::move(segments), 0, {frame::operatorKey(COCalculateViewController::kListKey)});
    settings.initialMode = 0;
    return settings;
}

} // namespace

COCalculateViewController::COCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(combinatoricsSettings(), host) {}

void COCalculateViewController::buildInputs(ui::StackView& container) {
    // Added before the base class adds its inputs, which puts the picture ahead of them in the
    // container.
    modeImageView_ = std::make_shared<ui::ImageView>();
    modeImageView_->setAccessibilityIdentifier("modeImageView");
    modeImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    container.addArrangedSubview(modeImageView_);
    CalculatorScreen::buildInputs(container);
}

// Matches the identifier by prefix, and takes null (no current field) as a plain no.
bool COCalculateViewController::listKeyTypesInto(const ui::FloatingLabelTextField* field) const {
    return field != nullptr && field->accessibilityIdentifier().starts_with(kK) &&
           selectedMode() == 1;
}

bool COCalculateViewController::isKeyEnabled(const frame::KeySpec& key,
                                             const ui::FloatingLabelTextField& field) const {
    return key.title != kListKey || listKeyTypesInto(&field);
}

void COCalculateViewController::setMode(std::int64_t mode) {
    const auto& row = modeTable()[static_cast<std::size_t>(mode)];
    for (const auto& k : fields(kK)) {
        // Another mode keeps only the first value of a list.
        const auto& text = k->text();
        // "3;4;5" becomes "3", while a text without a separator stays untouched.
        if (const auto separator = text.find(';'); separator != std::string::npos) {
            k->setText(text.substr(0, separator));
        }
        k->setHidden(row.kPlaceholder == nullptr);
        k->setPlaceholder(row.kPlaceholder != nullptr ? row.kPlaceholder : "k");
    }
    if (const auto key = keyButton(kListKey)) {
        // This check reads selectedMode(), not the mode argument, so the key comes out right only
        // once the selection has moved to the new mode.
        setKeyEnabled(*key, listKeyTypesInto(currentTextField().get()));
    }
    fillInLabel()->setText(row.name());
    modeImageView_->setImage(ui::ImageName::resource(row.picture));
    setRequiredAmountOfTextFields(0);
}

frame::CalculationJob
COCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // The job keeps its own k, n and mode instead of a reference to the input, so it can run after
    // this call has returned. Without a mode it computes row 0, n!.
    return [k = input.text(kK), n = input.text(kN),
            mode = input.mode.value_or(0)](CalculationContext& context) {
        return KivoCombinatorics(context).calculate(k, kK, n, kN, mode);
    };
}

} // namespace quarvel
