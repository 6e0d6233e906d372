#pragma once

#include "platform/ui/SceneRegistry.h"

namespace quarvel::trigonometry {

// "SCTMain" and "UCMain", scene "CalculateViewController".
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::trigonometry
