#pragma once

// 128-bit whole numbers for exact fractions whose parts outgrow 64 bits.

namespace quarvel {

__extension__ typedef __int128 WideWhole;
__extension__ typedef unsigned __int128 UnsignedWideWhole;

// |value|; callers keep away from the lowest value, which has no positive counterpart.
constexpr WideWhole absoluteWhole(WideWhole value) {
    return value < 0 ? -value : value;
}

// The greatest common divisor of |a| and |b| (0 when both are 0), taken in unsigned arithmetic
// so that no value overflows.
constexpr WideWhole greatestCommonDivisor(WideWhole a, WideWhole b) {
    const auto magnitude = [](WideWhole value) {
        return value < 0 ? UnsignedWideWhole(0) - static_cast<UnsignedWideWhole>(value)
                         : static_cast<UnsignedWideWhole>(value);
    };
    UnsignedWideWhole x = magnitude(a);
    UnsignedWideWhole y = magnitude(b);
    while (y != 0) {
        const UnsignedWideWhole rest = x % y;
        x = y;
        y = rest;
    }
    return static_cast<WideWhole>(x);
}

// p/q in lowest terms with the sign on p; q must not be 0.
constexpr void toLowestTerms(WideWhole& p, WideWhole& q) {
    if (q < 0) {
        p = -p;
        q = -q;
    }
    const WideWhole divisor = greatestCommonDivisor(p, q);
    if (divisor > 1) {
        p /= divisor;
        q /= divisor;
    }
}

} // namespace quarvel
