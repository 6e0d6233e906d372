#include "core/ShownNumber.h"

#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace quarvel {
namespace {

constexpr int kComputedDigits = 17;     // significant digits taken from the computation
constexpr int kPositionalDigits = 12;   // significant digits shown at most without a power
constexpr int kScientificExponent = 12; // from 10^12 on with a power of ten
constexpr int kScientificPlaces = 9;    // mantissa places of such a value

// A positive number as its significant digits d0 d1 d2 ... meaning d0.d1d2... · 10^exponent,
// without trailing zeros; no digits stand for 0.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// Absent only where to_chars fails, which a finite value never makes it do.
std::optional<DecimalDigits> decimalDigits(long double magnitude,
                                           int computedDigits = kComputedDigits) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                            std::chars_format::scientific, computedDigits - 1);
    if (error != std::errc()) {
        return std::nullopt;
    }
    DecimalDigits number;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            number.digits.push_back(c);
        }
    }
    const std::string_view exponent = text.substr(e + 1);
    const std::size_t sign = exponent.front() == '+' ? 1 : 0;
    std::from_chars(exponent.data() + sign, exponent.data() + exponent.size(), number.exponent);
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    return number;
}

// Rounded half away from zero to the digit of 10^last; `cut` when that dropped a digit other
// than 0.
struct RoundedDigits {
    DecimalDigits number;
    bool cut = false;
};

RoundedDigits roundedAt(const DecimalDigits& number, int last) {
    const int kept = number.exponent - last + 1;
    const int count = static_cast<int>(number.digits.size());
    if (kept >= count) {
        return {number, false};
    }
    RoundedDigits rounded{{{}, number.exponent}, true};
    const bool up = kept >= 0 && number.digits[static_cast<std::size_t>(kept)] >= '5';
    if (kept <= 0) {
        if (up) {
            rounded.number = {"1", last};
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
    if (number.exponent < 0) {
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
    std::string text = negative ? "-" : "";
    text += number.digits.substr(0, 1) + "." + number.digits.substr(1) + "e" +
            std::to_string(number.exponent);
    return platform::strictStrtod(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

// A rounded value keeps its zeros up to the last place it was rounded to: 37.70, not 37.7.
ShownNumber scientific(const DecimalDigits& number, int places, bool negative) {
    const auto [rounded, cut] = roundedAt(number, number.exponent - places);
    const std::string mantissa = positional({rounded.digits, 0}, cut ? places : 0);
    return {(negative ? "-" : "") + mantissa + " \\cdot 10^{" + std::to_string(rounded.exponent) +
                "}",
            valueOf(rounded, negative), !cut};
}

} // namespace

ShownNumber shownNumber(long double value, int places) {
    if (value == 0) {
        return {"0", 0.0, true};
    }
    const auto digits = std::isfinite(value) ? decimalDigits(std::fabs(value)) : std::nullopt;
    if (!digits) {
        return {"NaN", std::numeric_limits<double>::quiet_NaN(), false};
    }
    const DecimalDigits& number = *digits;
    places = std::clamp(places, 0, mostShownPlaces);
    const bool negative = value < 0;
    if (number.exponent >= kScientificExponent) {
        return scientific(number, kScientificPlaces, negative);
    }
    if (number.exponent < -places) {
        // The places would show no digit of it, or round it to 0.
        return scientific(number, std::min(places, kScientificPlaces), negative);
    }
    const int kept = std::min(places, kPositionalDigits - 1 - number.exponent);
    const auto [rounded, cut] = roundedAt(number, -kept);
    return {(negative ? "-" : "") + positional(rounded, cut ? kept : 0), valueOf(rounded, negative),
            !cut};
}

DigitsHeld digitsHeld(long double value, int computedDigits) {
    const auto digits = value != 0 && std::isfinite(value)
                            ? decimalDigits(std::fabs(value), std::clamp(computedDigits, 1, 17))
                            : std::nullopt;
    if (!digits || digits->digits.empty()) {
        return {};
    }
    const int count = static_cast<int>(digits->digits.size());
    return {std::max(count - 1 - digits->exponent, 0), count};
}

int shownPlaces(int decimalPlaces, bool noRounding) {
    return noRounding ? mostShownPlaces : decimalPlaces;
}

} // namespace quarvel
