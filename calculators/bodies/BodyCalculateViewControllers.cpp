#include "calculators/bodies/BodyCalculateViewControllers.h"

#include "calculators/bodies/BodyDefinitions.h"

#include <memory>
#include <string>

namespace quarvel {
namespace {

formula_network::FormulaTableSettings bodyTableSettings(AppKey key) {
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
    settings.solve = [makeModel = body.makeModel](CalculationContext& context,
                                                  const FieldTexts& fields, int decimalPlaces,
                                                  bool noRounding) {
        return makeModel(context)->solve(fields, decimalPlaces, noRounding);
    };
    return settings;
}

template <class Screen>
void registerScreen(ui::SceneRegistry& registry, AppKey key) {
    registry.registerScene(std::string(rawValue(key)) + "Main", "CalculateViewController",
                           [] { return std::make_shared<Screen>(); });
}

} // namespace

BodyCalculateViewController::BodyCalculateViewController(AppKey key)
    : FormulaTableScreen(bodyTableSettings(key)) {}

namespace bodies {

void registerScenes(ui::SceneRegistry& registry) {
    registerScreen<SCCalculateViewController>(registry, AppKey::SC);
    registerScreen<CCCalculateViewController>(registry, AppKey::CC);
    registerScreen<PMCalculateViewController>(registry, AppKey::PM);
    registerScreen<FOACCalculateViewController>(registry, AppKey::FOAC);
    registerScreen<FOAPCalculateViewController>(registry, AppKey::FOAP);
}

} // namespace bodies
} // namespace quarvel
