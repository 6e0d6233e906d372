#pragma once

// Roots that the power calculators take of values they know as exact fractions: a double's root
// may round to a short decimal that the root is not, so exactness is decided on the fraction.

#include "calculators/trigonometry/ExactAngle.h"

#include <optional>
#include <string>

namespace quarvel {

// The n-th root as an exact fraction: where the root's shortest digits raised to n give the
// radicand; none for any other root, which a fraction does not hold.
std::optional<trigonometry::Ratio> exactRoot(const std::optional<trigonometry::Ratio>& radicand,
                                             double root, double n);

// An exact value under a root: its decimal where that ends within the places, else the
// fraction it is (its rounded decimal only where the fraction's parts are rounded), so that the
// root taken is the root shown.
std::string exactRadicandLatex(const trigonometry::Ratio& radicand);

} // namespace quarvel
