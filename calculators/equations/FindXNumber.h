#pragma once

#include "core/NumberRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

// A number of the find-x calculator: an exact fraction while numerator and denominator stay
// below 2^120, else the nearest double. Typed decimals are read exactly ("0.1" is 1/10), so
// 0.1 + 0.2 - 0.3 is 0 and an identity or a contradiction is recognised as one.
class FindXNumber {
public:
    FindXNumber() = default; // exactly 0
    explicit FindXNumber(std::int64_t whole);
    static FindXNumber approximately(double value);

    // Digits with at most one point ("12", "0.125", ".5", "3."); absent for anything else. A
    // number with more digits than the exact fraction holds comes back approximate.
    static std::optional<FindXNumber> read(std::string_view text);

    bool isExact() const { return !approximation_; }
    bool isFinite() const;
    bool isZero() const;
    bool isOne() const;
    int sign() const;
    double toDouble() const;
    FindXNumber negated() const;
    FindXNumber magnitude() const;

    // Exact where the result fits, approximate otherwise; a zero divisor gives an approximate
    // not-a-number, so callers refuse it before dividing.
    friend FindXNumber operator+(const FindXNumber& a, const FindXNumber& b);
    friend FindXNumber operator-(const FindXNumber& a, const FindXNumber& b);
    friend FindXNumber operator*(const FindXNumber& a, const FindXNumber& b);
    friend FindXNumber operator/(const FindXNumber& a, const FindXNumber& b);
    // The power by repeated squaring; a negative exponent takes the reciprocal.
    FindXNumber power(std::int64_t exponent) const;

    // The exact decimal expansion ends within that many places after the point.
    bool hasDecimalPlacesAtMost(int places) const;

    // The magnitude as d1.d2d3... times 10^exponent, rounded to at most count significant
    // digits, halves away from zero (no trailing zeros; "0" for zero), and whether anything
    // nonzero was rounded away.
    struct Digits {
        std::string digits;
        int exponent = 0;
        bool isCut = false;
    };
    Digits significantDigits(int count) const;

    // The value as the number rule writes it in the style: a typed value with all its digits
    // and never with a power of ten, an exact one with its true digits, one that is not exact
    // always as rounded.
    ShownNumber shown(const NumberStyle& style) const;

    // The magnitude as a step writes it (the steps' style), marked when rounded.
    std::string latex() const;

private:
    __extension__ typedef __int128 Wide;
    // The magnitude of a typed value with every digit typed, never with a power of ten.
    std::string typedMagnitude() const;
    FindXNumber(Wide numerator, Wide denominator);
    static FindXNumber exactOrNear(Wide numerator, Wide denominator, double near);

    Wide numerator_ = 0;
    Wide denominator_ = 1;
    std::optional<double> approximation_; // set when the value is not exact
    bool isTyped_ = false; // read from a typed text (or its negation): shown as typed
};

} // namespace quarvel
