/*
 * Does the calculator's arithmetic on 128-bit fractions and falls back to a double when a result
 * outgrows them. A value is in one of two states: with approximation_ empty, numerator_ and
 * denominator_ hold the value in lowest terms; once it is set, those two mean nothing and the
 * double counts. Operators work out the double result first, then try the fraction with overflow
 * checks, and an approximate operand makes the result approximate. For writing, a value is turned
 * into digits by long division or handed to the number rule, depending on whether it was typed, is
 * exact or is approximate.
 */
#include "calculators/equations/FindXNumber.h"

#include "core/NumberRule.h"
#include "core/WideWhole.h"
#include "platform/foundation/NumberText.h"

#include <cmath>
#include <limits>

namespace quarvel {

namespace {

using Wide = WideWhole;

// Below this numerators and denominators stay exact; ten times a remainder still fits.
constexpr Wide exactLimit = Wide(1) << 120;
// The most significant digits a typed number kept exactly can have (2^120 has 37 digits).
constexpr int typedDigits = 37;

// Takes the digits from the lowest up and puts each in front. The value must not be negative, as
// the loop would then not run and the text would stay empty.
std::string wholeText(Wide value) {
    if (value == 0) {
        return "0";
    }
    std::string text;
    for (; value > 0; value /= 10) {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    }
    return text;
}

// Rounds the digit string to count places, halves away from zero.
FindXNumber::Digits rounded(FindXNumber::Digits digits, int count, bool sticky) {
    const auto keep = static_cast<std::size_t>(count);
    if (digits.digits.size() > keep) {
        const char next = digits.digits[keep];
        // Sticky records that something nonzero is lost, either here or already before the call,
        // and ends up as isCut.
        sticky = sticky || next != '0' ||
                 digits.digits.find_first_not_of('0', keep) != std::string::npos;
        digits.digits.resize(keep);
        if (next >= '5') {
            // The carry runs left over nines. Rounding 9996 to three digits turns 999 into 000, so
            // a 1 is put in front, the last 0 is dropped to keep the length, and the exponent goes
            // up by one.
            std::size_t at = keep;
            while (at > 0 && digits.digits[at - 1] == '9') {
                digits.digits[--at] = '0';
            }
            if (at == 0) {
                digits.digits.insert(digits.digits.begin(), '1');
                digits.digits.pop_back();
                ++digits.exponent;
            } else {
                ++digits.digits[at - 1];
            }
        }
    }
    // Trailing zeros carry no information because the exponent fixes the size; a string of nothing
    // but zeros keeps one.
    const auto last = digits.digits.find_last_not_of('0');
    digits.digits.resize(last == std::string::npos ? 1 : last + 1);
    digits.isCut = sticky;
    return digits;
}

// The digits written out with the point in its place: 12.5, 0.00125, 125000.
std::string positional(const FindXNumber::Digits& digits) {
    const std::string& d = digits.digits;
    // For 0.00125 the digits are 125 and the exponent is -3, so two zeros go between the point and
    // the digits.
    if (digits.exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-digits.exponent - 1), '0') + d;
    }
    const auto wholeLength = static_cast<std::size_t>(digits.exponent) + 1;
    if (d.size() <= wholeLength) {
        return d + std::string(wholeLength - d.size(), '0');
    }
    return d.substr(0, wholeLength) + "." + d.substr(wholeLength);
}

} // namespace

FindXNumber::FindXNumber(std::int64_t whole) : numerator_(whole) {}

FindXNumber::FindXNumber(Wide numerator, Wide denominator) {
    // Far beyond the limit nothing is negated, so the lowest 128-bit value cannot overflow.
    constexpr Wide farBeyond = Wide(1) << 126;
    if (numerator <= -farBeyond || numerator >= farBeyond || denominator <= -farBeyond ||
        denominator >= farBeyond) {
        approximation_ = static_cast<double>(static_cast<long double>(numerator) /
                                             static_cast<long double>(denominator));
        return;
    }
    // Reducing comes before the limit check, so 2^122 / 8 is still kept exactly, as 2^119. The
    // check below looks at the denominator's upper side alone and so relies on it being positive
    // by then.
    toLowestTerms(numerator, denominator);
    if (numerator >= exactLimit || -numerator >= exactLimit || denominator >= exactLimit) {
        approximation_ = static_cast<double>(static_cast<long double>(numerator) /
                                             static_cast<long double>(denominator));
        return;
    }
    numerator_ = numerator;
    denominator_ = denominator;
}

