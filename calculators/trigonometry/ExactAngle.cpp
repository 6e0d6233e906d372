/*
 * Does exact arithmetic on fractions whose parts stay below 10^36, giving nullopt instead of an
 * overflowed result. Numbers enter through ofTyped, ofDigits and ofDigit, are combined by times,
 * dividedBy, plus and squareRoot, and leave as LaTeX. An angle goes from a Digit through
 * piMultipleOf to degreesOfRadians, and the sine, cosine and tangent tables look up its whole
 * degrees. Callers must test the optionals, since a missing result can mean no more than that no
 * fraction within the limit was found.
 */
#include "calculators/trigonometry/ExactAngle.h"

#include "core/NumberRule.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace quarvel::trigonometry {
namespace {

// Whole numbers stay below 10^36, well inside what 128 bits hold, so that a product of two
// checked ones is checked by the compiler's overflow test alone.
constexpr int kMostDigits = 36;

Whole absolute(Whole value) {
    return absoluteWhole(value);
}

// The upper end, 10^36, is itself too large for fits, so as a denominator it survives Ratio::of
// only when reduction makes it smaller.
std::optional<Whole> powerOfTen(int exponent) {
    if (exponent < 0 || exponent > kMostDigits) {
        return std::nullopt;
    }
    Whole power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

bool fits(Whole value) {
    static const Whole limit = *powerOfTen(kMostDigits);
    return absolute(value) < limit;
}

// Two factors that fit can still multiply to nearly 10^72, so both the overflow test and the size
// test are needed. A product of exactly 10^36 is refused too.
std::optional<Whole> product(Whole a, Whole b) {
    Whole result = 0;
    if (__builtin_mul_overflow(a, b, &result) || !fits(result)) {
        return std::nullopt;
    }
    return result;
}

// The remaining whole degrees in [0, 360).
std::optional<long long> turnRemainder(const Ratio& degrees) {
    if (!degrees.isWhole()) {
        return std::nullopt;
    }
    // The % operator keeps the numerator's sign, so a negative rest is moved up one turn: -30
    // becomes 330. The remainder lies within ±359, so the cast loses nothing.
    const auto rest = static_cast<long long>(degrees.numerator % 360);
    return rest < 0 ? rest + 360 : rest;
}

// Finds a value by its multiple of step within one turn. With step 30, 570° leaves 210°, which is
// entry 7, and the sine table gives -1/2 there. Angles between the steps give none, as does an
// entry whose denominator is 0.
std::optional<Ratio> tableValue(const Ratio& degrees, int step,
                                std::initializer_list<std::pair<int, int>> halves) {
    const auto rest = turnRemainder(degrees);
    if (!rest || *rest % step != 0) {
        return std::nullopt;
    }
    // halves: the value in halves at rest / step, for every multiple of step.
    const auto index = static_cast<std::size_t>(*rest / step);
    if (index >= halves.size()) {
        return std::nullopt;
    }
    const auto [numerator, denominator] = *(halves.begin() + index);
    if (denominator == 0) {
        return std::nullopt;
    }
    return Ratio::of(numerator, denominator);
}

// How often a constant stands in the numerator less how often in the denominator.
long long constantPower(const Digit& digit, const NaturalConstant& constant) {
    const auto count = [&constant](const std::vector<NaturalConstant>& constants) {
        return static_cast<long long>(std::count(constants.begin(), constants.end(), constant));
    };
    return count(digit.zConstants) - count(digit.nConstants);
}

} // namespace

std::optional<Ratio> Ratio::of(Whole numerator, Whole denominator) {
    if (denominator == 0) {
        return std::nullopt;
    }
    // Reduced before the size check, so that a pair too large as written can still pass: 10^36
    // over 10 becomes 10^35 over 1.
    toLowestTerms(numerator, denominator);
    if (!fits(numerator) || !fits(denominator)) {
        return std::nullopt;
    }
    return Ratio{numerator, denominator};
}

std::optional<Ratio> Ratio::ofDigits(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    if (value == 0) {
        return Ratio{};
    }
    // Without a precision, to_chars writes the shortest digits that read back as the same double.
    // For -0.25 the text is "2.5e-01", which gives mantissa 25, two digits and exponent -1. The
    // exponent is then lowered to -2, and -25/100 reduces to -1/4.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            std::fabs(value), std::chars_format::scientific);
    if (error != std::errc()) {
        return std::nullopt;
    }
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');
    Whole mantissa = 0;
    int digits = 0;
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
        }
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    // from_chars takes a minus sign but no plus, so the plus that to_chars writes has to be
    // skipped or the exponent would stay 0.
    const std::size_t sign = exponentText.front() == '+' ? 1 : 0;
    std::from_chars(exponentText.data() + sign, exponentText.data() + exponentText.size(),
                    exponent);
    // Beyond 15 significant digits the double is no longer the number that was typed, except
    // a whole number up to 2^53, which every double holds with all its digits.
    const bool exactWhole = std::trunc(value) == value && std::fabs(value) <= 9007199254740992.0;
    if (digits > std::numeric_limits<double>::digits10 && !exactWhole) {
        return std::nullopt;
    }
    // Reading the mantissa as a whole number moved its point digits - 1 places to the right. 1500
    // is "1.5e+03", so 15 is left with exponent 3 - 1 = 2, which makes 15 · 100.
    exponent -= digits - 1;
    if (value < 0) {
        mantissa = -mantissa;
    }
    if (exponent >= 0) {
        const auto scale = powerOfTen(exponent);
        const auto whole = scale ? product(mantissa, *scale) : std::nullopt;
        return whole ? Ratio::of(*whole, 1) : std::nullopt;
    }
    const auto scale = powerOfTen(-exponent);
    return scale ? Ratio::of(mantissa, *scale) : std::nullopt;
}

