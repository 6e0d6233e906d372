#include "core/Digit.h"

#include <utility>

namespace quarvel {

Digit::Digit(std::optional<double> numerator, double denominator) : z(numerator), n(denominator) {}

DigitPtr Digit::make(std::optional<double> numerator, double denominator) {
    return std::make_shared<Digit>(numerator, denominator);
}

std::optional<double> Digit::value() const {
    if (!z) {
        return std::nullopt;
    }
    double result = *z / n;
    for (const auto& constant : zConstants) {
        result *= constant.value;
    }
    for (const auto& constant : nConstants) {
        result /= constant.value;
    }
    return result;
}

void Digit::copyValues(const Digit& other) {
    if (this != &other) {
        *this = other;
    }
}

bool Digit::invert() {
    if (!z) {
        return false;
    }
    const double oldNumerator = *z;
    z = n;
    n = oldNumerator;
    std::swap(zConstants, nConstants);
    std::swap(zVariable, nVariable);
    std::swap(powerOfZVariable, powerOfNVariable);
    return true;
}

bool Digit::isEqualTo(const Digit& other) const {
    return z == other.z && n == other.n && zConstants == other.zConstants &&
           nConstants == other.nConstants && zVariable == other.zVariable &&
           nVariable == other.nVariable && powerOfZVariable == other.powerOfZVariable &&
           powerOfNVariable == other.powerOfNVariable;
}

} // namespace quarvel
