/*
 * Builds and combines affine maps, with the translate, rotate and scale steps all going through
 * `after`.
 */
#include "platform/graphics/Geometry.h"

#include <cmath>

namespace quarvel::graphics {

AffineTransform AffineTransform::rotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

// This is the matrix product with `first` on the right. The translation of `first` passes through
// this map's linear part: scale(2, 2).after(translation(3, 0)) has tx = 6.
AffineTransform AffineTransform::after(const AffineTransform& first) const {
    return {a * first.a + c * first.b,        b * first.a + d * first.b,
            a * first.c + c * first.d,        b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
}

AffineTransform AffineTransform::translatedBy(double dx, double dy) const {
    return after(translation(dx, dy));
}

AffineTransform AffineTransform::rotatedBy(double radians) const {
    return after(rotation(radians));
}

AffineTransform AffineTransform::scaledBy(double sx, double sy) const {
    return after(scale(sx, sy));
}

} // namespace quarvel::graphics