std::optional<Ratio> Ratio::ofDigit(const Digit& digit) {
    if (!digit.z || !digit.zConstants.empty() || !digit.nConstants.empty() ||
        !digit.zVariable.empty() || !digit.nVariable.empty()) {
        return std::nullopt;
    }
    const auto numerator = ofDigits(*digit.z);
    const auto denominator = ofDigits(digit.n);
    if (!numerator || !denominator) {
        return std::nullopt;
    }
    return dividedBy(*numerator, *denominator);
}

std::optional<Ratio> Ratio::ofTyped(std::string_view text) {
    // Each side of the slash goes back through ofTyped. A second slash is refused here, because
    // the recursion would otherwise read "1/2/3" as 1/(2/3).
    if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
        const auto numerator = ofTyped(text.substr(0, slash));
        const auto rest = text.substr(slash + 1);
        const auto denominator =
            rest.find('/') == std::string_view::npos ? ofTyped(rest) : std::nullopt;
        return numerator && denominator ? dividedBy(*numerator, *denominator) : std::nullopt;
    }
    // This check must come before the loop, which takes every character other than a point or a
    // minus for a decimal digit.
    if (!typedNumberLatex(text)) {
        return std::nullopt;
    }
    Whole digits = 0;
    int places = 0;
    bool afterPoint = false;
    for (const char c : text) {
        if (c == '.') {
            afterPoint = true;
        } else if (c != '-') {
            const auto shifted = product(digits, 10);
            if (!shifted) {
                return std::nullopt;
            }
            digits = *shifted + (c - '0');
            places += afterPoint ? 1 : 0;
        }
    }
    // Zeros after the point count as places: "-0.05" gives digits 5 and places 2, so -5/100
    // reduces to -1/20.
    const auto scale = powerOfTen(places);
    return scale ? Ratio::of(text.starts_with('-') ? -digits : digits, *scale) : std::nullopt;
}

long double Ratio::value() const {
    return static_cast<long double>(numerator) / static_cast<long double>(denominator);
}

std::optional<PiMultiple> piMultipleOf(const Digit& digit) {
    if (!digit.z || constantPower(digit, NaturalConstant::e()) != 0) {
        return std::nullopt;
    }
    // The constants are left out because their net power is counted separately. The variables are
    // copied so that ofDigit still refuses a number with a letter. 11π over 36 gives the factor
    // 11/36 and the power 1.
    Digit factor(digit.z, digit.n);
    factor.zVariable = digit.zVariable;
    factor.nVariable = digit.nVariable;
    const auto q = Ratio::ofDigit(factor);
    if (!q) {
        return std::nullopt;
    }
    return PiMultiple{*q, constantPower(digit, NaturalConstant::pi())};
}

