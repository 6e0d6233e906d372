#pragma once

#include "platform/ui/SceneRegistry.h"

namespace quarvel::shell {

// Registers the scenes the shell builds: the selection grid, the solution screen, the side menu
// and the history screen, and,
// until a calculator registers it, the placeholder calculator screen of "SCTMain".
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::shell
