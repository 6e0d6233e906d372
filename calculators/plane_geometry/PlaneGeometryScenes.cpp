#include "calculators/plane_geometry/PlaneGeometryScenes.h"

#include "calculators/plane_geometry/PYCalculateViewController.h"
#include "platform/ui/SceneRegistry.h"

namespace quarvel::plane_geometry {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("PYMain", "CalculateViewController",
                           [] { return std::make_shared<PYCalculateViewController>(); });
}

} // namespace quarvel::plane_geometry
