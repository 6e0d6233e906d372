#include "calculators/trigonometry/TrigonometricValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace quarvel::trigonometry {
namespace {

__extension__ typedef __float128 Quad;

// π in pieces of 20 bits: π = Σ piChunks[i] · 2^(-18 - 20 i). A whole number k below 2^93 times
// one piece is exact in 113 bits, so k · π is taken off a whole number without rounding.
constexpr std::array<unsigned long, 11> piChunks{0xc90fd, 0xaa221, 0x68c23, 0x4c4c6,
                                                 0x628b8, 0x0dc1c, 0xd1290, 0x24e08,
                                                 0x8a67c, 0xc7402, 0x0bbea};
constexpr int kChunkBits = 20;
constexpr int kExactMultipleBits = 93;

// By squaring: Quad arithmetic is done in software, and every power of two is exact either way.
Quad powerOfTwo(int exponent) {
    Quad power = 1;
    Quad factor = exponent < 0 ? Quad(0.5) : Quad(2);
    for (int left = std::abs(exponent); left > 0; left /= 2) {
        if (left % 2 == 1) {
            power *= factor;
        }
        factor *= factor;
    }
    return power;
}

// The pieces of π as Quads and their sum, worked out once.
struct PiPieces {
    std::array<Quad, piChunks.size()> pieces{};
    Quad pi = 0;
};

const PiPieces& piPieces() {
    static const PiPieces table = [] {
        PiPieces made;
        for (std::size_t i = 0; i < made.pieces.size(); ++i) {
            made.pieces[i] = static_cast<Quad>(piChunks[i]) *
                             powerOfTwo(2 - kChunkBits - kChunkBits * static_cast<int>(i));
            made.pi += made.pieces[i];
        }
        return made;
    }();
    return table;
}

Quad magnitude(Quad value) {
    return value < 0 ? -value : value;
}

// The argument r in about [-π/2, π/2] with q = r + k · π, whether k is odd, and a bound of the
// error of r.
struct Reduced {
    long double argument = 0;
    bool oddMultiple = false;
    long double error = 0;
};

HeldValue evaluated(TrigonometricType type, const Reduced& reduced) {
    const long double r = reduced.argument;
    const long double sign = reduced.oddMultiple && type != TrigonometricType::tan ? -1.0L : 1.0L;
    long double value = 0;
    long double slope = 0;
    switch (type) {
    case TrigonometricType::sin:
        value = std::sin(r);
        slope = std::fabs(std::cos(r));
        break;
    case TrigonometricType::cos:
        value = std::cos(r);
        slope = std::fabs(std::sin(r));
        break;
    case TrigonometricType::tan:
        value = std::tan(r);
        slope = 1 + value * value;
        break;
    }
    constexpr long double evaluation = 4 * std::numeric_limits<long double>::epsilon();
    const long double argumentError =
        reduced.error + std::fabs(r) * std::numeric_limits<long double>::epsilon();
    const long double relative =
        value == 0 ? 1.0L : (slope * argumentError) / std::fabs(value) + evaluation;
    // Digits up to the one the error may reach, less one for the rounding of the last.
    const long double held = std::floor(-std::log10(relative)) - 1;
    const int digits = std::isfinite(held) ? static_cast<int>(std::clamp(held, 1.0L, 18.0L)) : 1;
    return {sign * value, digits};
}

} // namespace

std::optional<HeldValue> trigonometricValue(TrigonometricType type, const Ratio& radians) {
    const Whole whole = radians.numerator / radians.denominator;
    const Whole rest = radians.numerator % radians.denominator;
    if (absoluteWhole(whole) >= (Whole(1) << 112)) {
        return std::nullopt;
    }
    const Quad wholePart = static_cast<Quad>(whole);
    const Quad fraction = static_cast<Quad>(rest) / static_cast<Quad>(radians.denominator);
    const auto& [pieces, pi] = piPieces();
    const Quad quotient = (wholePart + fraction) / pi;
    const Whole multiple =
        static_cast<Whole>(quotient < 0 ? quotient - Quad(0.5) : quotient + Quad(0.5));
    const bool exactProducts = absoluteWhole(multiple) < (Whole(1) << kExactMultipleBits);
    const Quad k = static_cast<Quad>(multiple);
    const Quad ulp = powerOfTwo(-112);
    Quad rest128 = wholePart;
    Quad error = 0;
    for (const Quad piece : pieces) {
        const Quad product = k * piece;
        rest128 -= product;
        error += magnitude(rest128) * ulp + (exactProducts ? Quad(0) : magnitude(product) * ulp);
    }
    rest128 += fraction;
    error += (magnitude(rest128) + 1) * ulp;
    // What the pieces leave of π.
    error += magnitude(k) * powerOfTwo(2 - kChunkBits * static_cast<int>(pieces.size()));
    return evaluated(type, {static_cast<long double>(rest128), (multiple & 1) != 0,
                            static_cast<long double>(error)});
}

HeldValue trigonometricValueOfPiMultiple(TrigonometricType type, const Ratio& factor) {
    // q less its nearest whole number m: the function of q · π is that of the rest, with the
    // sign of (-1)^m for the sine and cosine.
    const Whole twice =
        2 * factor.numerator + (factor.numerator < 0 ? -factor.denominator : factor.denominator);
    const Whole nearest = twice / (2 * factor.denominator);
    const Whole rest = factor.numerator - nearest * factor.denominator;
    const long double argument = std::numbers::pi_v<long double> * static_cast<long double>(rest) /
                                 static_cast<long double>(factor.denominator);
    return evaluated(type, {argument, (nearest & 1) != 0,
                            std::fabs(argument) * 4 * std::numeric_limits<long double>::epsilon()});
}

HeldValue trigonometricValueNear(TrigonometricType type, double radians) {
    const long double argument = radians;
    const long double error = std::fabs(argument) * std::numeric_limits<double>::epsilon();
    const long double multiple = std::nearbyint(argument / std::numbers::pi_v<long double>);
    const long double reduced = argument - multiple * std::numbers::pi_v<long double>;
    const bool odd = std::fabs(std::fmod(multiple, 2.0L)) == 1.0L;
    return evaluated(
        type, {reduced, odd,
               error + std::fabs(multiple) * std::numeric_limits<long double>::epsilon() * 4});
}

HeldValue times(const HeldValue& value, const Ratio& factor) {
    const long double product = value.value * static_cast<long double>(factor.numerator) /
                                static_cast<long double>(factor.denominator);
    return {product, std::max(1, std::min(value.digits, 18))};
}

} // namespace quarvel::trigonometry