// The fraction stays at its default 0/1, so a method has to look at approximation_ before it reads
// numerator_ or denominator_.
FindXNumber FindXNumber::approximately(double value) {
    FindXNumber number;
    number.approximation_ = value;
    return number;
}

std::optional<FindXNumber> FindXNumber::read(std::string_view text) {
    std::string whole;
    std::string fraction;
    bool afterPoint = false;
    for (const char c : text) {
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            (afterPoint ? fraction : whole).push_back(c);
        } else {
            // A second point lands here too, as does a sign; the text must be unsigned.
            return std::nullopt;
        }
    }
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    // Zeros at the end of the fraction would use up range for nothing: 1.50 becomes 15/10 and then
    // 3/2. If there is no other digit, npos + 1 wraps to 0 and the whole fraction is erased.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    Wide numerator = 0;
    Wide denominator = 1;
    bool tooLong = false;
    for (const char c : whole + fraction) {
        numerator = numerator * 10 + (c - '0');
        // Checked after every digit, so the next multiplication starts below 2^120 and cannot
        // overflow.
        tooLong = tooLong || numerator >= exactLimit;
        if (tooLong) {
            break;
        }
    }
    for (std::size_t i = 0; i < fraction.size() && !tooLong; ++i) {
        denominator *= 10;
        tooLong = denominator >= exactLimit;
    }
    if (tooLong) {
        // The double is read from the original text, not from the digits gathered so far, which
        // stop at the limit.
        const auto value = platform::strictStrtod(text);
        return approximately(value ? *value : std::numeric_limits<double>::quiet_NaN());
    }
    FindXNumber typed(numerator, denominator);
    typed.isTyped_ = true;
    return typed;
}

bool FindXNumber::isFinite() const {
    return !approximation_ || std::isfinite(*approximation_);
}

bool FindXNumber::isZero() const {
    return approximation_ ? *approximation_ == 0.0 : numerator_ == 0;
}

bool FindXNumber::isOne() const {
    return approximation_ ? *approximation_ == 1.0 : numerator_ == 1 && denominator_ == 1;
}

int FindXNumber::sign() const {
    if (approximation_) {
        // Not-a-number fails both comparisons and gets sign 0 just as zero does; isZero and
        // isFinite tell the two apart.
        return (*approximation_ > 0.0) - (*approximation_ < 0.0);
    }
    return (numerator_ > 0) - (numerator_ < 0);
}

double FindXNumber::toDouble() const {
    if (approximation_) {
        return *approximation_;
    }
    // Whole numbers up to 2^53 convert to double without loss, so the division is the one step
    // that rounds, and 1/10 gives the same double as the literal 0.1.
    constexpr Wide exactInDouble = Wide(1) << 53;
    if (numerator_ <= exactInDouble && -numerator_ <= exactInDouble &&
        denominator_ <= exactInDouble) {
        return static_cast<double>(numerator_) / static_cast<double>(denominator_);
    }
    return static_cast<double>(static_cast<long double>(numerator_) /
                               static_cast<long double>(denominator_));
}

FindXNumber FindXNumber::negated() const {
    if (approximation_) {
        return approximately(-*approximation_);
    }
    FindXNumber negative(-numerator_, denominator_);
    // The constructor clears the typed mark, so it is copied over; sums and products do not copy
    // it and are written by the number rule.
    negative.isTyped_ = isTyped_;
    return negative;
}

FindXNumber FindXNumber::magnitude() const {
    return sign() < 0 ? negated() : *this;
}

// A denominator of 0 is the operators' signal that the fraction overflowed; no real fraction has
// one, and it must not reach the constructor.
FindXNumber FindXNumber::exactOrNear(Wide numerator, Wide denominator, double near) {
    return denominator == 0 ? approximately(near) : FindXNumber(numerator, denominator);
}

