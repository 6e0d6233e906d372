#include "calculators/fractions/PCCalculateViewController.h"

#include "calculators/fractions/KivoPercentageCalculator.h"
#include "calculators/fractions/ProportionScreenSupport.h"
#include "core/LocalizedString.h"
#include "presentation/ErrorManager.h"

#include <array>
#include <string>

namespace quarvel {

namespace {

using Screen = PCCalculateViewController;

constexpr std::array<const char*, 3> kIds{Screen::kPartId, Screen::kWholeId, Screen::kPercentId};

frame::CalculatorSettings percentageSettings() {
    frame::CalculatorSettings settings;
    settings.fields = {{{Screen::kPartId, LocalizedString::uiPcPart()},
                        {Screen::kWholeId, LocalizedString::uiPcWhole()},
                        {Screen::kPercentId, LocalizedString::uiPcPercent()}}};
    settings.keypad = proportionKeypad();
    settings.requiredAmountOfTextFields = 2;
    // The sought quantity's empty text is part of the record.
    settings.historyKeepsEmptyTexts = true;
    settings.eventCarriesSteps = true;
    return settings;
}

} // namespace

PCCalculateViewController::PCCalculateViewController() : CalculatorScreen(percentageSettings()) {}

void PCCalculateViewController::buildInputs(ui::StackView& container) {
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
    ErrorManager::shared().updateFields();
}

frame::CalculationJob
PCCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    std::array<std::string, 3> texts;
    std::array<std::int64_t, 3> tags{};
    for (std::size_t index = 0; index < kIds.size(); ++index) {
        texts[index] = input.text(kIds[index]);
        tags[index] = input.tag(kIds[index]);
    }
    return [texts, tags] {
        auto result = KivoPercentageCalculator().calculate(texts[0], tags[0], texts[1], tags[1],
                                                           texts[2], tags[2]);
        return proportionOutcome(std::move(result), [&texts](int missing) {
            return KivoPercentageCalculator::summaryLatex(texts, missing);
        });
    };
}

} // namespace quarvel
