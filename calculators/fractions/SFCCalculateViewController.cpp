/*
 * Shows two fractions with an operator between them and turns the four fields and the chosen
 * operator into a job for the fraction model. The operator lives in operatorType_ as a raw value;
 * the segmented control and the sign label mirror it. User taps, restored records and the first
 * build go through selectOperator, which keeps the three together. The views must exist before it
 * is called, so buildInputs calls it last.
 */
#include "calculators/fractions/SFCCalculateViewController.h"

#include "calculators/fractions/KivoSimpleFractionCalculator.h"

#include <array>
#include <string>

namespace quarvel {

namespace {

using frame::calculateKey;
using frame::deleteKey;
using frame::key;
using frame::operatorKey;
using frame::signKey;

constexpr const char* kA = "a";
constexpr const char* kB = "b";
constexpr const char* kC = "c";
constexpr const char* kD = "d";

frame::CalculatorSettings simpleFractionSettings() {
    frame::CalculatorSettings settings;
    // Laid out by buildInputs as two fractions; listed here in the order of their tags.
    settings.fields = {{{kA, "a"}, {kB, "b"}, {kC, "c"}, {kD, "d"}}};
    settings.keypad = {
        {key("7"), key("8"), key("9"), operatorKey("π"), deleteKey()},
        {key("4"), key("5"), key("6"), operatorKey("e"), operatorKey("/")},
        {key("1"), key("2"), key("3"), operatorKey("x"), signKey(frame::keyTag::operatorKey)},
        {key("0"), key("."), calculateKey()},
    };
    // All four terms must be given: there is no sought term to leave empty, as a proportion has.
    settings.requiredAmountOfTextFields = 4;
    settings.eventCarriesSteps = true;
    return settings;
}

std::shared_ptr<ui::StackView> stack(ui::Axis axis, double spacing) {
    auto view = std::make_shared<ui::StackView>();
    view->setAxis(axis);
    view->setSpacing(spacing);
    return view;
}

} // namespace

SFCCalculateViewController::SFCCalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(simpleFractionSettings(), host) {}

void SFCCalculateViewController::buildInputs(ui::StackView& container) {
    const auto& items = settings().fields.front();
    auto fractions = stack(ui::Axis::Horizontal, 12);
    fractions->setAlignment(ui::StackAlignment::Center);
    // Making the top field before the bottom one, and the left fraction before the right, numbers
    // a, b, c and d with the tags 1 to 4. Building them in another order would change the tags
    // that reach the model.
    const auto fraction = [this](const frame::FieldSpec& top, const frame::FieldSpec& bottom) {
        auto column = stack(ui::Axis::Vertical, 8);
        column->setDistribution(ui::StackDistribution::FillEqually);
        column->addArrangedSubview(makeInputField(top));
        column->addArrangedSubview(makeInputField(bottom));
        return column;
    };
    fractions->setDistribution(ui::StackDistribution::EqualCentering);
    fractions->addArrangedSubview(fraction(items[0], items[1]));
    signLabel_ = std::make_shared<ui::Label>();
    signLabel_->setAccessibilityIdentifier("signLabel");
    signLabel_->setTextAlignment(ui::TextAlignment::Center);
    signLabel_->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    fractions->addArrangedSubview(signLabel_);
    fractions->addArrangedSubview(fraction(items[2], items[3]));
    container.addArrangedSubview(fractions);

    segmentedControl_ = std::make_shared<ui::SegmentedControl>();
    segmentedControl_->setAccessibilityIdentifier("segmentedControl");
    // A segment's index is later read as an operator's raw value, so operatorDisplaySymbols must
    // list the symbols in raw-value order. Otherwise a tap would choose a different operator from
    // the one it shows.
    for (std::size_t index = 0; index < operatorDisplaySymbols.size(); ++index) {
        segmentedControl_->insertSegment(std::string(operatorDisplaySymbols[index]),
                                         static_cast<int>(index));
    }
    container.addArrangedSubview(segmentedControl_);
    // This comes last because it writes to both the control and the label made above. On a new
    // screen operatorType_ is 0, so the first segment is asked for.
    selectOperator(operatorType_);
}

void SFCCalculateViewController::viewDidLoad() {
    // The control was made by buildInputs while the view loaded. The handler is attached before
    // the base class goes on to restore earlier inputs.
    segmentedControl_->onValueChanged(*this,
                                      &SFCCalculateViewController::segmentedControlValueChanged);
    CalculatorScreen::viewDidLoad();
}

void SFCCalculateViewController::segmentedControlValueChanged(ui::SegmentedControl& control) {
    selectOperator(control.selectedSegmentIndex());
}

void SFCCalculateViewController::selectOperator(std::int64_t index) {
    const auto op = operatorTypeFromRawValue(index);
    // Only an index that names an operator is stored, so a rejected one leaves the earlier choice
    // in place for the next calculation.
    if (op) {
        segmentedControl_->setSelectedSegmentIndex(static_cast<int>(index));
        operatorType_ = index;
    }
    signLabel_->setText(std::string(op ? displaySymbol(*op) : displaySymbol(OperatorType::add)));
}

OperatorType SFCCalculateViewController::selectedOperator() const {
    // The fallback matches the sign label, which also shows the add symbol for a value that names
    // no operator.
    return operatorTypeFromRawValue(operatorType_).value_or(OperatorType::add);
}

void SFCCalculateViewController::didRestoreCalculation(const Calculation& record) {
    // The operator is written in the summary; inputs kept on leaving have none.
    if (const auto op = KivoSimpleFractionCalculator::operatorFromSummary(record.latexString)) {
        selectOperator(rawValue(*op));
    }
}

frame::CalculationJob
SFCCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    // The lambda refers to the input and is used only within this method; the job below gets the
    // finished fields.
    const auto field = [&input](const char* id) {
        return SimpleFractionField{input.text(id), input.tag(id)};
    };
    const std::array<SimpleFractionField, 4> fields{field(kA), field(kB), field(kC), field(kD)};
    // The operator is read now and copied into the job, so moving the control while the job runs
    // does not change that calculation.
    const auto op = selectedOperator();
    return [fields, op](CalculationContext& context) {
        return KivoSimpleFractionCalculator(context).calculate(fields[0], fields[1], fields[2],
                                                               fields[3], op);
    };
}

} // namespace quarvel
