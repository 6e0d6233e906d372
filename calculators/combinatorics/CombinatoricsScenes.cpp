#include "calculators/combinatorics/CombinatoricsScenes.h"

#include "calculators/combinatorics/BCCalculateViewController.h"
#include "calculators/combinatorics/COCalculateViewController.h"
#include "platform/ui/SceneRegistry.h"

namespace quarvel::combinatorics {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("BCMain", "CalculateViewController",
                           [] { return std::make_shared<BCCalculateViewController>(); });
    registry.registerScene("COMain", "CalculateViewController",
                           [] { return std::make_shared<COCalculateViewController>(); });
}

} // namespace quarvel::combinatorics
