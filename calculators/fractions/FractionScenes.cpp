/*
 * Ties each storyboard of the fraction calculators to a factory for its view controller. The four
 * registrations use the same scene identifier, so the storyboard name alone tells them apart. Each
 * factory makes a new controller whenever it is invoked, and no instance is kept here.
 */
#include "calculators/fractions/FractionScenes.h"

#include "calculators/fractions/PCCalculateViewController.h"
#include "calculators/fractions/RFCalculateViewController.h"
#include "calculators/fractions/ROPCalculateViewController.h"
#include "calculators/fractions/SFCCalculateViewController.h"

namespace quarvel::fractions {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("SFCMain", "CalculateViewController",
                           [] { return std::make_shared<SFCCalculateViewController>(); });
    registry.registerScene("RFMain", "CalculateViewController",
                           [] { return std::make_shared<RFCalculateViewController>(); });
    registry.registerScene("ROPMain", "CalculateViewController",
                           [] { return std::make_shared<ROPCalculateViewController>(); });
    registry.registerScene("PCMain", "CalculateViewController",
                           [] { return std::make_shared<PCCalculateViewController>(); });
}

} // namespace quarvel::fractions