std::optional<Ratio> degreesOfRadians(const PiMultiple& radians) {
    // Tested before the power, because zero times any power of π is still 0°. Otherwise 11/36 at
    // power 1 gives 11/36 · 180 = 55°.
    if (radians.factor.numerator == 0) {
        return Ratio{};
    }
    return radians.piPower == 1 ? times(radians.factor, Ratio{180, 1}) : std::nullopt;
}

std::optional<Ratio> degreesOfRadians(const Digit& radians) {
    const auto multiple = piMultipleOf(radians);
    return multiple ? degreesOfRadians(*multiple) : std::nullopt;
}

std::optional<Ratio> times(const Ratio& a, const Ratio& b) {
    // Cross-reduced first, so that the products stay as small as the result.
    const auto left = Ratio::of(a.numerator, b.denominator);
    // For 2/3 · 9/4 the pairs are 2 over 4 and 9 over 3, which reduce to 1/2 and 3 and multiply to
    // 3/2.
    const auto right = Ratio::of(b.numerator, a.denominator);
    if (!left || !right) {
        return std::nullopt;
    }
    const auto numerator = product(left->numerator, right->numerator);
    const auto denominator = product(left->denominator, right->denominator);
    if (!numerator || !denominator) {
        return std::nullopt;
    }
    return Ratio::of(*numerator, *denominator);
}

std::optional<Ratio> dividedBy(const Ratio& a, const Ratio& b) {
    if (b.numerator == 0) {
        return std::nullopt;
    }
    // A negative b puts its sign in the denominator of this reciprocal, where a finished Ratio
    // must not have it. times passes the parts through Ratio::of, which restores the form.
    return times(a, Ratio{b.denominator, b.numerator});
}

std::optional<Ratio> plus(const Ratio& a, const Ratio& b) {
    // Over the least common denominator, so that the parts stay as small as they can.
    const Whole divisor = greatestCommonDivisor(a.denominator, b.denominator);
    // For 1/6 + 1/4 the divisor is 2, so the parts are 1 · 2 and 1 · 3 over 3 · 4, giving 5/12.
    // Both parts are below 10^36, so adding them cannot overflow before fits checks the sum.
    const auto left = product(a.numerator, b.denominator / divisor);
    const auto right = product(b.numerator, a.denominator / divisor);
    const auto denominator = product(a.denominator / divisor, b.denominator);
    if (!left || !right || !denominator || !fits(*left + *right)) {
        return std::nullopt;
    }
    return Ratio::of(*left + *right, *denominator);
}

std::optional<Ratio> squareRoot(const Ratio& ratio) {
    // Both parts are below 10^36, so their roots are below 10^18 and their squares fit.
    const auto wholeRoot = [](Whole value) -> std::optional<Whole> {
        const auto guess = static_cast<Whole>(std::sqrt(static_cast<long double>(value)));
        // The floating root can be rounded and the cast cuts it off, so the neighbours are tried
        // as well. Only the whole-number square decides.
        for (Whole candidate = guess > 0 ? guess - 1 : 0; candidate <= guess + 1; ++candidate) {
            if (candidate * candidate == value) {
                return candidate;
            }
        }
        return std::nullopt;
    };
    if (ratio.numerator < 0) {
        return std::nullopt;
    }
    const auto numerator = wholeRoot(ratio.numerator);
    const auto denominator = wholeRoot(ratio.denominator);
    if (!numerator || !denominator) {
        return std::nullopt;
    }
    // Needs no further reduction, since the roots of two numbers without a common factor have none
    // either. For the same reason, testing the parts separately misses no rational root: 9/4 gives
    // 3/2.
    return Ratio{*numerator, *denominator};
}

std::optional<Ratio> lessFullTurns(const Ratio& degrees) {
    // One turn in units of 1/denominator. For 2001/2, which is 1000.5°, it is 720, and 2001 % 720
    // = 561 leaves 561/2 = 280.5°.
    const auto turn = product(360, degrees.denominator);
    return turn ? Ratio::of(degrees.numerator % *turn, degrees.denominator) : std::nullopt;
}

