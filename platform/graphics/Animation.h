#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quarvel::graphics {

enum class AnimatedProperty {
    strokeEnd, // of a shape layer
    rotation,  // about the z axis through the layer's centre, radians ("transform.rotation.z")
    opacity,
};

enum class TimingFunction {
    linear,
    easeInEaseOut, // the cubic Bézier curve (0.42, 0), (0.58, 1)
};

// A from/to animation of one layer property. The layer keeps its model values: an animation
// only says how the change is shown; to keep the end state, set the property yourself or use
// fillForwards with removedOnCompletion off.
struct BasicAnimation {
    AnimatedProperty property = AnimatedProperty::opacity;
    std::optional<double> fromValue; // absent: the layer's model value when added
    std::optional<double> toValue;   // absent: the layer's model value when added
    double duration = 0.25;          // seconds; negative or non-finite counts as 0
    TimingFunction timing = TimingFunction::linear;
    bool removedOnCompletion = true;
    bool fillForwards = false; // after the end, show the to-value while the animation is kept
    // Runs on the main run loop: with true when the animation ran its full duration, with false
    // when it was removed or replaced earlier.
    std::function<void(bool finished)> completion;
};

// An animation as added to a layer: what a client needs to play it.
struct AnimationState {
    std::string key;
    AnimatedProperty property = AnimatedProperty::opacity;
    double from = 0;
    double to = 0;
    double duration = 0;
    double beginTime = 0; // on the main run loop's clock
    TimingFunction timing = TimingFunction::linear;
    bool removedOnCompletion = true;
    bool fillForwards = false;
    bool finished = false;

    // The shown value at `time`; nullopt when the animation shows nothing then (after its end
    // without fillForwards).
    std::optional<double> valueAt(double time) const;
};

// Progress 0...1 of the curve at the time fraction t (clamped to 0...1).
double timingProgress(TimingFunction timing, double t);

const char* propertyKeyPath(AnimatedProperty property);
const char* timingName(TimingFunction timing);

} // namespace quarvel::graphics
