/*
 * Sets up four fields for a/b = c/d and packs their texts and tags into a job for the proportion
 * model. The ids in kIds tie the steps together: they name the fields in the settings and find the
 * same fields again in the input.
 */
#include "calculators/fractions/ROPCalculateViewController.h"

#include "calculators/fractions/KivoRuleOfProportion.h"
#include "calculators/fractions/ProportionScreenSupport.h"

#include <array>
#include <string>

namespace quarvel {

namespace {

constexpr std::array<const char*, 4> kIds{"a", "b", "c", "d"};

} // namespace

// Laid out by buildInputs as a/b = c/d; the placeholders are the history keys, so every record
// restores into its fields.
ROPCalculateViewController::ROPCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(
          proportionSettings({{kIds[0], "a"}, {kIds[1], "b"}, {kIds[2], "c"}, {kIds[3], "d"}}, 3),
          host) {}

void ROPCalculateViewController::buildInputs(ui::StackView& container) {
    const auto& items = settings().fields.front();
    // Without a tag of its own a field is numbered by creation order, so a to d get 1 to 4.
    // Separate statements fix that order; arguments of one call could be evaluated in any order.
    auto a = makeInputField(items[0]);
    auto b = makeInputField(items[1]);
    auto c = makeInputField(items[2]);
    auto d = makeInputField(items[3]);
    layOutProportion(container, a, b, c, d);
}

void ROPCalculateViewController::viewDidAppear(bool animated) {
    CalculatorScreen::viewDidAppear(animated);
    errorManager().updateFields();
}

frame::CalculationJob
ROPCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    std::array<std::string, 4> texts;
    std::array<std::int64_t, 4> tags{};
    for (std::size_t index = 0; index < kIds.size(); ++index) {
        texts[index] = input.text(kIds[index]);
        tags[index] = input.tag(kIds[index]);
    }
    // Copies are captured, so the job needs neither the input nor the screen when it runs.
    return [texts, tags](CalculationContext& context) {
        return KivoRuleOfProportion(context).calculate(texts[0], tags[0], texts[1], tags[1],
                                                       texts[2], tags[2], texts[3], tags[3]);
    };
}

} // namespace quarvel
