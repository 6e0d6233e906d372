/*
 * Runs one screen for two calculations: the factorial of n in mode 0 and the binomial coefficient
 * in mode 1. The inputs are built once with both fields and both brackets, and a mode change then
 * only hides or shows them and adjusts how many fields are required. A calculation job takes the
 * texts and the mode with it and runs the model on the context it is given.
 */
#include "calculators/combinatorics/BCCalculateViewController.h"

#include "calculators/combinatorics/KivoBinomialCoefficient.h"
#include "calculators/combinatorics/StochasticsScreen.h"

namespace quarvel {

namespace {

frame::CalculatorSettings binomialCoefficientSettings() {
    // Each field has a line of its own, n before k. The placeholder "n!" suits mode 0, the mode
    // the screen starts in.
    auto settings = stochastics::screenSettings(
        {{{BCCalculateViewController::kN, "n!"}}, {{BCCalculateViewController::kK, "k"}}},
        {"n!", "(ⁿₖ)"}, 1);
    settings.initialMode = 0;
    return settings;
}

std::shared_ptr<ui::ImageView> bracket(const char* image, const char* id) {
    auto view = std::make_shared<ui::ImageView>(ui::ImageName::resource(image));
    view->setAccessibilityIdentifier(id);
    view->setContentMode(ui::ContentMode::ScaleAspectFit);
    return view;
}

} // namespace

BCCalculateViewController::BCCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(binomialCoefficientSettings(), host) {}

void BCCalculateViewController::buildInputs(ui::StackView& container) {
    // n above k, between the brackets of the coefficient.
    auto row = std::make_shared<ui::StackView>();
    row->setAxis(ui::Axis::Horizontal);
    row->setSpacing(8);
    // The brackets are kept as members because setMode hides and shows them; it dereferences both,
    // so the inputs must be built before a mode is set.
    leftBracket_ = bracket("bc_left_bracket", "leftBracketImageView");
    rightBracket_ = bracket("bc_right_bracket", "rightBracketImageView");
    auto column = std::make_shared<ui::StackView>();
    column->setAxis(ui::Axis::Vertical);
    column->setSpacing(16);
    // Both lines go into one column, so the order in the settings decides that n stands above k.
    for (const auto& line : settings().fields) {
        for (const auto& item : line) {
            column->addArrangedSubview(makeInputField(item));
        }
    }
    row->addArrangedSubview(leftBracket_);
    row->addArrangedSubview(column);
    row->addArrangedSubview(rightBracket_);
    container.addArrangedSubview(row);
}

void BCCalculateViewController::setMode(std::int64_t mode) {
    const bool coefficient = mode == 1;
    field(kN)->setPlaceholder(coefficient ? "n" : "n!");
    for (const auto& k : fields(kK)) {
        k->setHidden(!coefficient);
        // Clearing k when it is hidden keeps an old entry from reaching a factorial calculation:
        // after "5" over "2", switching to mode 0 leaves only the 5.
        if (!coefficient) {
            k->setText("");
        }
    }
    leftBracket_->setHidden(!coefficient);
    rightBracket_->setHidden(!coefficient);
    // Must match the visible fields: n and k for the coefficient, n alone for the factorial.
    setRequiredAmountOfTextFields(coefficient ? 2 : 1);
}

frame::CalculationJob
BCCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // The job owns copies of the texts and the mode, so it does not depend on the input object
    // when it runs. Without a chosen mode it calculates the factorial. Note that the model takes k
    // before n.
    return [k = input.text(kK), n = input.text(kN),
            mode = input.mode.value_or(0)](CalculationContext& context) {
        return KivoBinomialCoefficient(context).calculate(k, kK, n, kN, mode);
    };
}

} // namespace quarvel
