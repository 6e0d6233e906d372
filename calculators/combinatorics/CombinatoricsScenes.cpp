/*
 * Registers a factory for each of three calculator screens. They share one controller identifier,
 * so the scene name alone tells them apart. Registering builds no screen; each call of a factory
 * makes a new controller.
 */
#include "calculators/combinatorics/CombinatoricsScenes.h"

#include "calculators/combinatorics/BCCalculateViewController.h"
#include "calculators/combinatorics/COCalculateViewController.h"
#include "calculators/combinatorics/QSCalculateViewController.h"
#include "platform/ui/SceneRegistry.h"

namespace quarvel::combinatorics {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("BCMain", "CalculateViewController",
                           [] { return std::make_shared<BCCalculateViewController>(); });
    registry.registerScene("COMain", "CalculateViewController",
                           [] { return std::make_shared<COCalculateViewController>(); });
    registry.registerScene("QSMain", "CalculateViewController",
                           [] { return std::make_shared<QSCalculateViewController>(); });
}

} // namespace quarvel::combinatorics
