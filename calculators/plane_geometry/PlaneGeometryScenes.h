#pragma once

namespace quarvel::ui {
class SceneRegistry;
}

namespace quarvel::plane_geometry {

// The screens of the plane-geometry calculators.
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::plane_geometry
