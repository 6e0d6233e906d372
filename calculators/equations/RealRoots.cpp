#include "calculators/equations/RealRoots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace quarvel {

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon();

// The sum of the terms' magnitudes at x: the size of the rounding error of the value.
double magnitude(const std::vector<double>& a, double x) {
    double sum = 0.0;
    double power = 1.0;
    for (const double coefficient : a) {
        sum += std::abs(coefficient) * power;
        power *= std::abs(x);
    }
    return sum;
}

bool vanishes(const std::vector<double>& a, double x) {
    const double value = polynomialValue(a, x);
    const double scale = magnitude(a, x);
    return value == 0.0 ||
           (std::isfinite(scale) &&
            std::abs(value) <= 32.0 * epsilon * static_cast<double>(a.size()) * scale);
}

int sign(double value) {
    return (value > 0.0) - (value < 0.0);
}

// The one sign change of a monotone stretch [low, high], halved until the ends are neighbours.
double bisect(const std::vector<double>& a, double low, double high) {
    const int lowSign = sign(polynomialValue(a, low));
    for (int i = 0; i < 2200; ++i) {
        const double middle = low + (high - low) * 0.5;
        if (middle <= low || middle >= high) {
            break;
        }
        const int middleSign = sign(polynomialValue(a, middle));
        if (middleSign == 0) {
            return middle;
        }
        if (middleSign == lowSign) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return std::abs(polynomialValue(a, low)) <= std::abs(polynomialValue(a, high)) ? low : high;
}

// A short decimal within rounding of the root that the polynomial takes for a root as well.
double snapToDecimal(const std::vector<double>& a, double root) {
    double scale = 1.0;
    for (int places = 0; places <= 6; ++places, scale *= 10.0) {
        const double candidate = std::round(root * scale) / scale;
        if (!std::isfinite(candidate) ||
            std::abs(candidate - root) > 1e-9 * std::max(1.0, std::abs(root))) {
            continue;
        }
        if (std::abs(polynomialValue(a, candidate)) <= std::abs(polynomialValue(a, root)) ||
            vanishes(a, candidate)) {
            return candidate == 0.0 ? 0.0 : candidate;
        }
    }
    return root;
}

// Roots of a polynomial whose leading and constant coefficients are not zero.
std::vector<double> rootsOf(const std::vector<double>& a) {
    const std::size_t degree = a.size() - 1;
    if (degree == 1) {
        return {-a[0] / a[1]};
    }
    // Every root lies within Cauchy's bound.
    double bound = 0.0;
    for (std::size_t i = 0; i < degree; ++i) {
        bound = std::max(bound, std::abs(a[i] / a[degree]));
    }
    bound = std::isfinite(bound) ? 1.0 + bound : std::numeric_limits<double>::max();

    std::vector<double> derivative(degree);
    for (std::size_t i = 1; i <= degree; ++i) {
        derivative[i - 1] = a[i] * static_cast<double>(i);
    }
    std::vector<double> points{-bound};
    for (const double turn : realPolynomialRoots(derivative)) {
        if (turn > -bound && turn < bound) {
            points.push_back(turn);
        }
    }
    points.push_back(bound);

    std::vector<double> roots;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double low = points[i];
        const double high = points[i + 1];
        if (i > 0 && vanishes(a, low)) {
            roots.push_back(low);
            continue;
        }
        if (i + 1 < points.size() - 1 && vanishes(a, high)) {
            continue; // the turning point is listed at the next stretch
        }
        if (sign(polynomialValue(a, low)) * sign(polynomialValue(a, high)) < 0) {
            roots.push_back(bisect(a, low, high));
        }
    }
    return roots;
}

} // namespace

double polynomialValue(const std::vector<double>& coefficients, double x) {
    double value = 0.0;
    for (auto it = coefficients.rbegin(); it != coefficients.rend(); ++it) {
        value = value * x + *it;
    }
    return value;
}

std::vector<double> realPolynomialRoots(std::vector<double> coefficients) {
    while (!coefficients.empty() && coefficients.back() == 0.0) {
        coefficients.pop_back();
    }
    std::vector<double> roots;
    if (coefficients.size() <= 1) {
        return roots; // a constant: no root, or every x (the caller tells them apart)
    }
    // x = 0 as often as x divides the polynomial.
    const auto firstNonZero =
        std::find_if(coefficients.begin(), coefficients.end(), [](double c) { return c != 0.0; });
    if (firstNonZero != coefficients.begin()) {
        roots.push_back(0.0);
        coefficients.erase(coefficients.begin(), firstNonZero);
    }
    if (coefficients.size() > 1) {
        for (const double root : rootsOf(coefficients)) {
            roots.push_back(snapToDecimal(coefficients, root));
        }
    }
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end(),
                            [](double x, double y) {
                                return std::abs(x - y) <=
                                       4.0 * epsilon * std::max(std::abs(x), std::abs(y));
                            }),
                roots.end());
    return roots;
}

} // namespace quarvel
