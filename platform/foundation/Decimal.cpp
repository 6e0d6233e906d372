#include "platform/foundation/Decimal.h"

#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>

namespace quarvel::platform {

__extension__ typedef unsigned __int128 Uint128;

namespace {

constexpr Uint128 powerOfTen(int n) {
    Uint128 result = 1;
    for (int i = 0; i < n; ++i) {
        result *= 10;
    }
    return result;
}

constexpr Uint128 kSignificandLimit = powerOfTen(Decimal::kMaxDigits); // 10^38

// Exponents beyond this are out of any range; saturating keeps the arithmetic defined.
constexpr long long kExponentSaturation = 1'000'000'000'000LL;

// An unsigned 256-bit integer, least significant limb first: wide enough for the product of two
// significands and for the first 76 digits of a text.
using Wide = std::array<std::uint64_t, 4>;

bool isZero(const Wide& value) {
    return std::all_of(value.begin(), value.end(), [](std::uint64_t limb) { return limb == 0; });
}

// Divides in place and returns the remainder.
unsigned divideBy10(Wide& value) {
    Uint128 remainder = 0;
    for (auto limb = value.rbegin(); limb != value.rend(); ++limb) {
        const Uint128 current = (remainder << 64) | *limb;
        *limb = static_cast<std::uint64_t>(current / 10);
        remainder = current % 10;
    }
    return static_cast<unsigned>(remainder);
}

void multiplyBy10Adding(Wide& value, unsigned digit) {
    Uint128 carry = digit;
    for (auto& limb : value) {
        const Uint128 current = static_cast<Uint128>(limb) * 10 + carry;
        limb = static_cast<std::uint64_t>(current);
        carry = current >> 64;
    }
}

int digitCount(Wide value) {
    int count = 0;
    while (!isZero(value)) {
        divideBy10(value);
        ++count;
    }
    return count;
}

Uint128 narrow(const Wide& value) {
    return (static_cast<Uint128>(value[1]) << 64) | value[0];
}

Wide multiply(Uint128 a, Uint128 b) {
    const auto low = [](Uint128 x) { return static_cast<std::uint64_t>(x); };
    const auto high = [](Uint128 x) { return static_cast<std::uint64_t>(x >> 64); };
    const Uint128 p00 = static_cast<Uint128>(low(a)) * low(b);
    const Uint128 p01 = static_cast<Uint128>(low(a)) * high(b);
    const Uint128 p10 = static_cast<Uint128>(high(a)) * low(b);
    const Uint128 p11 = static_cast<Uint128>(high(a)) * high(b);
    const Uint128 middle = static_cast<Uint128>(high(p00)) + low(p01) + low(p10);
    const Uint128 upper = static_cast<Uint128>(high(middle)) + high(p01) + high(p10) + low(p11);
    return {low(p00), low(middle), low(upper), high(upper) + high(p11)};
}

// Shifts left by one bit in place.
void shiftLeft(Wide& value) {
    for (std::size_t i = value.size(); i-- > 0;) {
        value[i] = (value[i] << 1) | (i > 0 ? value[i - 1] >> 63 : 0);
    }
}

// The quotient of a 256-bit dividend by a non-zero 128-bit divisor, bit by bit; returns the
// remainder. The remainder stays below the divisor (< 2^127 for divisors below 10^38), so
// doubling it never overflows.
Uint128 divide(Wide& dividend, Uint128 divisor) {
    Wide quotient{};
    Uint128 remainder = 0;
    for (int bit = 255; bit >= 0; --bit) {
        const auto limb = static_cast<std::size_t>(bit / 64);
        remainder = (remainder << 1) | ((dividend[limb] >> (bit % 64)) & 1U);
        shiftLeft(quotient);
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient[0] |= 1U;
        }
    }
    dividend = quotient;
    return remainder;
}

std::string digitsOf(Uint128 value) {
    std::string digits;
    do {
        digits += static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace

// Builds Decimals from raw parts; the one place that rounds and checks the exponent range.
struct DecimalAccess {
    static Uint128 significand(const Decimal& d) {
        return (static_cast<Uint128>(d.high_) << 64) | d.low_;
    }

    static std::optional<Decimal> make(bool negative, Wide value, long long exponent) {
        // Drop the digits beyond 38 and those below 10^-128 in one step, so that the result is
        // rounded once; with ties away from zero only the first dropped digit decides.
        const long long excessDigits = std::max(0, digitCount(value) - Decimal::kMaxDigits);
        const long long drop =
            std::max(excessDigits, static_cast<long long>(Decimal::kMinExponent) - exponent);
        unsigned firstDropped = 0;
        for (long long i = 0; i < drop; ++i) {
            if (isZero(value)) {
                firstDropped = 0;
                break;
            }
            firstDropped = divideBy10(value);
        }
        if (drop > 0) {
            exponent += drop;
        }
        Uint128 result = narrow(value);
        if (firstDropped >= 5) {
            ++result;
            if (result == kSignificandLimit) {
                result /= 10;
                ++exponent;
            }
        }
        if (result == 0) {
            return Decimal();
        }
        while (exponent > Decimal::kMaxExponent && result * 10 < kSignificandLimit) {
            result *= 10;
            --exponent;
        }
        if (exponent > Decimal::kMaxExponent) {
            return std::nullopt;
        }
        Decimal decimal;
        decimal.negative_ = negative;
        decimal.high_ = static_cast<std::uint64_t>(result >> 64);
        decimal.low_ = static_cast<std::uint64_t>(result);
        decimal.exponent_ = static_cast<int>(exponent);
        return decimal;
    }
};

Decimal::Decimal(std::int64_t value)
    : low_(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value)),
      negative_(value < 0) {}

std::optional<Decimal> Decimal::fromText(std::string_view text) {
    std::size_t at = 0;
    const auto peek = [&] { return at < text.size() ? text[at] : '\0'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

    bool negative = false;
    if (peek() == '+' || peek() == '-') {
        negative = peek() == '-';
        ++at;
    }
    Wide value{};
    int keptDigits = 0;     // significant digits in value, at most 76
    long long exponent = 0; // of the last kept digit
    bool sawDigit = false;
    bool afterPoint = false;
    for (;; ++at) {
        const char c = peek();
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!isDigit(c)) {
            break;
        }
        sawDigit = true;
        const auto digit = static_cast<unsigned>(c - '0');
        if (keptDigits == 0 && digit == 0) {
            exponent -= afterPoint ? 1 : 0; // a leading zero only moves the point
            continue;
        }
        if (keptDigits < 2 * kMaxDigits) {
            multiplyBy10Adding(value, digit);
            ++keptDigits;
            exponent -= afterPoint ? 1 : 0;
        } else {
            exponent += afterPoint ? 0 : 1; // beyond any rounding position: only the scale counts
        }
        exponent = std::clamp(exponent, -kExponentSaturation, kExponentSaturation);
    }
    if (!sawDigit) {
        return std::nullopt;
    }
    if (peek() == 'e' || peek() == 'E') {
        ++at;
        bool negativeExponent = false;
        if (peek() == '+' || peek() == '-') {
            negativeExponent = peek() == '-';
            ++at;
        }
        if (!isDigit(peek())) {
            return std::nullopt;
        }
        long long written = 0;
        for (; isDigit(peek()); ++at) {
            written = std::min(written * 10 + (peek() - '0'), kExponentSaturation);
        }
        exponent += negativeExponent ? -written : written;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    return DecimalAccess::make(negative, value, exponent);
}

std::optional<Decimal> Decimal::multipliedBy(const Decimal& other) const {
    const Wide product =
        multiply(DecimalAccess::significand(*this), DecimalAccess::significand(other));
    const long long exponent = static_cast<long long>(exponent_) + other.exponent_;
    return DecimalAccess::make(negative_ != other.negative_, product, exponent);
}

std::optional<Decimal> Decimal::dividedBy(const Decimal& divisor) const {
    const Uint128 denominator = DecimalAccess::significand(divisor);
    if (denominator == 0) {
        return std::nullopt;
    }
    if (isZero()) {
        return Decimal();
    }
    // Scale the dividend to 77 digits (below 2^256), so that the quotient has at least 39 and
    // the rounding to 38 sees its first dropped digit; a non-zero remainder only lies beyond it.
    const Uint128 numerator = DecimalAccess::significand(*this);
    const int scale = 77 - static_cast<int>(digitsOf(numerator).size());
    Wide scaled = multiply(numerator, powerOfTen(std::min(scale, 38)));
    for (int i = 38; i < scale; ++i) {
        multiplyBy10Adding(scaled, 0);
    }
    divide(scaled, denominator);
    const long long exponent =
        static_cast<long long>(exponent_) - scale - static_cast<long long>(divisor.exponent_);
    return DecimalAccess::make(negative_ != divisor.negative_, scaled, exponent);
}

Decimal Decimal::roundedToWhole() const {
    if (exponent_ >= 0) {
        return *this;
    }
    Uint128 value = DecimalAccess::significand(*this);
    unsigned lastDropped = 0;
    for (int i = 0; i < -exponent_ && value != 0; ++i) {
        lastDropped = static_cast<unsigned>(value % 10);
        value /= 10;
    }
    // Ties away from zero: only the first digit after the point decides.
    if (-exponent_ <= static_cast<int>(digitsOf(DecimalAccess::significand(*this)).size()) &&
        lastDropped >= 5) {
        ++value;
    }
    Decimal whole;
    if (value != 0) {
        whole.negative_ = negative_;
        whole.high_ = static_cast<std::uint64_t>(value >> 64);
        whole.low_ = static_cast<std::uint64_t>(value);
    }
    return whole;
}

std::string Decimal::text() const {
    std::string digits = digitsOf(DecimalAccess::significand(*this));
    if (exponent_ >= 0) {
        if (!isZero()) {
            digits.append(static_cast<std::size_t>(exponent_), '0');
        }
    } else {
        const auto fractionDigits = static_cast<std::size_t>(-exponent_);
        if (digits.size() <= fractionDigits) {
            digits.insert(0, fractionDigits - digits.size() + 1, '0');
        }
        digits.insert(digits.size() - fractionDigits, ".");
        while (digits.back() == '0') {
            digits.pop_back();
        }
        if (digits.back() == '.') {
            digits.pop_back();
        }
    }
    return negative_ ? "-" + digits : digits;
}

double Decimal::toDouble() const {
    const std::string scientific = (negative_ ? "-" : "") +
                                   digitsOf(DecimalAccess::significand(*this)) + "e" +
                                   std::to_string(exponent_);
    return strictStrtod(scientific).value_or(0.0); // always readable: digits and an exponent
}

std::strong_ordering operator<=>(const Decimal& lhs, const Decimal& rhs) {
    if (lhs.isZero() || rhs.isZero() || lhs.negative_ != rhs.negative_) {
        const auto sign = [](const Decimal& d) { return d.isZero() ? 0 : (d.negative_ ? -1 : 1); };
        return sign(lhs) <=> sign(rhs);
    }
    Uint128 a = DecimalAccess::significand(lhs);
    Uint128 b = DecimalAccess::significand(rhs);
    const int aDigits = static_cast<int>(digitsOf(a).size());
    const int bDigits = static_cast<int>(digitsOf(b).size());
    // Compare the magnitude (position of the leading digit) first, then the aligned digits.
    auto magnitudeOrder = (aDigits + lhs.exponent_) <=> (bDigits + rhs.exponent_);
    if (magnitudeOrder == 0) {
        a *= powerOfTen(std::max(0, bDigits - aDigits));
        b *= powerOfTen(std::max(0, aDigits - bDigits));
        magnitudeOrder = a <=> b;
    }
    return lhs.negative_ ? 0 <=> magnitudeOrder : magnitudeOrder;
}

} // namespace quarvel::platform
