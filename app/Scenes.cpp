#include "app/Scenes.h"

#include "platform/ui/SceneRegistry.h"

namespace quarvel::app {

void registerScenes(ui::SceneRegistry& registry) {
    // One line per folder with screens, e.g. shell::registerScenes(registry).
    static_cast<void>(registry);
}

} // namespace quarvel::app
