/*
 * Makes the four logarithm screens known to the scene registry under a pair of strings each. The
 * second string is the same in all four calls, so only the first tells the screens apart. Each
 * entry holds a factory instead of a controller, and every call of that factory makes a new one.
 */
#include "calculators/logarithms/LogarithmScenes.h"

#include "calculators/logarithms/EGDCalculateViewController.h"
#include "calculators/logarithms/LICalculateViewController.h"
#include "calculators/logarithms/PLFCalculateViewController.h"
#include "calculators/logarithms/SLCalculateViewController.h"
#include "platform/ui/SceneRegistry.h"

namespace quarvel::logarithms {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("SLMain", "CalculateViewController",
                           [] { return std::make_shared<SLCalculateViewController>(); });
    registry.registerScene("LIMain", "CalculateViewController",
                           [] { return std::make_shared<LICalculateViewController>(); });
    registry.registerScene("PLFMain", "CalculateViewController",
                           [] { return std::make_shared<PLFCalculateViewController>(); });
    registry.registerScene("EGDMain", "CalculateViewController",
                           [] { return std::make_shared<EGDCalculateViewController>(); });
}

} // namespace quarvel::logarithms
