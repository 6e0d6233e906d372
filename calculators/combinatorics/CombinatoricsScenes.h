#pragma once

namespace quarvel::ui {
class SceneRegistry;
}

namespace quarvel::combinatorics {

// The binomial coefficient ("BCMain") and combinatorics ("COMain") screens.
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::combinatorics