FindXNumber operator+(const FindXNumber& a, const FindXNumber& b) {
    const double near = a.toDouble() + b.toDouble();
    if (!a.isExact() || !b.isExact()) {
        return FindXNumber::approximately(near);
    }
    // Scaling to the least common denominator keeps the parts small: for 1/4 + 1/6 common is 2,
    // the scales are 3 and 2, and the result is 5/12.
    const Wide common = greatestCommonDivisor(a.denominator_, b.denominator_);
    const Wide aScale = b.denominator_ / common;
    const Wide bScale = a.denominator_ / common;
    Wide left = 0;
    Wide right = 0;
    Wide numerator = 0;
    Wide denominator = 0;
    if (__builtin_mul_overflow(a.numerator_, aScale, &left) ||
        __builtin_mul_overflow(b.numerator_, bScale, &right) ||
        __builtin_add_overflow(left, right, &numerator) ||
        __builtin_mul_overflow(a.denominator_, aScale, &denominator)) {
        denominator = 0;
    }
    return FindXNumber::exactOrNear(numerator, denominator, near);
}

FindXNumber operator-(const FindXNumber& a, const FindXNumber& b) {
    return a + b.negated();
}

FindXNumber operator*(const FindXNumber& a, const FindXNumber& b) {
    const double near = a.toDouble() * b.toDouble();
    if (!a.isExact() || !b.isExact()) {
        return FindXNumber::approximately(near);
    }
    // Cancelled crosswise first, so the product is reduced and as small as it can be.
    const Wide first = greatestCommonDivisor(a.numerator_, b.denominator_);
    const Wide second = greatestCommonDivisor(b.numerator_, a.denominator_);
    Wide numerator = 0;
    Wide denominator = 0;
    // For 2/3 * 9/4 first is 2 and second is 3, which leaves 1 * 3 over 1 * 2, so 3/2.
    if (__builtin_mul_overflow(a.numerator_ / first, b.numerator_ / second, &numerator) ||
        __builtin_mul_overflow(a.denominator_ / second, b.denominator_ / first, &denominator)) {
        denominator = 0;
    }
    return FindXNumber::exactOrNear(numerator, denominator, near);
}

FindXNumber operator/(const FindXNumber& a, const FindXNumber& b) {
    // Tested before exactness, so an approximate zero also gives not-a-number and not an infinity.
    if (b.isZero()) {
        return FindXNumber::approximately(std::numeric_limits<double>::quiet_NaN());
    }
    if (!a.isExact() || !b.isExact()) {
        return FindXNumber::approximately(a.toDouble() / b.toDouble());
    }
    // Multiplies by the reciprocal. A negative b puts its minus sign into the denominator, and the
    // constructor's reduction has to move it, since sign() reads the numerator alone.
    return a * FindXNumber(b.denominator_, b.numerator_);
}

FindXNumber FindXNumber::power(std::int64_t exponent) const {
    // Kept for the case that the fraction overflows on the way: one pow call on the original base
    // avoids piling up rounding errors from the approximate factors.
    const double near = std::pow(toDouble(), static_cast<double>(exponent));
    // The magnitude of the lowest 64-bit exponent does not fit in a signed one.
    auto remaining = exponent < 0 ? 0 - static_cast<std::uint64_t>(exponent)
                                  : static_cast<std::uint64_t>(exponent);
    FindXNumber result(1);
    FindXNumber base = *this;
    while (remaining > 0) {
        if (!result.isExact() || !base.isExact()) {
            return approximately(near);
        }
        // The set bits of the exponent pick the squares to multiply in: 10 is 1010 in binary, so
        // the result is base^2 * base^8. An exponent of 0 skips the loop and gives 1.
        if ((remaining & 1U) != 0) {
            result = result * base;
        }
        remaining >>= 1U;
        if (remaining > 0) {
            base = base * base;
        }
    }
    if (!result.isExact()) {
        return approximately(near);
    }
    // A zero base with a negative exponent ends in a division by zero here and so comes back as
    // not-a-number.
    return exponent < 0 ? FindXNumber(1) / result : result;
}

