#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel::platform {

// A decimal number of at most 38 significant digits times 10^exponent, the exponent from -128
// to 127. Results that need more digits are rounded to 38, ties away from zero; results beyond
// the exponent range come back absent (never wrapped or undefined); results below it lose
// digits and end as zero.
class Decimal {
public:
    static constexpr int kMaxDigits = 38;
    static constexpr int kMaxExponent = 127;
    static constexpr int kMinExponent = -128;

    Decimal() = default; // zero
    explicit Decimal(std::int64_t value);

    // Reads "-12.5", "0.125", "3", "1e-05", "1.5E+20": an optional sign, digits with an optional
    // "." (at least one digit), an optional exponent; nothing else, no blanks. Absent when the
    // text is no such number or its value lies beyond the exponent range.
    static std::optional<Decimal> fromText(std::string_view text);

    // The product rounded to 38 significant digits; absent on overflow.
    std::optional<Decimal> multipliedBy(const Decimal& other) const;
    // The quotient rounded to 38 significant digits; absent on overflow or for a zero divisor.
    std::optional<Decimal> dividedBy(const Decimal& divisor) const;
    // The nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3).
    Decimal roundedToWhole() const;

    bool isZero() const { return high_ == 0 && low_ == 0; }
    bool isNegative() const { return negative_; }
    // The power of ten of the last significant digit as read or computed: "2.50" has -2,
    // "100" has 0, and 34! (39 digits, rounded to 38) has 1. Zero has 0.
    int exponent() const { return exponent_; }

    // Plain decimal digits, never an exponent, no trailing zeros after the point:
    // 13! is "6227020800", "-0.125", "1e-05" is "0.00001".
    std::string text() const;
    // The nearest double (correctly rounded).
    double toDouble() const;

    friend bool operator==(const Decimal& lhs, const Decimal& rhs) { return (lhs <=> rhs) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& lhs, const Decimal& rhs);

private:
    // The significand (below 10^38) in two halves, so that no 128-bit type leaks out.
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
    int exponent_ = 0;
    bool negative_ = false;

    friend struct DecimalAccess;
};

} // namespace quarvel::platform
