#pragma once

// Bodies worked out from textbook formulas, for checking the shipped catalogues and the solvers
// against them; in doubles, or in long doubles where results are checked to the last shown digit.

#include "../plane_geometry/TriangleReferences.h"

#include <cmath>
#include <numbers>
#include <type_traits>

namespace quarvel::testsupport {

// Circle, sector, segment and sphere of the radius r; alpha is the sector's angle in degrees. The
// segment's height and area in forms that keep their digits for a narrow sector.
template <class Real = double>
QuantitiesOf<Real> sphere(std::type_identity_t<Real> r, std::type_identity_t<Real> alpha) {
    constexpr Real pi = std::numbers::pi_v<Real>;
    QuantitiesOf<Real> v{{"r", r}, {"alpha", alpha}};
    v["d"] = 2 * r;
    v["U"] = 2 * pi * r;
    v["A"] = pi * r * r;
    v["V"] = 4 * pi * r * r * r / 3;
    v["O"] = 4 * pi * r * r;
    v["rad"] = radians(alpha);
    v["Grad"] = alpha * 10 / 9;
    v["l"] = pi * r * alpha / 180;
    v["A_S"] = pi * r * r * alpha / 360;
    v["s"] = 2 * r * std::sin(radians(alpha / 2));
    v["h_d"] = r * std::cos(radians(alpha / 2));
    const Real quarter = std::sin(radians(alpha / 4));
    v["h"] = 2 * r * quarter * quarter;
    v["A_D"] = r * r * std::sin(radians(alpha)) / 2;
    // r^2 / 2 · (t - sin t), by its series while t is small
    const Real t = radians(alpha);
    Real lessSine = t - std::sin(t);
    if (t < Real(0.5)) {
        lessSine = 0;
        Real term = t * t * t / 6;
        for (int n = 1; n < 30; ++n) {
            lessSine += term;
            term *= -t * t / ((2 * n + 2) * (2 * n + 3));
        }
    }
    v["A_A"] = r * r * lessSine / 2;
    v["beta"] = (180 - alpha) / 2;
    return v;
}

// A right pyramid of height h on an a by b rectangle.
template <class Real = double>
QuantitiesOf<Real> pyramid(std::type_identity_t<Real> a, std::type_identity_t<Real> b,
                           std::type_identity_t<Real> h) {
    QuantitiesOf<Real> v{{"a", a}, {"b", b}, {"h", h}};
    const Real d = std::hypot(a, b);
    const Real s = std::hypot(h, d / 2);
    v["d"] = d;
    v["s"] = s;
    v["G"] = a * b;
    v["V"] = a * b * h / 3;
    v["h_a"] = std::hypot(h, b / 2);
    v["h_b"] = std::hypot(h, a / 2);
    v["M_a"] = a * v["h_a"] / 2;
    v["M_b"] = b * v["h_b"] / 2;
    v["M"] = 2 * v["M_a"] + 2 * v["M_b"];
    v["O"] = v["G"] + v["M"];
    // Each angle and its complement from atan2, so that neither loses its digits near 0.
    v["alpha"] = degrees(std::atan2(v["h_a"], a / 2));
    v["beta"] = degrees(std::atan2(v["h_b"], b / 2));
    v["gamma_a"] = degrees(std::atan2(a / 2, v["h_a"]));
    v["gamma_b"] = degrees(std::atan2(b / 2, v["h_b"]));
    v["epsilon"] = degrees(std::atan2(h, d / 2));
    v["zeta"] = degrees(std::atan2(d / 2, h));
    v["eta_a"] = degrees(std::atan2(h, b / 2));
    v["eta_b"] = degrees(std::atan2(h, a / 2));
    v["theta_a"] = degrees(std::atan2(b / 2, h));
    v["theta_b"] = degrees(std::atan2(a / 2, h));
    return v;
}

// A right circular cone of radius r and height h.
template <class Real = double>
QuantitiesOf<Real> cone(std::type_identity_t<Real> r, std::type_identity_t<Real> h) {
    constexpr Real pi = std::numbers::pi_v<Real>;
    QuantitiesOf<Real> v{{"r", r}, {"h", h}};
    const Real s = std::hypot(r, h);
    v["s"] = s;
    v["d"] = 2 * r;
    v["U"] = 2 * pi * r;
    v["G"] = pi * r * r;
    v["M"] = pi * r * s;
    v["O"] = v["G"] + v["M"];
    v["V"] = pi * r * r * h / 3;
    v["alpha"] = degrees(std::atan2(h, r));
    v["beta"] = 2 * degrees(std::atan2(r, h));
    v["epsilon"] = 360 * r / s;
    return v;
}

// A frustum of a cone with the radii r1 (base) and r2 (top) and the height h.
template <class Real = double>
QuantitiesOf<Real> frustumOfACone(std::type_identity_t<Real> r1, std::type_identity_t<Real> r2,
                                  std::type_identity_t<Real> h) {
    constexpr Real pi = std::numbers::pi_v<Real>;
    QuantitiesOf<Real> v{{"r_1", r1}, {"r_2", r2}, {"h", h}};
    const Real s = std::hypot(h, r1 - r2);
    v["s"] = s;
    v["d_1"] = 2 * r1;
    v["d_2"] = 2 * r2;
    v["G_1"] = pi * r1 * r1;
    v["G_2"] = pi * r2 * r2;
    v["M"] = pi * s * (r1 + r2);
    v["O"] = v["G_1"] + v["G_2"] + v["M"];
    v["V"] = pi * h / 3 * (r1 * r1 + r1 * r2 + r2 * r2);
    v["alpha"] = degrees(std::atan2(h, r1 - r2)); // the slant side against the base
    return v;
}

// A frustum of a square pyramid with the sides a1 (base) and a2 (top) and the height h.
template <class Real = double>
QuantitiesOf<Real> frustumOfAPyramid(std::type_identity_t<Real> a1, std::type_identity_t<Real> a2,
                                     std::type_identity_t<Real> h) {
    QuantitiesOf<Real> v{{"a_1", a1}, {"a_2", a2}, {"h", h}};
    const Real d1 = std::sqrt(Real(2)) * a1;
    const Real d2 = std::sqrt(Real(2)) * a2;
    v["d_1"] = d1;
    v["d_2"] = d2;
    v["G_1"] = a1 * a1;
    v["G_2"] = a2 * a2;
    v["h_s"] = std::hypot(h, (a1 - a2) / 2);
    v["s"] = std::hypot(h, (d1 - d2) / 2);
    v["M"] = 2 * (a1 + a2) * v["h_s"];
    v["O"] = v["G_1"] + v["G_2"] + v["M"];
    v["V"] = h / 3 * (a1 * a1 + a1 * a2 + a2 * a2);
    v["alpha"] = degrees(std::atan2(h, (a1 - a2) / 2));
    v["beta"] = degrees(std::atan2(h, (d1 - d2) / 2));
    return v;
}

} // namespace quarvel::testsupport
