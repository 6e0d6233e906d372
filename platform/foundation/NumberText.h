#pragma once

// Number-to-text and text-to-number conversions that never depend on the process locale,
// plus the few that deliberately follow the user's locale (named "localized").

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel::platform {

// 2^53: every whole number up to it is a double; beyond it, whole numbers begin to fall between
// doubles.
inline constexpr double kLargestExactWhole = 9007199254740992.0;

// C "%g" (six significant digits) as in the C locale: 1e-05, 123457, 1e+300, -0, nan, inf.
std::string formatG(double value);

// C "%i": the whole number in decimal.
std::string formatInt(long long value);

// Shortest digits that read back to the same double, always positional: 1e300 is written
// with all its zeros, 5e-324 as 0.000...5. Non-finite values give "nan", "inf", "-inf".
std::string shortestPlain(double value);

// Shortest round-trip digits in the platform's description style: whole numbers keep ".0"
// ("2.0", "-0.0"); exponent form ("1e-05", "1.5e-07", "9.007199254740994e+15") when the
// magnitude is below 1e-4 or above 2^53; "nan" (any sign), "inf", "-inf".
std::string shortestDescription(double value);

// en_US decimal style (ICU's number formatter): at most maxFractionDigits fraction digits
// (clamped to 0...999), no minimum, no grouping, "." as the point; NaN "NaN", "∞", "-∞".
// Ties go to even on the double's shortest digits, as the formatter rounds: 0.125 -> "0.12",
// 2.675 -> "2.68". A value that rounds to zero is "0", never "-0".
std::string decimalText(double value, int maxFractionDigits);

// The same in the current number locale (its decimal and grouping separators).
std::string localizedDecimalText(double value, int maxFractionDigits);

// Scientific style in the current number locale: one integer digit, at most maxFractionDigits
// fraction digits without trailing zeros, "E" and the exponent (6.2270208E9 in English).
// Takes a plain decimal number text ("6227020800", "-0.5", as Decimal::text writes) so that
// no digits are lost on the way; absent when the text is no such number.
std::optional<std::string> localizedScientificText(std::string_view decimalNumber,
                                                   int maxFractionDigits);
// The same whatever the number locale: "." as the point, no grouping (6.2270208E9).
std::optional<std::string> scientificText(std::string_view decimalNumber, int maxFractionDigits);

// The locale the localized texts follow: the environment's locale at first use ("en_US" when
// it names none), or what was set last. An empty name restores the environment's locale.
void setNumberLocale(std::string localeName);
std::string numberLocale();

// What C strtod reads in the C locale (leading blanks, sign, decimal or hexadecimal digits,
// exponent, inf, infinity, nan, nan(chars)), but only when the whole text is consumed.
// Out-of-range values give what strtod gives (±inf, or 0 and subnormals for tiny values).
std::optional<double> strictStrtod(std::string_view text);

// The same with C strtold, for texts written with more digits than a double keeps.
std::optional<long double> strictStrtold(std::string_view text);

// The long double that the double's shortest digits read as (0.1 is the long double nearest to
// 1/10, not the double nearest to it): strictStrtold(shortestPlain(value)); absent for a value
// that is not finite.
std::optional<long double> shortestDigitsValue(double value);

// whole · 10^scale by one multiplication or division, where the whole number and the power of
// ten both hold exactly in T (up to 10^22 in a double, 10^27 in an x87 long double): it then
// rounds as reading the digits would. None elsewhere, where the caller reads the text.
template <std::floating_point T>
std::optional<T> exactlyScaledWhole(std::uint64_t whole, int scale) {
    constexpr bool wide = std::numeric_limits<T>::digits >= 64;
    constexpr std::size_t mostScale = wide ? 27 : 22;
    constexpr std::uint64_t mostWhole = wide ? std::numeric_limits<std::uint64_t>::max()
                                             : std::uint64_t{1}
                                                   << std::numeric_limits<double>::digits;
    static constexpr auto powersOfTen = [] {
        std::array<T, mostScale + 1> powers{};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i) {
            powers[i] = powers[i - 1] * 10;
        }
        return powers;
    }();
    const auto size = static_cast<std::size_t>(scale < 0 ? -static_cast<long>(scale) : scale);
    if (whole > mostWhole || size > mostScale) {
        return std::nullopt;
    }
    const auto magnitude = static_cast<T>(whole);
    const T power = powersOfTen[size];
    return scale < 0 ? magnitude / power : magnitude * power;
}

} // namespace quarvel::platform
