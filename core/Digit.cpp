#include "core/Digit.h"

#include "platform/foundation/NumberText.h"

#include <numbers>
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

namespace {

long double preciseNumber(double number) {
    const auto read = platform::strictStrtold(platform::shortestPlain(number));
    return read ? *read : number; // NaN and infinities have no digits
}

long double preciseConstant(const NaturalConstant& constant) {
    if (constant == NaturalConstant::pi()) {
        return std::numbers::pi_v<long double>;
    }
    if (constant == NaturalConstant::e()) {
        return std::numbers::e_v<long double>;
    }
    return constant.value;
}

} // namespace

std::optional<long double> Digit::preciseValue() const {
    if (!z) {
        return std::nullopt;
    }
    long double result = preciseNumber(*z) / preciseNumber(n);
    for (const auto& constant : zConstants) {
        result *= preciseConstant(constant);
    }
    for (const auto& constant : nConstants) {
        result /= preciseConstant(constant);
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
