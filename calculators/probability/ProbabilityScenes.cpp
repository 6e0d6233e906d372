/*
 * Registers the probability screens with the scene registry, each under a scene name and a
 * controller identifier, with a factory that makes a new controller whenever it is called. It
 * keeps no state of its own.
 */
#include "calculators/probability/ProbabilityScenes.h"

#include "calculators/probability/BDCalculateViewController.h"
#include "calculators/probability/BECalculateViewController.h"
#include "calculators/probability/BEFCalculateViewController.h"
#include "calculators/probability/HTTIECalculateViewController.h"
#include "platform/ui/SceneRegistry.h"

namespace quarvel::probability {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("BEMain", "CalculateViewController",
                           [] { return std::make_shared<BECalculateViewController>(); });
    registry.registerScene("BEFMain", "CalculateViewController",
                           [] { return std::make_shared<BEFCalculateViewController>(); });
    registry.registerScene("BDMain", "CalculateViewController",
                           [] { return std::make_shared<BDCalculateViewController>(); });
    // This screen brings its own registration, so its scene name is changed in its class, not
    // here.
    HTTIECalculateViewController::registerScene(registry);
}

} // namespace quarvel::probability
