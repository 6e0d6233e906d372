/*
 * Ties the storyboard keys of the p-q, AC and factorising calculators to the controllers that
 * serve them.
 */
#include "calculators/quadratics/QuadraticScenes.h"

#include "calculators/quadratics/ACCalculateViewController.h"
#include "calculators/quadratics/FQCalculateViewController.h"
#include "calculators/quadratics/PQCalculateViewController.h"

namespace quarvel::quadratics {

void registerScenes(ui::SceneRegistry& registry) {
    // The scene name is the same in all three entries, so only the storyboard key tells them
    // apart. Each factory call makes a new controller.
    registry.registerScene("PQMain", "CalculateViewController",
                           [] { return std::make_shared<PQCalculateViewController>(); });
    registry.registerScene("ACMain", "CalculateViewController",
                           [] { return std::make_shared<ACCalculateViewController>(); });
    registry.registerScene("FQMain", "CalculateViewController",
                           [] { return std::make_shared<FQCalculateViewController>(); });
}

} // namespace quarvel::quadratics
