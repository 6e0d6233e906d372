/*
 * Ties two storyboard names to factories; a controller is built when its factory is called, not
 * while registering, and the shared scene identifier leaves the storyboard name to tell them
 * apart.
 */
#include "calculators/equations/EquationScenes.h"

#include "calculators/equations/FXCalculateViewController.h"
#include "calculators/equations/LECalculateViewController.h"

namespace quarvel::equations {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("LEMain", "CalculateViewController",
                           [] { return std::make_shared<LECalculateViewController>(); });
    registry.registerScene("FXMain", "CalculateViewController",
                           [] { return std::make_shared<FXCalculateViewController>(); });
}

} // namespace quarvel::equations
