#pragma once

#include "platform/ui/SceneRegistry.h"

namespace quarvel::quadratics {

// The screens of the quadratic calculators, each the scene "CalculateViewController" of the
// storyboard "<key>Main".
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::quadratics
