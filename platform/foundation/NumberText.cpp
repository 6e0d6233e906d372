#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

namespace quarvel::platform {
namespace {

// Large enough for any double in positional notation (309 integer digits, or "0." followed by
// 323 zeros and the digits of a subnormal).
using NumberBuffer = std::array<char, 400>;

template <class... Format>
std::string toChars(double value, Format... format) {
    NumberBuffer buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format...);
    if (result.ec != std::errc{}) {
        return "nan"; // cannot happen with the buffer above; never leave the caller without text
    }
    return std::string(buffer.data(), result.ptr);
}

constexpr int kMaxFractionDigits = 999; // the formatter's own limit

int clampedFractionDigits(int digits) {
    return std::clamp(digits, 0, kMaxFractionDigits);
}

enum class Style { decimalPlain, decimalLocalized, scientificLocalized };

// Formatters are immutable once built; keeping them per thread avoids rebuilding one on every
// call without sharing ICU objects between threads.
const icu::number::LocalizedNumberFormatter& formatter(Style style, const std::string& localeName,
                                                       int maxFractionDigits) {
    using Key = std::tuple<Style, std::string, int>;
    thread_local std::map<Key, icu::number::LocalizedNumberFormatter> cache;
    Key key{style, localeName, maxFractionDigits};
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    auto settings = icu::number::NumberFormatter::with()
                        .roundingMode(UNUM_ROUND_HALFEVEN)
                        .precision(icu::number::Precision::maxFraction(maxFractionDigits))
                        // A value that rounds to zero is written "0", not "-0".
                        .sign(UNUM_SIGN_NEGATIVE);
    switch (style) {
    case Style::decimalPlain:
        settings = settings.grouping(UNUM_GROUPING_OFF);
        break;
    case Style::decimalLocalized:
        break;
    case Style::scientificLocalized:
        settings = settings.notation(icu::number::Notation::scientific());
        break;
    }
    auto made = settings.locale(icu::Locale(localeName.c_str()));
    return cache.emplace(std::move(key), std::move(made)).first->second;
}

std::optional<std::string> icuText(icu::number::FormattedNumber formatted, UErrorCode& status) {
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

std::string formatDouble(Style style, const std::string& localeName, double value,
                         int maxFractionDigits) {
    UErrorCode status = U_ZERO_ERROR;
    const auto& numberFormatter =
        formatter(style, localeName, clampedFractionDigits(maxFractionDigits));
    if (auto text = icuText(numberFormatter.formatDouble(value, status), status)) {
        return *std::move(text);
    }
    return shortestPlain(value);
}

std::string environmentLocaleName() {
    std::string name = icu::Locale::getDefault().getName();
    // The POSIX/C locale names no language; numbers then follow US English.
    if (name.empty() || name == "en_US_POSIX" || name == "c" || name == "C" || name == "root") {
        return "en_US";
    }
    return name;
}

struct LocaleSetting {
    std::mutex mutex;
    std::optional<std::string> chosen;
};

LocaleSetting& localeSetting() {
    static LocaleSetting setting;
    return setting;
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The shortest round-trip digits of a finite double: value = 0.d1d2... with the point moved
// `exponent + 1` places, i.e. d1.d2... x 10^exponent.
struct ShortestDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

ShortestDigits shortestDigits(double value) {
    const std::string scientific = toChars(value, std::chars_format::scientific);
    ShortestDigits result;
    std::string_view rest = scientific;
    if (rest.front() == '-') {
        result.negative = true;
        rest.remove_prefix(1);
    }
    const auto exponentAt = rest.find('e');
    for (char c : rest.substr(0, exponentAt)) {
        if (c != '.') {
            result.digits += c;
        }
    }
    auto exponentText = rest.substr(exponentAt + 1);
    if (!exponentText.empty() && exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(),
                    result.exponent);
    return result;
}

// The digits written out positionally: trailing zeros up to the point, leading "0.000".
std::string positional(const ShortestDigits& number) {
    std::string text = number.negative ? "-" : "";
    const int integerDigits = number.exponent + 1;
    const auto digitCount = static_cast<int>(number.digits.size());
    if (integerDigits <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-integerDigits), '0');
        text += number.digits;
    } else if (integerDigits >= digitCount) {
        text += number.digits;
        text.append(static_cast<std::size_t>(integerDigits - digitCount), '0');
    } else {
        const auto split = static_cast<std::size_t>(integerDigits);
        text += number.digits.substr(0, split);
        text += '.';
        text += number.digits.substr(split);
    }
    return text;
}

bool isPlainDecimalNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    const auto integerPart = text.substr(0, point);
    const auto fractionPart =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const bool fractionOk =
        point == std::string_view::npos || (!fractionPart.empty() && allDigits(fractionPart));
    return !integerPart.empty() && allDigits(integerPart) && fractionOk;
}

} // namespace

std::string formatG(double value) {
    // to_chars with a precision is specified as printf's %.*g in the C locale.
    return toChars(value, std::chars_format::general, 6);
}

