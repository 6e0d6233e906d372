#pragma once

// Reference triangles worked out with textbook formulas, for checking the shipped catalogues and
// the solvers against them; in doubles, or in long doubles where results are checked to the last
// shown digit.

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quarvel::testsupport {

template <class Real>
using QuantitiesOf = std::map<std::string, Real>;
using Quantities = QuantitiesOf<double>;

template <class Real>
Real degrees(Real radians) {
    return radians * 180 / std::numbers::pi_v<Real>;
}

template <class Real>
Real radians(Real degrees) {
    return degrees * std::numbers::pi_v<Real> / 180;
}

// Legs a and b, right angle between them.
template <class Real = double>
QuantitiesOf<Real> rightTriangle(std::type_identity_t<Real> a, std::type_identity_t<Real> b) {
    const Real c = std::hypot(a, b);
    const Real h = a * b / c;
    const Real ca = a * a / c; // the piece of c next to a
    const Real cb = b * b / c;
    const Real alpha = degrees(std::atan2(a, b));
    const Real beta = 90 - alpha;
    return {{"a", a},
            {"b", b},
            {"c", c},
            {"alpha", alpha},
            {"beta", beta},
            {"h", h},
            {"c_a", ca},
            {"c_b", cb},
            {"A", a * b / 2},
            {"A_a", ca * h / 2},
            {"A_b", cb * h / 2},
            {"U", a + b + c},
            {"U_a", a + h + ca},
            {"U_b", b + h + cb},
            {"gamma_a", 90 - beta},
            {"gamma_b", 90 - alpha}};
}

// Legs a, base c. The parts of h_a (from a base vertex onto the opposite leg) exist only while the
// apex angle is acute. Worked out in forms that keep their digits on flat and needle-like
// triangles: the altitude from (a - c/2)(a + c/2), the angles from atan2. A flat triangle of
// typed decimals needs 2a - c as the decimals give it: their binary values differ by more.
template <class Real = double>
QuantitiesOf<Real> isoscelesTriangle(std::type_identity_t<Real> a, std::type_identity_t<Real> c,
                                     std::optional<std::type_identity_t<Real>> shortfall = {}) {
    const Real hc = std::sqrt(shortfall.value_or(2 * a - c) / 2 * (a + c / 2));
    const Real alpha = degrees(std::atan2(hc, c / 2));
    const Real halfApex = degrees(std::atan2(c / 2, hc));
    const Real gamma = 2 * halfApex;
    const Real area = c * hc / 2;
    const Real ha = 2 * area / a;
    const Real perimeter = 2 * a + c;
    QuantitiesOf<Real> q{
        {"a", a},    {"c", c},        {"alpha", alpha},          {"gamma", gamma},
        {"h_c", hc}, {"h_a", ha},     {"r_a", a * a / (2 * hc)}, {"r_i", 2 * area / perimeter},
        {"A", area}, {"U", perimeter}};
    if (gamma < 90) {
        const Real aB = c * c / (2 * a); // piece at the base: c cos(alpha)
        const Real aS = a - aB;          // piece at the apex
        q.insert({{"a_S", aS},
                  {"a_B", aB},
                  {"alpha_S", 90 - gamma},
                  {"alpha_B", halfApex},
                  {"A_S", aS * ha / 2},
                  {"A_B", aB * ha / 2},
                  {"U_S", a + aS + ha},
                  {"U_B", c + aB + ha}});
    }
    return q;
}

// Three sides. The area from the sides sorted by size (Heron's formula as Kahan arranges it), each
// angle from atan2 of the area and x^2 + y^2 - o^2, whose difference is taken at the side nearest
// o: a needle or a flat triangle keeps its angles. A flat triangle of typed decimals needs the
// two shorter sides' excess over the longest as the decimals give it.
template <class Real = double>
QuantitiesOf<Real> arbitraryTriangle(std::type_identity_t<Real> a, std::type_identity_t<Real> b,
                                     std::type_identity_t<Real> c,
                                     std::optional<std::type_identity_t<Real>> excess = {}) {
    Real x = a;
    Real y = b;
    Real z = c;
    if (x < y) {
        std::swap(x, y);
    }
    if (y < z) {
        std::swap(y, z);
    }
    if (x < y) {
        std::swap(x, y);
    }
    const Real area =
        std::sqrt((x + (y + z)) * excess.value_or(z - (x - y)) * (z + (x - y)) * (x + (y - z))) / 4;
    const auto angle = [area](Real opposite, Real first, Real second) {
        if (std::fabs(second - opposite) < std::fabs(first - opposite)) {
            std::swap(first, second);
        }
        const Real cosineTerm = (first - opposite) * (first + opposite) + second * second;
        return degrees(std::atan2(4 * area, cosineTerm));
    };
    return {{"a", a},
            {"b", b},
            {"c", c},
            {"alpha", angle(a, b, c)},
            {"beta", angle(b, a, c)},
            {"gamma", angle(c, a, b)},
            {"h_a", 2 * area / a},
            {"h_b", 2 * area / b},
            {"h_c", 2 * area / c},
            {"A", area},
            {"U", a + b + c}};
}

// One shape's catalogue and field sets as its screen uses them.
struct TriangleShape {
    std::string topic;
    std::string formulas;
    std::string symbols;
    std::vector<std::vector<std::string>> fieldSets;
    std::vector<Quantities> references; // each with the keys of one field set
    std::vector<std::vector<std::string>> givenSets;
};

inline std::vector<TriangleShape> triangleShapes() {
    const std::vector<std::string> isoscelesAcute{
        "a",   "c",   "alpha", "gamma", "U",       "A",   "h_c", "h_a", "r_a",
        "U_S", "r_i", "A_S",   "a_S",   "alpha_S", "U_B", "A_B", "a_B", "alpha_B"};
    const std::vector<std::string> isoscelesObtuse{"a", "c",   "alpha", "gamma", "U",
                                                   "A", "h_c", "r_a",   "r_i"};
    return {
        {"Right Triangle",
         "f_rightTriangle",
         "s_rightTriangle",
         {{"alpha", "beta", "a", "b", "c", "c_a", "c_b", "h", "A", "A_a", "A_b", "U", "U_a", "U_b",
           "gamma_a", "gamma_b"}},
         {rightTriangle(3, 4), rightTriangle(5, 2.7)},
         {{"a", "b"},
          {"a", "c"},
          {"b", "c"},
          {"a", "alpha"},
          {"a", "beta"},
          {"b", "alpha"},
          {"b", "beta"},
          {"c", "alpha"},
          {"c", "beta"}}},
        {"Isosceles triangle",
         "f_isoscelesTriangle",
         "s_isoscelesTriangle",
         {isoscelesAcute, isoscelesObtuse},
         {isoscelesTriangle(5, 6), isoscelesTriangle(5, 8)},
         {{"a", "c"},
          {"a", "alpha"},
          {"a", "gamma"},
          {"c", "alpha"},
          {"c", "gamma"},
          {"h_c", "a"},
          {"h_c", "c"},
          {"h_c", "alpha"}}},
        {"Arbitrary Triangle",
         "f_arbitraryTriangle",
         "s_arbitraryTriangle",
         {{"alpha", "beta", "gamma", "a", "b", "c", "h_a", "h_b", "h_c", "U", "A"}},
         {arbitraryTriangle(5, 8, 7), arbitraryTriangle(3, 4, 6)},
         {// SSS, SAS, ASA (and AAS), SSA with the angle at the longer side
          {"a", "b", "c"},
          {"a", "b", "gamma"},
          {"b", "c", "alpha"},
          {"a", "c", "beta"},
          {"a", "beta", "gamma"},
          {"b", "alpha", "gamma"},
          {"c", "alpha", "beta"},
          {"a", "alpha", "beta"},
          {"a", "b", "beta"},
          {"a", "c", "gamma"}}},
    };
}

} // namespace quarvel::testsupport
