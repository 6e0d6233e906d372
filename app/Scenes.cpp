#include "app/Scenes.h"

#include "calculators/CalculatorTable.h"
#include "platform/ui/SceneRegistry.h"
#include "shell/ShellScenes.h"

namespace quarvel::app {

void registerScenes(ui::SceneRegistry& registry) {
    // The calculators after the shell, whose placeholder screens they replace.
    shell::registerScenes(registry);
    calculators::registerScenes(registry);
}

} // namespace quarvel::app
