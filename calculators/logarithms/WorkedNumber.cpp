#include "calculators/logarithms/WorkedNumber.h"

#include "core/LatexNumberText.h"
#include "core/NumberRule.h"
#include "core/WideWhole.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace quarvel::logarithms {

namespace {

using Wide = WideWhole;

// Parts beyond this are not kept: a product of two of them still fits the wide type.
constexpr long long largestPart = 1LL << 62;
// The largest q tried for an exact logarithm p/q.
constexpr int largestRootIndex = 12;
// A number written in full has at most this many significant digits.
constexpr int writtenDigits = 15;
// The places a step writes.
constexpr int writtenPlaces = 10;
// The significant digits a worked-out long double holds: its last ones are the rounding of the
// logarithms and powers it went through.
constexpr int heldDigits = 17;

Wide absolute(Wide value) {
    return absoluteWhole(value);
}

// p/q in lowest terms with q > 0, when both parts fit.
std::optional<Ratio> reduced(Wide p, Wide q) {
    if (q == 0) {
        return std::nullopt;
    }
    toLowestTerms(p, q);
    if (absolute(p) >= largestPart || q >= largestPart) {
        return std::nullopt;
    }
    return Ratio{static_cast<long long>(p), static_cast<long long>(q)};
}

// A double read as a fraction of whole numbers: to 15 significant digits where they give the
// double back, else to the fewest up to 17 that do, so that a typed 0.12345678901234568 is not
// taken for 0.123456789012346.
std::optional<Ratio> ratioOf(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    if (value == 0) {
        return Ratio{0, 1};
    }
    // A whole number a double holds is its own digits, whichever count reads it back.
    if (std::trunc(value) == value && std::fabs(value) < 0x1p53) {
        return reduced(static_cast<Wide>(value), 1);
    }
    // to_chars writes printf's "%.*e" digits and from_chars reads as strtod does, both without
    // printf's and strtod's format and locale handling, which cost most of a step's time.
    char text[64];
    const auto written = [&text, value](int digits) {
        const auto end = std::to_chars(text, text + sizeof text - 1, value,
                                       std::chars_format::scientific, digits - 1)
                             .ptr;
        *end = '\0';
        return end;
    };
    int read = writtenDigits;
    for (; read < std::numeric_limits<double>::max_digits10; ++read) {
        const char* const end = written(read);
        double back = 0;
        if (std::from_chars(text, end, back).ec != std::errc()) {
            back = std::strtod(text, nullptr); // a subnormal value, as strtod reads it
        }
        if (back == value) {
            break;
        }
    }
    if (read == std::numeric_limits<double>::max_digits10) {
        written(read);
    }
    // "-d.dddddddddddddde±x": the digits as one whole number times 10^(x − read + 1).
    std::string digits;
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) {
        ++at;
    }
    for (; *at != 'e' && *at != '\0'; ++at) {
        if (*at != '.') {
            digits += *at;
        }
    }
    if (*at != 'e') {
        return std::nullopt;
    }
    int exponent = std::atoi(at + 1) - (read - 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    Wide p = 0;
    for (const char digit : digits) {
        p = p * 10 + (digit - '0');
    }
    Wide q = 1;
    // Beyond 10^18 a part no longer fits.
    if (exponent > 18 || exponent < -18) {
        return std::nullopt;
    }
    for (; exponent > 0; --exponent) {
        p *= 10;
    }
    for (; exponent < 0; ++exponent) {
        q *= 10;
    }
    return reduced(negative ? -p : p, q);
}

// base^exponent of whole numbers, absent when it outgrows the parts.
std::optional<Wide> wholePower(Wide base, long long exponent) {
    // 0, 1 and -1 never outgrow the parts, so a huge exponent must not be counted out for them.
    if (base == 0 || base == 1) {
        return exponent == 0 ? 1 : base;
    }
    if (base == -1) {
        return exponent % 2 == 0 ? 1 : -1;
    }
    Wide result = 1;
    for (long long i = 0; i < exponent; ++i) {
        result *= base;
        if (absolute(result) >= largestPart) {
            return std::nullopt;
        }
    }
    return result;
}

// ratio^exponent for a whole exponent of any sign.
std::optional<Ratio> ratioPower(const Ratio& ratio, long long exponent) {
    if (exponent < 0 && ratio.p == 0) {
        return std::nullopt;
    }
    const long long times = exponent < 0 ? -exponent : exponent;
    const auto p = wholePower(ratio.p, times);
    const auto q = wholePower(ratio.q, times);
    if (!p || !q) {
        return std::nullopt;
    }
    return exponent < 0 ? reduced(*q, *p) : reduced(*p, *q);
}

// The whole k-th root of a non-negative whole number, where it has one.
std::optional<long long> wholeRoot(long long value, int k) {
    if (value < 0) {
        return std::nullopt;
    }
    // A double's root comes within a unit of a whole root up to 2^63 (and a long double's pow
    // takes many times longer); only the first root is the value itself, which a double may not
    // hold.
    const long long guess =
        k == 1 ? value : std::llround(std::pow(static_cast<double>(value), 1.0 / k));
    for (long long candidate = std::max(0LL, guess - 1); candidate <= guess + 1; ++candidate) {
        if (const auto power = wholePower(candidate, k); power && *power == value) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The k-th root of a fraction (k odd for a negative one), where it comes out as a fraction.
std::optional<Ratio> ratioRoot(const Ratio& ratio, int k) {
    const bool negative = ratio.p < 0;
    if (negative && k % 2 == 0) {
        return std::nullopt;
    }
    const auto p = wholeRoot(negative ? -ratio.p : ratio.p, k);
    const auto q = wholeRoot(ratio.q, k);
    if (!p || !q) {
        return std::nullopt;
    }
    return Ratio{negative ? -*p : *p, *q};
}

long double quotientOf(const Ratio& ratio) {
    return static_cast<long double>(ratio.p) / static_cast<long double>(ratio.q);
}

// An exact number takes its value from its fraction: one rounding, not one per operation.
WorkedNumber combined(long double value, const std::optional<Ratio>& exact,
                      std::optional<long double> logarithm = std::nullopt) {
    if (exact && std::isfinite(value)) {
        return {quotientOf(*exact), exact, logarithm};
    }
    return {value, std::nullopt, logarithm};
}

// The logarithm of a product (sign +1) or quotient (-1) of positive numbers. A positive exact
// result takes its logarithm from its fraction (naturalLogarithm), so it keeps none.
std::optional<long double> combinedLogarithm(const WorkedNumber& left, const WorkedNumber& right,
                                             int sign, const std::optional<Ratio>& exact) {
    if (!(left.value > 0) || !(right.value > 0) || (exact && exact->p > 0)) {
        return std::nullopt;
    }
    return naturalLogarithm(left) + static_cast<long double>(sign) * naturalLogarithm(right);
}

NumberStyle workedStyle() {
    NumberStyle style = NumberStyle::steps(writtenPlaces);
    style.computedDigits = heldDigits;
    style.rounded = true;
    return style;
}

// The value of p/q as the rule writes it, from its true digits: exact where it ends within
// the places and digits the steps show.
std::optional<ShownNumber> ratioDecimal(const Ratio& ratio) {
    return wideRatioNumber(ratio.p, ratio.q, NumberStyle::steps(writtenPlaces));
}

// Written as latex(double) writes numbers: a negative one in parentheses.
std::string signed_(const std::string& magnitude, bool negative) {
    return negative ? "(-" + magnitude + ")" : magnitude;
}

// A written number with its minus sign put in parentheses, as latex(double) writes it.
std::string parenthesized(const std::string& latex) {
    return latex.starts_with('-') ? "(" + latex + ")" : latex;
}

} // namespace

WorkedNumber workedNumber(const Digit& digit) {
    const long double value =
        digit.preciseValue().value_or(std::numeric_limits<long double>::quiet_NaN());
    const bool plain = digit.z && digit.zConstants.empty() && digit.nConstants.empty() &&
                       digit.zVariable.empty() && digit.nVariable.empty() &&
                       digit.powerOfZVariable == 0 && digit.powerOfNVariable == 0;
    if (!plain) {
        return roundedNumber(value);
    }
    const auto z = ratioOf(*digit.z);
    const auto n = ratioOf(digit.n);
    if (!z || !n || n->p == 0) {
        return roundedNumber(value);
    }
    return combined(value, reduced(static_cast<Wide>(z->p) * n->q, static_cast<Wide>(z->q) * n->p));
}

WorkedNumber roundedNumber(long double value) {
    return {value, std::nullopt, std::nullopt};
}

long double naturalLogarithm(const WorkedNumber& number) {
    if (number.exact && number.exact->p > 0) {
        const Ratio& ratio = *number.exact;
        const Wide distance = static_cast<Wide>(ratio.p) - ratio.q;
        if (absolute(distance) * 2 < ratio.q) {
            return std::log1p(static_cast<long double>(distance) /
                              static_cast<long double>(ratio.q));
        }
        return std::log(quotientOf(ratio));
    }
    if (number.logarithm) {
        return *number.logarithm;
    }
    return std::log(number.value);
}

WorkedNumber operator+(const WorkedNumber& left, const WorkedNumber& right) {
    std::optional<Ratio> exact;
    if (left.exact && right.exact) {
        exact = reduced(static_cast<Wide>(left.exact->p) * right.exact->q +
                            static_cast<Wide>(right.exact->p) * left.exact->q,
                        static_cast<Wide>(left.exact->q) * right.exact->q);
    }
    return combined(left.value + right.value, exact);
}

WorkedNumber operator-(const WorkedNumber& left, const WorkedNumber& right) {
    WorkedNumber negated = right;
    negated.value = -right.value;
    if (negated.exact) {
        negated.exact->p = -negated.exact->p;
    }
    return left + negated;
}

WorkedNumber operator*(const WorkedNumber& left, const WorkedNumber& right) {
    std::optional<Ratio> exact;
    if (left.exact && right.exact) {
        exact = reduced(static_cast<Wide>(left.exact->p) * right.exact->p,
                        static_cast<Wide>(left.exact->q) * right.exact->q);
    }
    return combined(left.value * right.value, exact, combinedLogarithm(left, right, 1, exact));
}

WorkedNumber operator/(const WorkedNumber& left, const WorkedNumber& right) {
    std::optional<Ratio> exact;
    if (left.exact && right.exact && right.exact->p != 0) {
        exact = reduced(static_cast<Wide>(left.exact->p) * right.exact->q,
                        static_cast<Wide>(left.exact->q) * right.exact->p);
    }
    return combined(left.value / right.value, exact, combinedLogarithm(left, right, -1, exact));
}

WorkedNumber logarithmOf(const WorkedNumber& argument, const WorkedNumber& base) {
    const long double value = naturalLogarithm(argument) / naturalLogarithm(base);
    if (!argument.exact || !base.exact || !std::isfinite(value) || argument.exact->p <= 0 ||
        base.exact->p <= 0 || *base.exact == Ratio{1, 1}) {
        return roundedNumber(value);
    }
    // argument = base^(p/q) exactly when argument^q = base^p.
    for (int q = 1; q <= largestRootIndex; ++q) {
        const long double scaled = value * q;
        const long double p = std::round(scaled);
        if (std::fabs(scaled - p) > 1e-6 || std::fabs(p) > 1e6) {
            continue;
        }
        const auto left = ratioPower(*argument.exact, q);
        const auto right = ratioPower(*base.exact, static_cast<long long>(p));
        if (left && right && *left == *right) {
            return combined(value, reduced(static_cast<Wide>(p), q));
        }
    }
    return roundedNumber(value);
}

WorkedNumber powerOf(const WorkedNumber& base, const WorkedNumber& exponent) {
    const long double b = base.value;
    const long double e = exponent.value;
    std::optional<Ratio> exact;
    if (base.exact && exponent.exact && exponent.exact->q <= largestRootIndex) {
        const auto root = ratioRoot(*base.exact, static_cast<int>(exponent.exact->q));
        exact = root ? ratioPower(*root, exponent.exact->p) : std::nullopt;
    }
    // A positive base's exact power takes its value from the fraction (combined), and its
    // rounded power, within a fraction's range, is always finite: that long double pow is spared,
    // and so is its logarithm, which naturalLogarithm takes from the fraction.
    if (exact && b > 0) {
        return {quotientOf(*exact), exact, std::nullopt};
    }
    std::optional<long double> lnB;
    if (b > 0) {
        lnB = naturalLogarithm(base);
    }
    const std::optional<long double> logarithm =
        lnB ? std::optional<long double>(e * *lnB) : std::nullopt;
    // A negative base has a real power only through an odd root.
    const bool oddRoot = exponent.exact && exponent.exact->q % 2 == 1;
    long double value = std::pow(b, e);
    if (lnB) {
        // Near 1 the rounded base has lost the digits of its distance from 1 that ln b keeps.
        if (std::fabs(*lnB) < 0.5L) {
            value = std::exp(*logarithm);
        }
    } else if (b < 0 && std::isnan(value) && oddRoot) {
        value = std::pow(-b, e) * (exponent.exact->p % 2 == 0 ? 1 : -1);
    }
    return combined(value, exact, logarithm);
}

ShownWorkedNumber shownNumber(const WorkedNumber& number) {
    if (number.exact) {
        const Ratio& ratio = *number.exact;
        const bool negative = ratio.p < 0;
        const auto decimal = ratioDecimal(ratio);
        if (decimal && decimal->isExact) {
            return {parenthesized(decimal->latex), true};
        }
        constexpr long long writtenPart = 1000000000000LL; // 10^12
        const long long magnitude = negative ? -ratio.p : ratio.p;
        if (magnitude < writtenPart && ratio.q < writtenPart) {
            return {signed_("\\frac{" + std::to_string(magnitude) + "}{" + std::to_string(ratio.q) +
                                "}",
                            negative),
                    true};
        }
        // Rounded from the fraction's own digits, not from its long double.
        if (decimal) {
            return {parenthesized(markedLatex(*decimal)), false};
        }
    }
    if (std::isnan(number.value)) {
        return {"NaN", false};
    }
    // Beyond a double's range as before: the steps' Digits and the charts cannot hold it, and
    // the calculation ends as too large.
    if (std::fabs(number.value) > std::numeric_limits<double>::max()) {
        return {number.value > 0 ? "\\infty" : "-\\infty", false};
    }
    // Negative in parentheses, as numberLatex writes it.
    return {parenthesized(markedLatex(writtenNumber(number.value, workedStyle()))), false};
}

ShownNumber decimalValue(const WorkedNumber& number) {
    if (number.exact) {
        if (auto decimal = wideRatioNumber(number.exact->p, number.exact->q)) {
            return *decimal;
        }
    }
    return writtenNumber(number.value, workedStyle());
}

ShownWorkedNumber shownNumber(const Digit& written, const WorkedNumber& number) {
    // Each part written in full by digitLatex: at most ten places, below 10^12.
    const auto inFull = [](double part) {
        const auto ratio = ratioOf(part);
        if (!ratio || !(std::fabs(part) < 1e12)) {
            return false;
        }
        const auto decimal = ratioDecimal(*ratio);
        return decimal && decimal->isExact;
    };
    const WorkedNumber held = workedNumber(written);
    if (number.exact && held.exact == number.exact && inFull(*written.z) && inFull(written.n)) {
        return {digitLatex(written), true};
    }
    return shownNumber(number);
}

std::string relationOf(std::initializer_list<ShownWorkedNumber> shown) {
    for (const auto& number : shown) {
        if (!number.isExact) {
            return "\\approx";
        }
    }
    return "=";
}

} // namespace quarvel::logarithms
