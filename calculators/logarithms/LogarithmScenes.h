#pragma once

namespace quarvel::ui {
class SceneRegistry;
}

namespace quarvel::logarithms {

// The screens of the logarithm calculators.
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::logarithms
