#include "core/NumberRule.h"

#include "core/ScientificChars.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quarvel {
namespace {

constexpr int kScientificExponent = 12; // from 10^12 on with a power of ten
constexpr int kScientificPlaces = 9;    // mantissa places of such a value
constexpr int kMostPlaces = 10;
constexpr int kZerosOfAnEnd = 3; // trailing zeros of the held digits that end a value
constexpr int kRatioDigits = 40; // significant digits long division works out
constexpr long double kLargestExactWhole = 9007199254740992.0L; // 2^53
constexpr int kDoubleDigits = 15;      // significant digits a double holds of any decimal
constexpr long double kNoiseUnits = 4; // units of the last place a few operations may be off

// A positive number as its significant digits d0 d1 d2 ... meaning d0.d1d2... · 10^exponent,
// without trailing zeros; no digits stand for 0. `endless` when the value goes on beyond them.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    bool endless = false;
    bool exact = false; // worked out from whole numbers a double holds, not from a double
    // A long double whose shortest digits these stand for, worked out only where its rounding
    // needs them: `digits` are then the nearest double's.
    std::optional<long double> unwritten{};
};

// The digits of to_chars' scientific text ("1.2500e-03"), without trailing zeros.
DecimalDigits scientificDigits(std::string_view text) {
    DecimalDigits number;
    const std::size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    number.digits.reserve(mantissa.size());
    number.digits.append(mantissa.substr(0, point));
    if (point != std::string_view::npos) {
        number.digits.append(mantissa.substr(point + 1));
    }
    const std::string_view exponent = text.substr(e + 1);
    const std::size_t sign = exponent.front() == '+' ? 1 : 0;
    std::from_chars(exponent.data() + sign, exponent.data() + exponent.size(), number.exponent);
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    return number;
}

// The digits a computation holds of a value: those beyond the computedDigits-th significant
// one are its noise. Absent only where to_chars fails, which a finite value never makes it do.
std::optional<DecimalDigits> heldDigits(long double magnitude, int computedDigits) {
    std::array<char, 64> buffer{};
    const auto [end, error] = scientificChars(buffer.data(), buffer.data() + buffer.size(),
                                              magnitude, computedDigits - 1);
    if (error != std::errc()) {
        return std::nullopt;
    }
    DecimalDigits number =
        scientificDigits({buffer.data(), static_cast<std::size_t>(end - buffer.data())});
    // The value ends within its held digits when at least the last three of them are 0: the
    // rest is the noise of the computation (0.1 + 0.2). Held digits that end one or two places
    // early do so by chance of the rounding (1696296.29629630 of 91600000/54), and the value
    // goes on.
    number.endless = static_cast<int>(number.digits.size()) > computedDigits - kZerosOfAnEnd;
    return number;
}

// The digits of a ratio of whole numbers, the denominator below 2^124 (so that ten times a
// rest stays inside 128 bits), by long division.
template <class Whole>
DecimalDigits ratioDigitsIn(Whole numerator, Whole denominator) {
    DecimalDigits number;
    Whole whole = numerator / denominator;
    Whole rest = numerator % denominator;
    if (whole > 0) {
        while (whole > 0) {
            number.digits.push_back(static_cast<char>('0' + static_cast<int>(whole % 10)));
            whole /= 10;
        }
        std::ranges::reverse(number.digits);
        number.exponent = static_cast<int>(number.digits.size()) - 1;
    } else {
        number.exponent = 0;
        // Leading zeros of the fraction move the exponent, not the digits.
        while (rest != 0 && rest * 10 < denominator) {
            rest *= 10;
            --number.exponent;
        }
        --number.exponent;
    }
    while (rest != 0 && static_cast<int>(number.digits.size()) < kRatioDigits) {
        rest *= 10;
        number.digits.push_back(static_cast<char>('0' + static_cast<int>(rest / denominator)));
        rest %= denominator;
    }
    number.endless = rest != 0;
    number.exact = true;
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    return number;
}

DecimalDigits ratioDigits(UnsignedWideWhole numerator, UnsignedWideWhole denominator) {
    // In 64 bits where ten times a rest still fits: 128-bit division is a library call per digit.
    constexpr UnsignedWideWhole narrowLimit = UnsignedWideWhole(1) << 59;
    if (numerator < narrowLimit && denominator < narrowLimit) {
        return ratioDigitsIn(static_cast<std::uint64_t>(numerator),
                             static_cast<std::uint64_t>(denominator));
    }
    return ratioDigitsIn(numerator, denominator);
}

// Rounded half away from zero to the digit of 10^last; `cut` when that dropped a digit other
// than 0 or the value went on beyond its digits.
struct RoundedDigits {
    DecimalDigits number;
    bool cut = false;
};

RoundedDigits roundedAt(const DecimalDigits& number, int last);

