/*
 * Sets up the percentage screen with three inputs and a fixed field of 100, and turns what was
 * typed into a calculation job. The constructor's field list, buildInputs and kIds all use the
 * order part, whole, percent, so a change of order has to be made in all three.
 */
#include "calculators/fractions/PCCalculateViewController.h"

#include "calculators/fractions/KivoPercentageCalculator.h"
#include "calculators/fractions/ProportionScreenSupport.h"
#include "core/LocalizedString.h"

#include <array>
#include <string>

namespace quarvel {

namespace {

using Screen = PCCalculateViewController;

// The index here is also the index in texts and tags, which makeCalculation hands over by
// position.
constexpr std::array<const char*, 3> kIds{Screen::kPartId, Screen::kWholeId, Screen::kPercentId};

} // namespace

PCCalculateViewController::PCCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(proportionSettings({{kPartId, LocalizedString::uiPcPart()},
                                           {kWholeId, LocalizedString::uiPcWhole()},
                                           {kPercentId, LocalizedString::uiPcPercent()}},
                                          2),
                       host) {}

void PCCalculateViewController::buildInputs(ui::StackView& container) {
    // Holds the fields in the order the constructor listed them, which the indexes 0 to 2 rely on.
    const auto& items = settings().fields.front();
    auto part = makeInputField(items[0]);
    auto whole = makeInputField(items[1]);
    auto percent = makeInputField(items[2]);
    // Not an input: the frame never styles, keeps, restores or empties it.
    dTextField_ = std::make_shared<ui::FloatingLabelTextField>();
    dTextField_->setAccessibilityIdentifier(kFullId);
    dTextField_->setPlaceholder(LocalizedString::uiPcFull());
    dTextField_->setText("100");
    dTextField_->setEnabled(false);
    layOutProportion(container, part, whole, percent, dTextField_);
}

void PCCalculateViewController::viewDidAppear(bool animated) {
    CalculatorScreen::viewDidAppear(animated);
    errorManager().updateFields();
}

frame::CalculationJob
PCCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    std::array<std::string, 3> texts;
    std::array<std::int64_t, 3> tags{};
    for (std::size_t index = 0; index < kIds.size(); ++index) {
        texts[index] = input.text(kIds[index]);
        tags[index] = input.tag(kIds[index]);
    }
    // Texts and tags are captured by value, so the job depends neither on the input reference nor
    // on the screen when it runs.
    return [texts, tags](CalculationContext& context) {
        return KivoPercentageCalculator(context).calculate(texts[0], tags[0], texts[1], tags[1],
                                                           texts[2], tags[2]);
    };
}

} // namespace quarvel
