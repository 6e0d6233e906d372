#pragma once

// sin, cos and tan of an exact argument, in long double, with how many significant digits the
// result holds: a large argument is reduced by π to more than a hundred bits, and a steep
// tangent or a value near a zero keeps only the digits its argument's error leaves true.

#include "calculators/trigonometry/ExactAngle.h"
#include "core/TrigonometricType.h"

#include <optional>

namespace quarvel::trigonometry {

struct HeldValue {
    long double value = 0;
    // Significant digits that are the value's own (1 to 18).
    int digits = 1;
};

// The function at the argument q radians.
std::optional<HeldValue> trigonometricValue(TrigonometricType type, const Ratio& radians);
// The function at q · π.
HeldValue trigonometricValueOfPiMultiple(TrigonometricType type, const Ratio& factor);
// The function at an argument known only to within its own rounding (a double's value).
HeldValue trigonometricValueNear(TrigonometricType type, double radians);

// The value times an exact factor, with the digits both hold.
HeldValue times(const HeldValue& value, const Ratio& factor);

} // namespace quarvel::trigonometry