// The long double's shortest digits, rounded half up at the digit of 10^last. Those digits
// lie within 0.0001 units of that digit of the value, so where the value is further from a
// half (as a long double mostly is), the value rounded there is the same, and that is written
// through its nearest double without writing the long double's digits, which takes several
// times longer.
RoundedDigits roundedUnwritten(long double magnitude, int exponent, int last) {
    const int kept = exponent - last + 1;
    std::array<char, 64> buffer{};
    if (kept >= 1) {
        const auto [end, error] = scientific_chars_detail::fromNearestDouble(
            buffer.data(), buffer.data() + buffer.size(), magnitude, kept - 1);
        if (end != nullptr && error == std::errc()) {
            DecimalDigits number =
                scientificDigits({buffer.data(), static_cast<std::size_t>(end - buffer.data())});
            return {std::move(number), true};
        }
    }
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                            std::chars_format::scientific);
    if (error != std::errc()) {
        return {{}, true};
    }
    DecimalDigits number =
        scientificDigits({buffer.data(), static_cast<std::size_t>(end - buffer.data())});
    number.endless = true;
    return roundedAt(number, last);
}

RoundedDigits roundedAt(const DecimalDigits& number, int last) {
    if (number.unwritten) {
        return roundedUnwritten(*number.unwritten, number.exponent, last);
    }
    const int kept = number.exponent - last + 1;
    const int count = static_cast<int>(number.digits.size());
    if (kept >= count) {
        return {number, number.endless};
    }
    RoundedDigits rounded{{{}, number.exponent, false}, true};
    const bool up = kept >= 0 && number.digits[static_cast<std::size_t>(kept)] >= '5';
    if (kept <= 0) {
        if (up) {
            rounded.number = {"1", last, false};
        }
        return rounded; // no digits: the value rounds to 0
    }
    std::string digits = number.digits.substr(0, static_cast<std::size_t>(kept));
    if (up) {
        auto at = digits.rbegin();
        while (at != digits.rend() && *at == '9') {
            *at++ = '0';
        }
        if (at == digits.rend()) {
            digits.insert(digits.begin(), '1');
            ++rounded.number.exponent;
        } else {
            ++*at;
        }
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    rounded.number.digits = std::move(digits);
    return rounded;
}

// The digits with the point in place and at least `places` fraction digits.
std::string positional(const DecimalDigits& number, int places) {
    const auto& digits = number.digits;
    std::string text;
    if (digits.empty()) {
        text = "0";
    } else if (number.exponent < 0) {
        text = "0." + std::string(static_cast<std::size_t>(-number.exponent - 1), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(number.exponent) + 1;
        text = digits.size() <= whole ? digits + std::string(whole - digits.size(), '0')
                                      : digits.substr(0, whole) + "." + digits.substr(whole);
    }
    const std::size_t point = text.find('.');
    const auto shown = static_cast<int>(point == std::string::npos ? 0 : text.size() - point - 1);
    if (shown < places) {
        text += (point == std::string::npos ? "." : "") +
                std::string(static_cast<std::size_t>(places - shown), '0');
    }
    return text;
}

double valueOf(const DecimalDigits& number, bool negative) {
    if (number.digits.empty()) {
        return 0.0;
    }
    // Up to 15 digits and a power of ten up to 10^22 both hold exactly in a double, so one
    // multiplication or division rounds as reading the text would.
    static constexpr std::array<double, 23> powersOfTen = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int scale = number.exponent - static_cast<int>(number.digits.size()) + 1;
    if (number.digits.size() <= 15 && scale >= -22 && scale <= 22) {
        std::uint64_t whole = 0;
        for (const char digit : number.digits) {
            whole = whole * 10 + static_cast<std::uint64_t>(digit - '0');
        }
        const auto magnitude = static_cast<double>(whole);
        const double power = powersOfTen[static_cast<std::size_t>(scale < 0 ? -scale : scale)];
        const double value = scale < 0 ? magnitude / power : magnitude * power;
        return negative ? -value : value;
    }
    // Read as the text "-d.ddde-n" would be; from_chars rounds correctly as strtod does, without
    // its locale and copies.
    std::string text = negative ? "-" : "";
    text.reserve(number.digits.size() + 16);
    text += number.digits.front();
    text += '.';
    text.append(number.digits, 1);
    text += 'e';
    text += std::to_string(number.exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) {
        return value;
    }
    return platform::strictStrtod(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

// The digits of a value worked out in doubles. Within a few units of its last place of a decimal
// of 15 digits it is that decimal, the rest being the noise of the arithmetic (0.1 + 0.2 is 0.3);
// further off it has digits of its own and goes on beyond them: √1.21000000000001 is
// 1.1000000000000045, no 1.1. Those own digits are rounded once, to the places shown: rounded
// first to 15 digits, 217702150.3663046543 would show as 217702150.36631 with 5 places.
std::optional<DecimalDigits> doubleDigits(long double magnitude) {
    auto held = heldDigits(magnitude, kDoubleDigits);
    if (!held) {
        return held;
    }
    const double decimal = valueOf(*held, false);
    const double unit = std::nextafter(decimal, std::numeric_limits<double>::infinity()) - decimal;
    if (std::fabs(magnitude - static_cast<long double>(decimal)) <=
        kNoiseUnits * static_cast<long double>(unit)) {
        return held;
    }
    std::array<char, 64> buffer{};
    const bool isDouble = magnitude >= std::numeric_limits<double>::min() &&
                          magnitude <= std::numeric_limits<double>::max() &&
                          static_cast<long double>(static_cast<double>(magnitude)) == magnitude;
    // A long double more than a few units of a double's last place from every decimal of 15
    // digits has digits of its own to the 16th at least and the decimal exponent of its
    // nearest double (it is no power of ten either): its own digits are worked out where it is
    // rounded, the nearest double's stand for them till then.
    const auto nearest = static_cast<double>(magnitude);
    const bool writtenLater = !isDouble && std::isnormal(nearest);
    const auto [end, error] = isDouble || writtenLater
                                  ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                  nearest, std::chars_format::scientific)
                                  : std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                  magnitude, std::chars_format::scientific);
    if (error != std::errc()) {
        return std::nullopt;
    }
    DecimalDigits number =
        scientificDigits({buffer.data(), static_cast<std::size_t>(end - buffer.data())});
    number.endless = true;
    if (writtenLater) {
        number.unwritten = magnitude;
    }
    return number;
}

ShownNumber scientific(const DecimalDigits& number, int places, bool negative, bool keepsZeros,
                       bool known) {
    auto [rounded, cut] = roundedAt(number, number.exponent - places);
    cut = cut || known;
    const std::string mantissa = positional({rounded.digits, 0}, cut && keepsZeros ? places : 0);
    return {(negative ? "-" : "") + mantissa + " \\cdot 10^{" + std::to_string(rounded.exponent) +
                "}",
            valueOf(rounded, negative), !cut};
}

// Up to 2^53 = 9007199254740992, the whole numbers every double holds.
bool isWithinExactWholes(const DecimalDigits& number) {
    constexpr std::string_view largest = "9007199254740992";
    const auto length = static_cast<int>(largest.size());
    if (number.exponent != length - 1) {
        return number.exponent < length - 1;
    }
    std::string padded = number.digits;
    padded.resize(largest.size(), '0');
    return padded <= largest;
}

ShownNumber formatted(const DecimalDigits& number, bool negative, const NumberStyle& style) {
    const int places = std::clamp(style.places, 0, kMostPlaces);
    // A whole number a double holds (up to 2^53) whose digits end is written in full.
    const bool whole = !number.endless &&
                       static_cast<int>(number.digits.size()) <= number.exponent + 1 &&
                       isWithinExactWholes(number);
    if (number.exponent >= kScientificExponent && !(whole && style.wholeInFull)) {
        return scientific(number, std::min(kScientificPlaces, style.shownDigits - 1), negative,
                          style.keepsZeros, style.rounded);
    }
    if (number.exponent < -places) {
        // The places would show no digit of it, or round it to 0.
        return scientific(number, std::clamp(style.tinyPlaces, 0, kScientificPlaces), negative,
                          style.keepsZeros, style.rounded);
    }
    const int kept = std::max(0, std::min(places, style.shownDigits - 1 - number.exponent));
    auto [rounded, cut] = roundedAt(number, -kept);
    cut = cut || style.rounded;
    return {(negative ? "-" : "") + positional(rounded, cut && style.keepsZeros ? kept : 0),
            valueOf(rounded, negative), !cut};
}

} // namespace

NumberStyle NumberStyle::steps(int places) {
    NumberStyle style;
    style.places = places;
    return style;
}

NumberStyle NumberStyle::tables(int places) {
    NumberStyle style;
    style.places = places;
    style.keepsZeros = true;
    style.computedDigits = 17;
    style.shownDigits = 12;
    style.tinyPlaces = std::clamp(places, 0, kScientificPlaces);
    style.wholeInFull = false;
    return style;
}

ShownNumber writtenNumber(long double value, const NumberStyle& style) {
    if (value == 0) {
        return {"0", 0.0, true};
    }
    const long double magnitude = std::fabs(value);
    if (std::isfinite(value) && std::trunc(value) == value && magnitude <= kLargestExactWhole) {
        // A whole number a double holds is exact to its last digit.
        return formatted(ratioDigits(static_cast<std::uint64_t>(magnitude), 1U), value < 0, style);
    }
    const int computed = std::clamp(style.computedDigits, 1, 17);
    const auto digits = !std::isfinite(value)       ? std::nullopt
                        : computed == kDoubleDigits ? doubleDigits(magnitude)
                                                    : heldDigits(magnitude, computed);
    if (!digits) {
        return {"NaN", std::numeric_limits<double>::quiet_NaN(), false};
    }
    return formatted(*digits, value < 0, style);
}

std::optional<ShownNumber> ratioNumber(long double numerator, long double denominator,
                                       const NumberStyle& style) {
    const auto isWhole = [](long double value) {
        return std::isfinite(value) && std::trunc(value) == value &&
               std::fabs(value) <= kLargestExactWhole;
    };
    if (!isWhole(numerator) || !isWhole(denominator) || denominator == 0) {
        return std::nullopt;
    }
    if (numerator == 0) {
        return ShownNumber{"0", 0.0, true};
    }
    return wideRatioNumber(static_cast<WideWhole>(numerator), static_cast<WideWhole>(denominator),
                           style);
}

std::optional<ShownNumber> wholePartsNumber(long double numerator, long double denominator,
                                            const NumberStyle& style) {
    const auto isWhole = [](long double value) {
        return std::isfinite(value) && std::trunc(value) == value;
    };
    if (!isWhole(numerator) || !isWhole(denominator) || denominator == 0) {
        return std::nullopt;
    }
    // Halving both parts leaves the fraction and, both being even, their wholeness.
    static const long double limit = std::ldexp(1.0L, 124);
    while (std::fmod(numerator, 2.0L) == 0 && std::fmod(denominator, 2.0L) == 0 &&
           (std::fabs(numerator) >= limit || std::fabs(denominator) >= limit)) {
        numerator /= 2;
        denominator /= 2;
    }
    if (std::fabs(numerator) >= limit || std::fabs(denominator) >= limit) {
        return std::nullopt;
    }
    return wideRatioNumber(static_cast<WideWhole>(numerator), static_cast<WideWhole>(denominator),
                           style);
}

std::optional<ShownNumber> wideRatioNumber(WideWhole numerator, WideWhole denominator,
                                           const NumberStyle& style) {
    constexpr WideWhole limit = WideWhole(1) << 124;
    if (denominator == 0 || denominator >= limit || denominator <= -limit || numerator >= limit ||
        numerator <= -limit) {
        return std::nullopt;
    }
    if (numerator == 0) {
        return ShownNumber{"0", 0.0, true};
    }
    return formatted(ratioDigits(static_cast<UnsignedWideWhole>(absoluteWhole(numerator)),
                                 static_cast<UnsignedWideWhole>(absoluteWhole(denominator))),
                     (numerator < 0) != (denominator < 0), style);
}

DigitsHeld digitsHeld(long double value, int computedDigits) {
    const auto digits = value != 0 && std::isfinite(value)
                            ? heldDigits(std::fabs(value), std::clamp(computedDigits, 1, 17))
                            : std::nullopt;
    if (!digits || digits->digits.empty()) {
        return {};
    }
    const int count = static_cast<int>(digits->digits.size());
    return {std::max(count - 1 - digits->exponent, 0), count, digits->endless};
}

std::optional<std::string> typedNumberLatex(std::string_view text) {
    std::string_view body = text;
    if (body.starts_with('-')) {
        body.remove_prefix(1);
    }
    const std::size_t point = body.find('.');
    const std::string_view whole = body.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view("0") : body.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return !part.empty() &&
               std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(whole) || !digits(fraction) || (whole.size() > 1 && whole.front() == '0')) {
        return std::nullopt;
    }
    const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string_view::npos;
    return zero ? std::string("0") : std::string(text);
}

std::string typedInputLatex(std::string latex, std::string_view text) {
    if (holdsRoundedNumber(latex)) {
        if (auto typed = typedNumberLatex(text)) {
            return std::move(*typed);
        }
    }
    return latex;
}

std::string markedLatex(const ShownNumber& number) {
    if (number.isExact) {
        return number.latex;
    }
    // After the sign, so that the text still starts with it.
    const std::size_t at = number.latex.starts_with('-') ? 1 : 0;
    std::string text = number.latex;
    text.insert(at, 1, roundedMark);
    return text;
}

std::string roundedLatex(std::string latex) {
    return holdsRoundedNumber(latex) ? latex : markedLatex({std::move(latex), 0.0, false});
}

std::string_view relationLatex(bool isExact) {
    return isExact ? "=" : "\\approx";
}

std::string relationAndNumber(const ShownNumber& number) {
    return std::string(relationLatex(number.isExact)) + " " + number.latex;
}

bool holdsRoundedNumber(std::string_view latex) {
    return latex.find(roundedMark) != std::string_view::npos;
}

} // namespace quarvel
