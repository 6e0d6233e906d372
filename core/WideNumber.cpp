#include "core/WideNumber.h"

#include "platform/foundation/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <quadmath.h>

namespace quarvel {
namespace {

// Digits with at most one point and an optional sign, as the evaluator writes every number: read
// whole by strtold and strtoflt128 alike.
bool isPlainDecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

} // namespace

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

std::optional<WideReal> wideNumberValue(std::string_view text) {
    const std::string terminated(text);
    char* end = nullptr;
    const WideReal value = strtoflt128(terminated.c_str(), &end);
    const bool whole = end == terminated.c_str() + terminated.size();
    if (whole && isPlainDecimal(text)) {
        return value;
    }
    // The C-locale reading decides what any other number text is; only its value is read wider.
    const auto narrow = platform::strictStrtold(text);
    if (!narrow) {
        return std::nullopt;
    }
    return whole ? value : static_cast<WideReal>(*narrow);
}

namespace {

std::string workedOutDigitsText(WideReal value) {
    value = wideAbs(value);
    // A long double's shortest digits, where they are the value itself (not so for
    // 714701160000000000.0625, whose shortest digits end in .06).
    if (const auto narrow = static_cast<long double>(value);
        static_cast<WideReal>(narrow) == value) {
        std::string digits = longDoubleDigits(narrow);
        // A whole number below 2^63 has no shorter digits than its own.
        constexpr long double kWholeDigitsExact = 0x1p63L;
        if (!digits.empty() && ((narrow < kWholeDigitsExact && std::trunc(narrow) == narrow) ||
                                strtoflt128(digits.c_str(), nullptr) == value)) {
            return digits;
        }
    }
    // 36 significant digits always read back as the same value. 34 do for most values, and
    // for a value that is a shorter decimal (0.1 + 0.2 is 0.3 here) they end in zeros, which are
    // dropped below: two conversions, where a search for the fewest digits takes several.
    std::array<char, 64> buffer{};
    const auto write = [&buffer, value](int digits) {
        const int length =
            quadmath_snprintf(buffer.data(), buffer.size(), "%.*Qe", digits - 1, value);
        return length > 0 && static_cast<std::size_t>(length) < buffer.size()
                   ? std::string_view(buffer.data(), static_cast<std::size_t>(length))
                   : std::string_view();
    };
    std::string_view written = write(34);
    if (written.empty() || strtoflt128(buffer.data(), nullptr) != value) {
        written = write(36);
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
    int exponent = std::atoi(std::string(written.substr(e + 1)).c_str());
    // Just below a shorter decimal (90 - 89.999 here is 0.0009999…9): that decimal where it reads
    // back as the same value.
    if (digits.size() >= 2 && digits.ends_with("99")) {
        const std::size_t last = digits.find_last_not_of('9');
        std::string shorter = last == std::string::npos ? "1" : digits.substr(0, last + 1);
        const int shorterExponent = last == std::string::npos ? exponent + 1 : exponent;
        if (last != std::string::npos) {
            ++shorter.back();
        }
        const std::string scientific =
            shorter.substr(0, 1) + "." + shorter.substr(1) + "e" + std::to_string(shorterExponent);
        if (strtoflt128(scientific.c_str(), nullptr) == value) {
            digits = std::move(shorter);
            exponent = shorterExponent;
        }
    }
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

std::optional<WideReal> workedOutShownDecimal(long double value) {
    const std::string digits = longDoubleDigits(std::fabs(value));
    const auto read = wideNumberValue(digits);
    if (!read) {
        return std::nullopt;
    }
    return value < 0 ? -*read : *read;
}

// The last values worked out on this thread, by their bits: the formula evaluator writes and
// reads the same few values over and over, and each takes a long double or 113-bit conversion.
template <class Key, class Value, std::size_t valueBytes = sizeof(Key)>
class RecentValues {
public:
    template <class Work>
    Value lookUp(const Key& key, Work work) {
        std::array<unsigned char, valueBytes> bits{};
        std::memcpy(bits.data(), &key, valueBytes);
        std::size_t hash = 1469598103934665603ULL;
        for (const unsigned char byte : bits) {
            hash = (hash ^ byte) * 1099511628211ULL;
        }
        Entry& entry = entries_[hash % entries_.size()];
        if (!entry.value || entry.bits != bits) {
            entry.bits = bits;
            entry.value = work(key);
        }
        return *entry.value;
    }

private:
    struct Entry {
        std::array<unsigned char, valueBytes> bits{};
        std::optional<Value> value;
    };
    std::array<Entry, 64> entries_{};
};

} // namespace

std::string wideDigitsText(WideReal value) {
    thread_local RecentValues<WideReal, std::string> recent;
    return recent.lookUp(value, workedOutDigitsText);
}

std::optional<WideReal> shownDecimalOf(long double value) {
    // The ten bytes of an x87 long double; the rest is padding of no fixed value.
    constexpr std::size_t bytes =
        std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
    thread_local RecentValues<long double, std::optional<WideReal>, bytes> recent;
    return recent.lookUp(value, workedOutShownDecimal);
}

WideReal typedDecimalOf(long double value) {
    return shownDecimalOf(value).value_or(WideReal(value));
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
