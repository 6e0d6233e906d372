/*
 * Arranges four ready-made input fields as two fractions around an equals sign, and assembles the
 * frame settings that go with that layout. The caller creates the fields and passes them in, so
 * their tags follow the order of creation and not their place here. The two functions meet in the
 * screen: the settings are given to its constructor, and the layout is built later from the field
 * specs they hold. Nothing here keeps state between calls.
 */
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
    // Centring sets the single "=" level with the middle of the two-field columns.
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

frame::CalculatorSettings proportionSettings(std::vector<frame::FieldSpec> fields,
                                             std::int64_t requiredFields) {
    using frame::calculateKey;
    using frame::deleteKey;
    using frame::key;
    using frame::operatorKey;
    using frame::signKey;
    frame::CalculatorSettings settings;
    // The braces make one row of all the fields. ROPCalculateViewController::buildInputs takes
    // fields.front() and indexes it up to 3, so spreading the fields over several rows would break
    // it.
    settings.fields = {std::move(fields)};
    settings.keypad = {
        {key("7"), key("8"), key("9"), operatorKey("π"), deleteKey()},
        {key("4"), key("5"), key("6"), operatorKey("e"), operatorKey("/")},
        {key("1"), key("2"), key("3"), key("."), signKey(frame::keyTag::operatorKey)},
        {key("0"), calculateKey()},
    };
    // With four fields and 3 required, the one left empty is the sought term.
    settings.requiredAmountOfTextFields = requiredFields;
    settings.historyKeepsEmptyTexts = true;
    settings.eventCarriesSteps = true;
    return settings;
}

} // namespace quarvel
