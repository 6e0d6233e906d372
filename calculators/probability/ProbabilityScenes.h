#pragma once

namespace quarvel::ui {
class SceneRegistry;
}

namespace quarvel::probability {

// The scenes of the Bernoulli experiment, Bernoulli formula and binomial distribution screens.
void registerScenes(ui::SceneRegistry& registry);

} // namespace quarvel::probability
