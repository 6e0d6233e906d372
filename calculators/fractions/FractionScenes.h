#pragma once

#include "platform/ui/SceneRegistry.h"

namespace quarvel::fractions {

// The screens of the fraction calculators, each the scene "CalculateViewController" of the
// storyboard "<key>Main".
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::fractions