std::string wholeText(Whole value) {
    if (value == 0) {
        return "0";
    }
    std::string digits;
    for (Whole rest = absolute(value); rest != 0; rest /= 10) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    }
    return value < 0 ? "-" + digits : digits;
}

std::string ratioLatex(const Ratio& ratio, int places) {
    if (ratio.isWhole()) {
        return wholeText(ratio.numerator);
    }
    // A denominator 2^i 5^j ends after max(i, j) places.
    Whole rest = ratio.denominator;
    int twos = 0;
    int fives = 0;
    // Relies on the denominator being positive: 0 would stay divisible by 2 and the loop would not
    // end.
    for (; rest % 2 == 0; rest /= 2) {
        ++twos;
    }
    for (; rest % 5 == 0; rest /= 5) {
        ++fives;
    }
    const int decimals = std::max(twos, fives);
    const std::string sign = ratio.numerator < 0 ? "-" : "";
    if (rest == 1 && decimals <= places) {
        // For 3/40 the three decimals give scale 1000, so scaled is 3 · 25 = 75. It is padded to
        // "0075" to leave one digit before the point, and becomes "0.075". Keep places at 36 or
        // below, so that powerOfTen has a value here.
        const auto scale = *powerOfTen(decimals);
        const auto scaled = product(absolute(ratio.numerator), scale / ratio.denominator);
        if (scaled) {
            std::string digits = wholeText(*scaled);
            if (digits.size() <= static_cast<std::size_t>(decimals)) {
                digits.insert(0, static_cast<std::size_t>(decimals) - digits.size() + 1, '0');
            }
            digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
            return sign + digits;
        }
    }
    // Reached for denominators with other prime factors, for decimals longer than places and when
    // the scaled digits outgrow a Whole.
    return sign + "\\frac{" + wholeText(absolute(ratio.numerator)) + "}{" +
           wholeText(ratio.denominator) + "}";
}

std::string piMultipleLatex(const Ratio& ratio) {
    if (ratio.numerator == 0) {
        return "0";
    }
    const std::string sign = ratio.numerator < 0 ? "-" : "";
    const Whole numerator = absolute(ratio.numerator);
    // A factor of 1 is not written, and with the sign already taken off this also covers -1, which
    // gives "-\pi".
    const std::string factor = numerator == 1 ? "\\pi" : wholeText(numerator) + "\\pi";
    if (ratio.isWhole()) {
        return sign + factor;
    }
    return sign + "\\frac{" + factor + "}{" + wholeText(ratio.denominator) + "}";
}

std::optional<Ratio> exactSine(const Ratio& degrees) {
    // 0°, 30°, ..., 330° in halves; 0 marks an irrational value.
    return tableValue(degrees, 30,
                      {{0, 1},
                       {1, 2},
                       {0, 0},
                       {1, 1},
                       {0, 0},
                       {1, 2},
                       {0, 1},
                       {-1, 2},
                       {0, 0},
                       {-1, 1},
                       {0, 0},
                       {-1, 2}});
}

std::optional<Ratio> exactCosine(const Ratio& degrees) {
    // This is the sine table moved on by three entries, since cos x = sin(x + 90°): entry 2, for
    // 60°, equals the sine's entry 5, for 150°.
    return tableValue(degrees, 30,
                      {{1, 1},
                       {0, 0},
                       {1, 2},
                       {0, 1},
                       {-1, 2},
                       {0, 0},
                       {-1, 1},
                       {0, 0},
                       {-1, 2},
                       {0, 1},
                       {1, 2},
                       {0, 0}});
}

std::optional<Ratio> exactTangent(const Ratio& degrees) {
    // The tangent repeats after 180°, so entries 4 to 7 equal entries 0 to 3. The empty entries 2
    // and 6 are the poles at 90° and 270°.
    return tableValue(degrees, 45,
                      {{0, 1}, {1, 1}, {0, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 0}, {-1, 1}});
}

bool isTangentPole(const Ratio& degrees) {
    // -90° arrives as 270 and counts as a pole too. Degrees that are not whole leave no remainder
    // and give false.
    const auto rest = turnRemainder(degrees);
    return rest && (*rest == 90 || *rest == 270);
}

} // namespace quarvel::trigonometry
