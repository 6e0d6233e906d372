/*
 * Sets up the three triangle screens as formula tables that differ in their settings and in the
 * model that solves them. The right and arbitrary screens are settled by their constructors. The
 * isosceles screen can change its triangle type, so it overrides the steps that depend on it. Its
 * switch holds what the user chose, while obtuse_ holds the type applied to the rows;
 * applyTriangleType copies one to the other, and the help image and the solver follow obtuse_.
 */
#include "calculators/plane_geometry/TriangleCalculateViewControllers.h"

#include "calculators/plane_geometry/KivoTriangles.h"
#include "platform/foundation/LocalizedStrings.h"
#include "presentation/ManualViewController.h"

#include <utility>

namespace quarvel {
namespace {

using formula_network::FormulaTableSettings;

// Model has to offer a topic, a constructor from a CalculationContext and calculate(fields,
// decimalPlaces, noRounding). The catalogue name serves twice: "rightTriangle" gives
// f_rightTriangle for the formulas and s_rightTriangle for the symbols.
template <class Model>
FormulaTableSettings triangleSettings(std::string_view catalogue, std::vector<std::string> keys,
                                      std::string helpImage, double rowHeight) {
    FormulaTableSettings settings;
    settings.topic = std::string(Model::topic);
    settings.formulaCatalogue = "f_" + std::string(catalogue);
    settings.symbolCatalogue = "s_" + std::string(catalogue);
    settings.fixedKeys = std::move(keys);
    settings.helpImage = std::move(helpImage);
    settings.solutionRowHeight = rowHeight;
    settings.piKey = false;
    settings.restoresKeptInputs = true;
    settings.reportsOncePerCalculation = true;
    // A new model is built for each solve, so nothing is carried over from the calculation before.
    // Model is given the context alone; a shape that needs more, as the isosceles one does,
    // overrides solver().
    settings.solve = [](CalculationContext& context, const FieldTexts& fields, int decimalPlaces,
                        bool noRounding) {
        return Model(context).calculate(fields, decimalPlaces, noRounding);
    };
    return settings;
}

} // namespace

RTCalculateViewController::RTCalculateViewController()
    : FormulaTableScreen(triangleSettings<KivoRightTriangle>(
          "rightTriangle", KivoRightTriangle::fieldKeys(), "rightTriangleCalculation", 140)) {}

ATCalculateViewController::ATCalculateViewController()
    : FormulaTableScreen(triangleSettings<KivoArbitraryTriangle>(
          "arbitraryTriangle", KivoArbitraryTriangle::fieldKeys(), "at_info", 165)) {}

// The screen loads with the larger field set, so the catalogue is checked for both sets.
ITCalculateViewController::ITCalculateViewController()
    : FormulaTableScreen(triangleSettings<KivoIsoscelesTriangle>(
          "isoscelesTriangle", KivoIsoscelesTriangle::fieldKeys(false), kAcuteHelpImage, 140)) {}

// Follows obtuse_ and not the switch, so the picture matches the rows shown.
std::string ITCalculateViewController::helpImage() const {
    return std::string(KivoIsoscelesTriangle::helpImage(obtuse_));
}

void ITCalculateViewController::buildInputs(ui::StackView& container) {
    FormulaTableScreen::buildInputs(container);
    auto row = std::make_shared<ui::StackView>();
    row->setAxis(ui::Axis::Horizontal);
    row->setSpacing(8);
    auto label = std::make_shared<ui::Label>();
    label->setText(platform::Strings::shared().localized("Obtuse triangle"));
    triangleSwitch_ = std::make_shared<ui::Switch>();
    triangleSwitch_->setAccessibilityIdentifier("triangleSwitch");
    row->addArrangedSubview(label);
    row->addArrangedSubview(triangleSwitch_);
    // Under the table, right above the keypad.
    container.addArrangedSubview(row);
}

// Uses triangleSwitch_ before the base class loads, so buildInputs must have run by then.
void ITCalculateViewController::viewDidLoad() {
    // A history pick sets the switch first, so that its texts land in the rows of its type.
    if (const auto& picked = host().pickedCalculation()) {
        const auto entry =
            picked->setupParameter.find(std::string(KivoIsoscelesTriangle::kTriangleTypeKey));
        // A missing entry or one that is not a bool turns the switch off, which gives the acute
        // triangle.
        const bool* on = entry != picked->setupParameter.end() ? entry->second.as<bool>() : nullptr;
        triangleSwitch_->setOn(on != nullptr && *on);
    }
    applyTriangleType();
    FormulaTableScreen::viewDidLoad();
    // Connected last, so that setting the switch while loading cannot start a Clear all.
    triangleSwitch_->onValueChanged(*this, &ITCalculateViewController::triangleSwitchValueChanged);
}

void ITCalculateViewController::applyTriangleType() {
    obtuse_ = triangleSwitch_->isOn();
    setFieldKeys(KivoIsoscelesTriangle::fieldKeys(obtuse_));
}

// The new type is not applied here: obtuse_ changes in resetScreenValues, as part of the Clear
// all.
void ITCalculateViewController::triangleSwitchValueChanged() {
    handleClearAllButton();
}

void ITCalculateViewController::resetScreenValues() {
    // The type goes first, so that the base class resets the new set of rows and not the old one.
    applyTriangleType();
    FormulaTableScreen::resetScreenValues();
}

void ITCalculateViewController::tappedManualButton() {
    // The help image in the settings is fixed to the acute one at construction, so the current one
    // is asked for here.
    ManualViewController::present(*this, helpImage());
}

formula_network::FormulaTableSettings::Solve ITCalculateViewController::solver() const {
    // The type is captured by value: a job already handed out keeps the type it was made for and
    // does not reach back into the screen.
    return [obtuse = obtuse_](CalculationContext& context, const FieldTexts& fields,
                              int decimalPlaces, bool noRounding) {
        return KivoIsoscelesTriangle(context, obtuse).calculate(fields, decimalPlaces, noRounding);
    };
}

} // namespace quarvel
