#include "calculators/logarithms/LogarithmScenes.h"

#include "calculators/logarithms/LICalculateViewController.h"
#include "calculators/logarithms/SLCalculateViewController.h"
#include "platform/ui/SceneRegistry.h"

namespace quarvel::logarithms {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("SLMain", "CalculateViewController",
                           [] { return std::make_shared<SLCalculateViewController>(); });
    registry.registerScene("LIMain", "CalculateViewController",
                           [] { return std::make_shared<LICalculateViewController>(); });
}

} // namespace quarvel::logarithms
