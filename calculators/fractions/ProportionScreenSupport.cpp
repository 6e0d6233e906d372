#include "calculators/fractions/ProportionScreenSupport.h"

#include "platform/ui/Label.h"

#include <utility>

namespace quarvel {

namespace {

std::shared_ptr<ui::StackView> stack(ui::Axis axis, double spacing) {
    auto view = std::make_shared<ui::StackView>();
    view->setAxis(axis);
    view->setSpacing(spacing);
    return view;
}

std::shared_ptr<ui::StackView> fraction(const std::shared_ptr<ui::FloatingLabelTextField>& top,
                                        const std::shared_ptr<ui::FloatingLabelTextField>& bottom) {
    auto column = stack(ui::Axis::Vertical, 8);
    column->setDistribution(ui::StackDistribution::FillEqually);
    column->addArrangedSubview(top);
    column->addArrangedSubview(bottom);
    return column;
}

} // namespace

void layOutProportion(ui::StackView& container,
                      const std::shared_ptr<ui::FloatingLabelTextField>& a,
                      const std::shared_ptr<ui::FloatingLabelTextField>& b,
                      const std::shared_ptr<ui::FloatingLabelTextField>& c,
                      const std::shared_ptr<ui::FloatingLabelTextField>& d) {
    auto row = stack(ui::Axis::Horizontal, 12);
    row->setAlignment(ui::StackAlignment::Center);
    row->setDistribution(ui::StackDistribution::EqualCentering);
    row->addArrangedSubview(fraction(a, b));
    auto equals = std::make_shared<ui::Label>();
    equals->setText("=");
    equals->setTextAlignment(ui::TextAlignment::Center);
    equals->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    row->addArrangedSubview(equals);
    row->addArrangedSubview(fraction(c, d));
    container.addArrangedSubview(row);
}

frame::KeypadLayout proportionKeypad() {
    using frame::calculateKey;
    using frame::deleteKey;
    using frame::key;
    using frame::signKey;
    return {
        {key("7"), key("8"), key("9"), key("π", 101), deleteKey()},
        {key("4"), key("5"), key("6"), key("e", 101), key("/", 101)},
        {key("1"), key("2"), key("3"), key("."), signKey(101)},
        {key("0"), calculateKey()},
    };
}

frame::CalculationOutcome proportionOutcome(ProportionResult result,
                                            const std::function<std::string(int)>& summary) {
    if (result.error) {
        return frame::CalculationOutcome::failure(std::move(*result.error),
                                                  std::move(result.errorTags));
    }
    frame::CalculationOutcome outcome;
    outcome.steps = std::move(result.solutionSteps);
    outcome.summary = summary(result.missingInput);
    return outcome;
}

} // namespace quarvel
