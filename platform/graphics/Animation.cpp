#include "platform/graphics/Animation.h"

#include <algorithm>
#include <cmath>

namespace quarvel::graphics {
namespace {

// One coordinate of the Bézier curve from (0, 0) to (1, 1) with control values p1, p2.
double bezier(double p1, double p2, double s) {
    const double inverse = 1 - s;
    return 3 * inverse * inverse * s * p1 + 3 * inverse * s * s * p2 + s * s * s;
}

} // namespace

double timingProgress(TimingFunction timing, double t) {
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    if (timing == TimingFunction::linear) {
        return t;
    }
    // The x coordinate grows monotonically with s, so bisection finds the s whose x is t.
    double low = 0;
    double high = 1;
    for (int i = 0; i < 60; ++i) {
        const double middle = (low + high) / 2;
        (bezier(0.42, 0.58, middle) < t ? low : high) = middle;
    }
    return bezier(0, 1, (low + high) / 2);
}

std::optional<double> AnimationState::valueAt(double time) const {
    const double elapsed = time - beginTime;
    if (elapsed < 0) {
        return from;
    }
    if (elapsed < duration) {
        return from + (to - from) * timingProgress(timing, elapsed / duration);
    }
    if (fillForwards) {
        return to;
    }
    return std::nullopt;
}

const char* propertyKeyPath(AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::strokeEnd:
        return "strokeEnd";
    case AnimatedProperty::rotation:
        return "transform.rotation.z";
    case AnimatedProperty::opacity:
        break;
    }
    return "opacity";
}

const char* timingName(TimingFunction timing) {
    return timing == TimingFunction::linear ? "linear" : "easeInEaseOut";
}

} // namespace quarvel::graphics
