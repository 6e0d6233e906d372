/*
 * Ties four scene names, PYMain, RTMain, ITMain and ATMain, to the screens they open, under one
 * shared controller name. What is registered is a factory, not a screen: each call of a factory
 * makes a new controller, so two openings share no controller state.
 */
#include "calculators/plane_geometry/PlaneGeometryScenes.h"

#include "calculators/plane_geometry/PYCalculateViewController.h"
#include "calculators/plane_geometry/TriangleCalculateViewControllers.h"
#include "platform/ui/SceneRegistry.h"

namespace quarvel::plane_geometry {

void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("PYMain", "CalculateViewController",
                           [] { return std::make_shared<PYCalculateViewController>(); });
    registry.registerScene("RTMain", "CalculateViewController",
                           [] { return std::make_shared<RTCalculateViewController>(); });
    registry.registerScene("ITMain", "CalculateViewController",
                           [] { return std::make_shared<ITCalculateViewController>(); });
    registry.registerScene("ATMain", "CalculateViewController",
                           [] { return std::make_shared<ATCalculateViewController>(); });
}

} // namespace quarvel::plane_geometry
