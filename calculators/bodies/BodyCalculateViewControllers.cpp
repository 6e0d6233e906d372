/*
 * Turns a body's definition into the settings of a formula table screen. The constructor looks up
 * the definition by key and hands the finished settings to the base class, which later calls the
 * stored solve function with a context and the fields.
 */
#include "calculators/bodies/BodyCalculateViewControllers.h"

#include "calculators/bodies/BodyDefinitions.h"

#include <memory>
#include <string>

namespace quarvel {
namespace {

formula_network::FormulaTableSettings bodyTableSettings(AppKey key) {
    // Throws std::invalid_argument for a key without a body definition, so such a screen cannot be
    // constructed.
    const auto& body = bodies::bodyDefinition(key);
    formula_network::FormulaTableSettings settings;
    settings.topic = std::string(body.topic);
    settings.formulaCatalogue = std::string(body.formulaCatalogue);
    settings.symbolCatalogue = std::string(body.symbolCatalogue);
    settings.fixedKeys = body.fixedKeys;
    settings.helpImage = std::string(body.helpImage);
    settings.solutionRowHeight = body.solutionRowHeight;
    // A failure naming every row would otherwise show one message per drawn row.
    settings.reportsOncePerCalculation = true;
    // Keeps a copy of the model factory and makes a new model for each calculation, so no model
    // state passes from one to the next.
    settings.solve = [makeModel = body.makeModel](CalculationContext& context,
                                                  const FieldTexts& fields, int decimalPlaces,
                                                  bool noRounding) {
        return makeModel(context)->solve(fields, decimalPlaces, noRounding);
    };
    return settings;
}

} // namespace

BodyCalculateViewController::BodyCalculateViewController(AppKey key)
    : FormulaTableScreen(bodyTableSettings(key)) {}
} // namespace quarvel
