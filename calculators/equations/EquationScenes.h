#pragma once

#include "platform/ui/SceneRegistry.h"

namespace quarvel::equations {

// The screens of the equation calculators, each the scene "CalculateViewController" of the
// storyboard "<key>Main".
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::equations
