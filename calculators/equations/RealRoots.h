#pragma once

#include <vector>

namespace quarvel {

// The real roots of a polynomial a[0] + a[1] x + … + a[n] x^n with finite coefficients, each
// once and ascending. Between two roots of the derivative the polynomial is monotone, so every
// root is either such a turning point where the value vanishes (a double root) or the single
// sign change of a monotone stretch, found by halving down to neighbouring doubles. A root that
// lies within rounding of a short decimal (3 for 2.9999999999999996) is given as that decimal.
std::vector<double> realPolynomialRoots(std::vector<double> coefficients);

// The polynomial's value by Horner's scheme.
double polynomialValue(const std::vector<double>& coefficients, double x);

} // namespace quarvel