std::string formatInt(long long value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string shortestPlain(double value) {
    if (!std::isfinite(value)) {
        return toChars(value);
    }
    return positional(shortestDigits(value));
}

std::string shortestDescription(double value) {
    if (std::isnan(value)) {
        return "nan"; // the sign of a NaN depends on the processor that made it; never show it
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // Switch points: positional while the shortest digits start at most four places after the
    // point (so 0.0001 stays positional, 9.9999e-05 does not) and while |value| <= 2^53 (the
    // last range in which every whole number is a double: 2^53 is 9007199254740992.0, the next
    // double 9.007199254740994e+15, 1e16 is 1e+16). Zero is positional.
    const ShortestDigits shortest = shortestDigits(value);
    const bool tiny = value != 0.0 && shortest.exponent < -4;
    const bool huge = std::fabs(value) > 0x1p53;
    if (tiny || huge) {
        return toChars(value, std::chars_format::scientific); // "1e-05", "1.5e-07", "1e+16"
    }
    std::string text = positional(shortest);
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string decimalText(double value, int maxFractionDigits) {
    static const std::string kLocale = "en_US";
    return formatDouble(Style::decimalPlain, kLocale, value, maxFractionDigits);
}

std::string localizedDecimalText(double value, int maxFractionDigits) {
    return formatDouble(Style::decimalLocalized, numberLocale(), value, maxFractionDigits);
}

namespace {

std::optional<std::string> scientificTextIn(const std::string& localeName,
                                            std::string_view decimalNumber, int maxFractionDigits) {
    if (!isPlainDecimalNumber(decimalNumber)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto& numberFormatter =
        formatter(Style::scientificLocalized, localeName, clampedFractionDigits(maxFractionDigits));
    const icu::StringPiece digits(decimalNumber.data(),
                                  static_cast<std::int32_t>(decimalNumber.size()));
    return icuText(numberFormatter.formatDecimal(digits, status), status);
}

} // namespace

std::optional<std::string> localizedScientificText(std::string_view decimalNumber,
                                                   int maxFractionDigits) {
    return scientificTextIn(numberLocale(), decimalNumber, maxFractionDigits);
}

std::optional<std::string> scientificText(std::string_view decimalNumber, int maxFractionDigits) {
    static const std::string kLocale = "en_US";
    return scientificTextIn(kLocale, decimalNumber, maxFractionDigits);
}

void setNumberLocale(std::string localeName) {
    auto& setting = localeSetting();
    std::lock_guard lock(setting.mutex);
    if (localeName.empty()) {
        setting.chosen.reset();
    } else {
        setting.chosen = std::move(localeName);
    }
}

std::string numberLocale() {
    auto& setting = localeSetting();
    std::lock_guard lock(setting.mutex);
    if (!setting.chosen) {
        setting.chosen = environmentLocaleName();
    }
    return *setting.chosen;
}

namespace {

// Reads the whole text with a C-locale strto* function; absent when anything is left over.
template <class Number>
std::optional<Number> readWhole(std::string_view text,
                                Number (*read)(const char*, char**, locale_t)) {
    // strtod needs a terminated text; a copy also keeps it from reading past the view. An
    // embedded NUL stops strtod early and so counts as a leftover.
    const std::string terminated(text);
    const locale_t locale = cLocale();
    if (locale == static_cast<locale_t>(nullptr)) {
        return std::nullopt;
    }
    char* end = nullptr;
    const Number value = read(terminated.c_str(), &end, locale);
    if (end == terminated.c_str() || end != terminated.c_str() + terminated.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<double> strictStrtod(std::string_view text) {
    return readWhole<double>(text, strtod_l);
}

std::optional<long double> strictStrtold(std::string_view text) {
    return readWhole<long double>(text, strtold_l);
}

std::optional<long double> shortestDigitsValue(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Up to 17 digits and a power of ten up to 10^27 both hold exactly in a long double, so one
    // multiplication or division rounds as strtold does; other values go through the text.
    static constexpr std::array<long double, 28> powersOfTen = {
        1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
        1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
        1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::scientific);
    if (error == std::errc()) {
        const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
        const bool negative = text.front() == '-';
        const std::size_t e = text.find('e');
        std::uint64_t whole = 0;
        int count = 0;
        for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
            if (text[i] != '.') {
                whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
                ++count;
            }
        }
        const std::string_view exponentText = text.substr(e + 1);
        int exponent = 0;
        std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                        exponentText.data() + exponentText.size(), exponent);
        const int scale = exponent - count + 1;
        if (scale >= -27 && scale <= 27) {
            const auto magnitude = static_cast<long double>(whole);
            const long double power = powersOfTen[static_cast<std::size_t>(std::abs(scale))];
            const long double read = scale < 0 ? magnitude / power : magnitude * power;
            return negative ? -read : read;
        }
    }
    return strictStrtold(shortestPlain(value));
}

} // namespace quarvel::platform
