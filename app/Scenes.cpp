#include "app/Scenes.h"

#include "calculators/bodies/BodyCalculateViewControllers.h"
#include "calculators/combinatorics/CombinatoricsScenes.h"
#include "calculators/equations/EquationScenes.h"
#include "calculators/fractions/FractionScenes.h"
#include "calculators/logarithms/LogarithmScenes.h"
#include "calculators/plane_geometry/PlaneGeometryScenes.h"
#include "calculators/powers/APCCalculateViewController.h"
#include "calculators/powers/SPCCalculateViewController.h"
#include "calculators/probability/ProbabilityScenes.h"
#include "calculators/quadratics/BFCalculateViewController.h"
#include "calculators/quadratics/QuadraticScenes.h"
#include "calculators/trigonometry/TrigonometryScenes.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/ShellScenes.h"

namespace quarvel::app {

void registerScenes(ui::SceneRegistry& registry) {
    // One line per folder with screens; calculators after the shell, whose placeholder screens
    // they replace.
    shell::registerScenes(registry);
    equations::registerScenes(registry);
    quadratics::registerScenes(registry);
    fractions::registerScenes(registry);
    BFCalculateViewController::registerScene(registry);
    logarithms::registerScenes(registry);
    plane_geometry::registerScenes(registry);
    SPCCalculateViewController::registerScene(registry);
    APCCalculateViewController::registerScene(registry);
    combinatorics::registerScenes(registry);
    probability::registerScenes(registry);
    bodies::registerScenes(registry);
    trigonometry::registerScenes(registry);
}

} // namespace quarvel::app
