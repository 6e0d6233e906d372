#pragma once

namespace quarvel::ui {
class SceneRegistry;
}

namespace quarvel::app {

// Registers every scene of the app, once, at start-up. Each folder with screens offers one
// function that registers its scenes, and this one calls them all: static initialisers inside
// a static library are dropped by the linker when nothing else in their file is used.
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::app