bool FindXNumber::hasDecimalPlacesAtMost(int places) const {
    if (approximation_) {
        return false;
    }
    // A reduced fraction has a finite decimal expansion exactly when 2 and 5 are the denominator's
    // sole prime factors, and the larger count is the number of places: 1/40 has 2 * 2 * 2 * 5 and
    // needs three, 0.025.
    Wide rest = denominator_;
    int twos = 0;
    int fives = 0;
    for (; rest % 2 == 0; rest /= 2) {
        ++twos;
    }
    for (; rest % 5 == 0; rest /= 5) {
        ++fives;
    }
    return rest == 1 && twos <= places && fives <= places;
}

FindXNumber::Digits FindXNumber::significantDigits(int count) const {
    count = count < 1 ? 1 : count;
    Digits digits;
    if (isZero() || !isFinite()) {
        digits.digits = "0";
        return digits;
    }
    if (approximation_) {
        // The shortest digits that read back to the double, as the double is all there is.
        const std::string text = platform::shortestPlain(std::abs(*approximation_));
        const auto point = text.find('.');
        std::string all = text;
        if (point != std::string::npos) {
            all.erase(point, 1);
        }
        const auto first = all.find_first_not_of('0');
        const auto pointAt = static_cast<int>(point == std::string::npos ? text.size() : point);
        digits.digits = all.substr(first);
        // The exponent is the place of the first nonzero digit relative to the point: 0.00125 has
        // the point at 1 and that digit at 3 once the point is removed, which gives -3.
        digits.exponent = pointAt - static_cast<int>(first) - 1;
        return rounded(digits, count, false);
    }
    const Wide numerator = numerator_ < 0 ? -numerator_ : numerator_;
    Wide rest = numerator % denominator_;
    const Wide whole = numerator / denominator_;
    // One digit more than asked for decides the rounding, and a remainder left after it says that
    // the digits go on. For 2/3 with two digits this gives 666, rounded to 67 and marked as cut.
    const auto wanted = static_cast<std::size_t>(count) + 1;
    if (whole > 0) {
        digits.digits = wholeText(whole);
        digits.exponent = static_cast<int>(digits.digits.size()) - 1;
    } else {
        digits.exponent = -1;
        // Each further factor of ten is a zero after the point: 1/80 needs two, so the exponent is
        // -2. The last factor is taken back afterwards because the digit loop multiplies before it
        // divides.
        for (rest *= 10; rest < denominator_; rest *= 10) {
            --digits.exponent;
        }
        rest /= 10;
    }
    while (digits.digits.size() < wanted && rest != 0) {
        rest *= 10;
        digits.digits.push_back(static_cast<char>('0' + static_cast<int>(rest / denominator_)));
        rest %= denominator_;
    }
    return rounded(digits, count, rest != 0);
}

ShownNumber FindXNumber::shown(const NumberStyle& style) const {
    // The order matters: zero has no sign or digits to work out, typed values keep their own
    // digits, and exact ones go to the ratio rule. Whatever is left, including a ratio that the
    // rule returns nothing for, is written from the double and flagged as rounded.
    if (isZero()) {
        return {"0", 0.0, true};
    }
    if (isTyped_) {
        return {(sign() < 0 ? "-" : "") + typedMagnitude(), toDouble(), true};
    }
    if (!approximation_) {
        if (auto number = wideRatioNumber(numerator_, denominator_, style)) {
            return std::move(*number);
        }
    }
    NumberStyle rounded = style;
    rounded.rounded = true;
    return writtenNumber(toDouble(), rounded);
}

std::string FindXNumber::typedMagnitude() const {
    // Every digit typed is the value's own, however many there are.
    return positional(significantDigits(typedDigits));
}

std::string FindXNumber::latex() const {
    // Typed terms are most of every step: written without the detour over a signed text.
    if (isTyped_ && !isZero()) {
        return typedMagnitude();
    }
    // The sign is dropped here, so a caller that needs a minus has to write it. A typed zero also
    // takes this way and comes out as a plain 0.
    ShownNumber number = magnitude().shown(NumberStyle::steps());
    return number.isExact ? std::move(number.latex) : markedLatex(number);
}

} // namespace quarvel
