#include "calculators/equations/EquationScenes.h"

#include "calculators/equations/LECalculateViewController.h"

namespace quarvel::equations {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("LEMain", "CalculateViewController",
                           [] { return std::make_shared<LECalculateViewController>(); });
}

} // namespace quarvel::equations
