/*
 * Runs a screen whose two fields are read either as counts of successes and failures or as the
 * probabilities p and q. The mode picks a column of settings, which setMode applies to the fields,
 * the symbol row and the dot key; makeCalculation packs the texts, mode and chart style into a
 * job. addOwnViews has to run before setMode, which uses the row built there.
 */
#include "calculators/probability/BECalculateViewController.h"

#include "calculators/probability/KivoBernoulliExperiment.h"
#include "core/CalculationContext.h"
#include "core/LocalizedString.h"
#include "platform/ui/Label.h"

namespace quarvel {

namespace {

// What differs between the modes. showsDot steers the symbol row too: the row is hidden exactly
// when the dot key is to show.
struct ModeColumn {
    std::string pPlaceholder;
    std::string qPlaceholder;
    std::int64_t requiredFields;
    bool showsDot;
};

// Any mode other than countsMode gets the probability column. One field is enough there, since p
// and q add up to 1: p = 0.3 gives q = 0.7.
ModeColumn modeColumn(std::int64_t mode) {
    if (mode == KivoBernoulliExperiment::countsMode) {
        return {LocalizedString::success(), LocalizedString::failure(), 2, false};
    }
    return {"p", "q", 1, true};
}

std::shared_ptr<ui::Label> symbolLabel(std::string text) {
    auto label = std::make_shared<ui::Label>();
    label->setText(std::move(text));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::systemColor(ui::SystemColor::SystemGray));
    return label;
}

} // namespace

BECalculateViewController::BECalculateViewController(frame::CalculatorHost& host)
    : ProbabilityScreen({{{{kP, LocalizedString::success()}, {kQ, LocalizedString::failure()}}},
                         {{LocalizedString::success() + " / " + LocalizedString::failure(),
                           "",
                           "be_ui_a",
                           {},
                           ""},
                          {"p / q", "", "be_ui_b", {}, ""}},
                         2,
                         "",
                         false},
                        host) {}

void BECalculateViewController::addOwnViews(ui::StackView& container) {
    // Which outcome each count stands for, above its field.
    symbolStackView_ = std::make_shared<ui::StackView>();
    symbolStackView_->setAccessibilityIdentifier("symbolStackView");
    symbolStackView_->setAxis(ui::Axis::Horizontal);
    symbolStackView_->setDistribution(ui::StackDistribution::FillEqually);
    symbolStackView_->addArrangedSubview(symbolLabel("X = 1"));
    symbolStackView_->addArrangedSubview(symbolLabel("X = 0"));
    container.addArrangedSubview(symbolStackView_);
}

void BECalculateViewController::setMode(std::int64_t mode) {
    // Several fields can share an id, so each one is emptied; a count such as 12 left behind would
    // be no probability.
    for (const char* id : {kP, kQ}) {
        for (const auto& field : fields(id)) {
            field->setText("");
        }
    }
    const ModeColumn column = modeColumn(mode);
    field(kP)->setPlaceholder(column.pPlaceholder);
    field(kQ)->setPlaceholder(column.qPlaceholder);
    symbolStackView_->setHidden(column.showsDot);
    // There may be no dot key, and then there is nothing to hide.
    if (const auto dot = dotButton()) {
        dot->setHidden(!column.showsDot);
    }
    setRequiredAmountOfTextFields(column.requiredFields);
}

frame::CalculationJob
BECalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(KivoBernoulliExperiment::countsMode);
    // The captures are evaluated now, so the job works with the input as it stood when the job was
    // made.
    return [p = input.text(kP), q = input.text(kQ), mode,
            style = chartStyle()](CalculationContext& context) {
        return KivoBernoulliExperiment(context, style).calculate(p, kP, q, kQ, mode);
    };
}

} // namespace quarvel
