#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace quarvel {

namespace scientific_chars_detail {

// The long double's digits rounded to `precision` + 1 significant ones, read off its nearest
// double's digits: the long double is that double plus a rest that a double holds exactly, and
// four more digits of the double than asked for and the rest in units of the last digit asked
// for settle the rounding unless they come within a thousandth of a half, or the value lies
// next to a power of ten where its decimal exponent may differ from the double's. Where they do
// not settle it, nothing is written (`ptr` null); the long double's own conversion goes through
// printf and takes several times longer.
inline std::to_chars_result fromNearestDouble(char* first, char* last, long double value,
                                              int precision) {
    constexpr int kMostDigits = 15;      // significant digits asked for at most
    constexpr int kExtraDigits = 4;      // digits of the double beyond them
    constexpr double kNearHalf = 1e-3;   // units from a half that leave the rounding open
    constexpr double kSmallest = 1e-290; // the rest of a smaller double would lose its bits
    const std::to_chars_result open{nullptr, std::errc()};
    const bool negative = value < 0;
    const long double magnitude = negative ? -value : value;
    const auto narrow = static_cast<double>(magnitude);
    if (precision < 0 || precision + 1 > kMostDigits || !std::isfinite(narrow) ||
        narrow < kSmallest) {
        return open;
    }
    const auto rest = static_cast<double>(magnitude - narrow);
    char buffer[40];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, narrow, std::chars_format::scientific,
                      precision + kExtraDigits);
    if (error != std::errc()) {
        return open;
    }
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    char digits[24];
    std::size_t count = 0;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            digits[count++] = text[i];
        }
    }
    const auto kept = static_cast<std::size_t>(precision) + 1;
    double leading = 0;
    for (std::size_t i = 0; i < kept; ++i) {
        leading = leading * 10 + (digits[i] - '0');
    }
    double extra = 0;
    for (std::size_t i = kept; i < count; ++i) {
        extra = extra * 10 + (digits[i] - '0');
    }
    // The value beyond the kept digits in units of the last of them, up to 0.00005.
    const double fraction = extra / 1e4;
    const double beyond = fraction + rest / narrow * (leading + fraction);
    if (std::fabs(beyond - 0.5) <= kNearHalf) {
        return open;
    }
    const std::string_view keptDigits(digits, kept);
    const bool up = beyond > 0.5;
    if ((up && keptDigits.find_first_not_of('9') == std::string_view::npos) ||
        (beyond < 0 && keptDigits.front() == '1' &&
         keptDigits.find_first_not_of('0', 1) == std::string_view::npos)) {
        return open;
    }
    if (up) {
        std::size_t at = kept;
        while (digits[at - 1] == '9') {
            digits[--at] = '0';
        }
        ++digits[at - 1];
    }
    const std::size_t size = (negative ? 1 : 0) + kept + (kept > 1 ? 1 : 0) + (text.size() - e);
    if (static_cast<std::size_t>(last - first) < size) {
        return {last, std::errc::value_too_large};
    }
    char* out = first;
    if (negative) {
        *out++ = '-';
    }
    *out++ = digits[0];
    if (kept > 1) {
        *out++ = '.';
        out = std::copy(digits + 1, digits + kept, out);
    }
    out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(e), text.end(), out);
    return {out, std::errc()};
}

} // namespace scientific_chars_detail

// std::to_chars of a long double in scientific form with `precision` places, the same text:
// where the value is a double, through the double's conversion, which writes the same digits
// (both are the exact value rounded) several times faster than the long double's, which goes
// through printf; and for up to 15 significant digits through its nearest double's digits
// where they settle the rounding.
inline std::to_chars_result scientificChars(char* first, char* last, long double value,
                                            int precision) {
    const auto narrow = static_cast<double>(value);
    if (std::isfinite(narrow) && static_cast<long double>(narrow) == value) {
        return std::to_chars(first, last, narrow, std::chars_format::scientific, precision);
    }
    if (const auto settled =
            scientific_chars_detail::fromNearestDouble(first, last, value, precision);
        settled.ptr != nullptr) {
        return settled;
    }
    return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

} // namespace quarvel
