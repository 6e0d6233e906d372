/*
 * Holds the table of body definitions and finds one by its key. Each entry joins the names of a
 * body's resources with a function that builds its model, so screens can work with any body
 * through the common solver type.
 */
#include "calculators/bodies/BodyDefinitions.h"

#include "calculators/bodies/KivoBodyCalculators.h"

#include <stdexcept>

namespace quarvel::bodies {
namespace {

// The returned function builds a Model on each call and hands it over as a pointer to the solver
// base, which lets models of different types share one table column.
template <class Model>
std::function<std::unique_ptr<formula_network::FormulaNetworkSolver>(CalculationContext&)>
factory() {
    return [](CalculationContext& context) { return std::make_unique<Model>(context); };
}

} // namespace

// Built on the first call and kept until the program ends. The string views stay valid because
// they refer to literals and constexpr topics. SC and PM list their field keys; the other three
// leave the list empty.
const std::vector<BodyDefinition>& bodyDefinitions() {
    static const std::vector<BodyDefinition> definitions{
        {AppKey::SC, KivoSphereCalculator::topic, "f_sphereCalculator", "s_sphereCalculator",
         "sphereCalculation", 140, KivoSphereCalculator::fieldKeys(),
         factory<KivoSphereCalculator>()},
        {AppKey::CC,
         KivoCircularCone::topic,
         "f_circularCone",
         "s_circularCone",
         "cc_info",
         165,
         {},
         factory<KivoCircularCone>()},
        {AppKey::PM, KivoPyramid::topic, "f_pyramid", "s_pyramid", "pm_info", 165,
         KivoPyramid::fieldKeys(), factory<KivoPyramid>()},
        {AppKey::FOAC,
         KivoFrustumOfACone::topic,
         "f_frustumOfACone",
         "s_frustumOfACone",
         "foac_info",
         165,
         {},
         factory<KivoFrustumOfACone>()},
        {AppKey::FOAP,
         KivoFrustumOfAPyramid::topic,
         "f_frustumOfAPyramid",
         "s_frustumOfAPyramid",
         "foap_info",
         165,
         {},
         factory<KivoFrustumOfAPyramid>()},
    };
    return definitions;
}

// The reference points into the static table and stays valid. A key of another kind of calculator,
// such as PQ, matches no entry and throws.
const BodyDefinition& bodyDefinition(AppKey key) {
    for (const auto& definition : bodyDefinitions()) {
        if (definition.key == key) {
            return definition;
        }
    }
    throw std::invalid_argument("no body calculator for this key");
}

} // namespace quarvel::bodies
