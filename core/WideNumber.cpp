#include "core/WideNumber.h"

#include "platform/foundation/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <quadmath.h>

namespace quarvel {
namespace {

std::string longDoubleDigits(long double value) {
    std::string text;
    for (const std::size_t size :
         {std::size_t{64}, std::size_t{std::numeric_limits<long double>::max_exponent10 * 2}}) {
        text.resize(size);
        const auto [end, error] =
            std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
        if (error == std::errc()) {
            text.resize(static_cast<std::size_t>(end - text.data()));
            return text;
        }
    }
    return {};
}

} // namespace

std::optional<WideReal> wideNumberValue(std::string_view text) {
    // The C-locale reading decides what a number text is; only its value is read wider.
    const auto narrow = platform::strictStrtold(text);
    if (!narrow) {
        return std::nullopt;
    }
    const std::string terminated(text);
    char* end = nullptr;
    const WideReal value = strtoflt128(terminated.c_str(), &end);
    if (end != terminated.c_str() + terminated.size()) {
        return static_cast<WideReal>(*narrow);
    }
    return value;
}

std::string wideDigitsText(WideReal value) {
    value = wideAbs(value);
    if (const auto narrow = static_cast<long double>(value);
        static_cast<WideReal>(narrow) == value) {
        return longDoubleDigits(narrow);
    }
    // The fewest significant digits that read back as the same value; any more than the fewest
    // do too, and 36 always should. A value worked out from others mostly needs 34 or 35, so the
    // search looks there first: a binary search over all 36 would convert it six times.
    std::array<char, 64> buffer{};
    std::string_view written;
    const auto readsBack = [&](int digits) {
        std::array<char, 64> attempt{};
        const int length =
            quadmath_snprintf(attempt.data(), attempt.size(), "%.*Qe", digits - 1, value);
        if (length <= 0 || static_cast<std::size_t>(length) >= attempt.size() ||
            strtoflt128(attempt.data(), nullptr) != value) {
            return false;
        }
        buffer = attempt;
        written = std::string_view(buffer.data(), static_cast<std::size_t>(length));
        return true;
    };
    if (readsBack(34)) {
        if (readsBack(33)) {
            int low = 1;
            int high = 32;
            while (low <= high) {
                const int digits = (low + high) / 2;
                if (readsBack(digits)) {
                    high = digits - 1;
                } else {
                    low = digits + 1;
                }
            }
        }
    } else if (!readsBack(35)) {
        readsBack(36);
    }
    if (written.empty()) {
        return longDoubleDigits(static_cast<long double>(value));
    }
    const std::size_t e = written.find('e');
    std::string digits;
    for (const char c : written.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    const int exponent = std::atoi(std::string(written.substr(e + 1)).c_str());
    const auto count = static_cast<int>(digits.size());
    if (exponent >= count - 1) {
        return digits + std::string(static_cast<std::size_t>(exponent - count + 1), '0');
    }
    if (exponent >= 0) {
        const auto point = static_cast<std::size_t>(exponent + 1);
        return digits.substr(0, point) + "." + digits.substr(point);
    }
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

std::optional<WideReal> shownDecimalOf(long double value) {
    const std::string digits = longDoubleDigits(std::fabs(value));
    const auto read = wideNumberValue(digits);
    if (!read) {
        return std::nullopt;
    }
    return value < 0 ? -*read : *read;
}

WideReal wideAbs(WideReal value) {
    return fabsq(value);
}

WideReal wideLastDigit(WideReal value) {
    return fabsq(nextafterq(value, HUGE_VALQ) - value);
}

bool wideIsFinite(WideReal value) {
    return finiteq(value) != 0;
}

} // namespace quarvel
