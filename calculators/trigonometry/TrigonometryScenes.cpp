/*
 * Registers a factory for each of two screens that share a scene name and differ in the first one.
 * Nothing is built until a factory runs, and each run makes a new screen.
 */
#include "calculators/trigonometry/TrigonometryScenes.h"

#include "calculators/trigonometry/SCTCalculateViewController.h"
#include "calculators/trigonometry/UCCalculateViewController.h"

namespace quarvel::trigonometry {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("SCTMain", "CalculateViewController",
                           [] { return std::make_shared<SCTCalculateViewController>(); });
    registry.registerScene("UCMain", "CalculateViewController",
                           [] { return std::make_shared<UCCalculateViewController>(); });
}

} // namespace quarvel::trigonometry
