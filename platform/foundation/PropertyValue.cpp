/*
 * Carries out the parts of property values that need no templates: words for errors and kinds,
 * dictionary lookup, and conversion of dates and byte strings to and from text. Dates pass through
 * nanoseconds since the epoch, and bytes through groups of 24 bits cut into four base64 digits.
 * The parsers check the shape of the text before they compute, and answer bad input with an empty
 * optional. Nothing is kept between calls, so the order of calls does not matter.
 */
#include "platform/foundation/PropertyValue.h"

#include <array>
#include <cstdio>

namespace quarvel::platform {

std::string_view describe(ReadError error) {
    switch (error) {
    case ReadError::Missing:
        return "missing";
    case ReadError::WrongType:
        return "of another type";
    case ReadError::Unreadable:
        return "unreadable";
    }
    // Reached only by a value outside the named enumerators, such as one made by a cast. With no
    // default case, a compiler can warn when a new enumerator is not handled here.
    return "unknown";
}

std::string_view describe(PropertyValue::Kind kind) {
    switch (kind) {
    case PropertyValue::Kind::String:
        return "string";
    case PropertyValue::Kind::Integer:
        return "integer";
    case PropertyValue::Kind::Double:
        return "double";
    case PropertyValue::Kind::Boolean:
        return "boolean";
    case PropertyValue::Kind::Date:
        return "date";
    case PropertyValue::Kind::Data:
        return "data";
    case PropertyValue::Kind::Array:
        return "array";
    case PropertyValue::Kind::Dictionary:
        return "dictionary";
    }
    return "unknown";
}

// Null stands both for a missing key and for a value that is no dictionary, which is why read(key)
// tests the kind before it calls this. The pointer leads into this value's own map and dangles
// once that entry is erased or the value is replaced or destroyed.
const PropertyValue* PropertyValue::find(std::string_view key) const {
    const auto* dictionary = as<PropertyDictionary>();
    if (dictionary == nullptr) {
        return nullptr;
    }
    // The map has the default comparison, which cannot look up a string_view, so a temporary key
    // string is built.
    const auto found = dictionary->find(std::string(key));
    return found == dictionary->end() ? nullptr : &found->second;
}

// ---- ISO 8601 dates

std::string formatIsoDate(PropertyDate date) {
    using namespace std::chrono;
    const auto nanos = time_point_cast<nanoseconds>(date);
    // floor goes to the earlier day even before 1970, so the time of day is never negative. One
    // second before the epoch becomes day -1 at 23:59:59; truncation would give day 0 and minus
    // one second.
    const auto day = floor<days>(nanos);
    const year_month_day ymd{day};
    const hh_mm_ss<nanoseconds> time{nanos - day};
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02u-%02uT%02d:%02d:%02d", int{ymd.year()},
                  unsigned{ymd.month()}, unsigned{ymd.day()},
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    std::string text(buffer.data());
    // Nine digits keep the leading zeros of the fraction. A quarter second is 250000000 ns, which
    // is trimmed to "25"; 5 ms is "005000000", trimmed to "005". As the fraction is not zero,
    // there is a digit for the trimming to stop at.
    if (const auto fraction = time.subseconds().count(); fraction != 0) {
        std::snprintf(buffer.data(), buffer.size(), "%09lld", static_cast<long long>(fraction));
        std::string digits(buffer.data());
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.';
        text += digits;
    }
    text += 'Z';
    return text;
}

namespace {

// Reads exactly `width` decimal digits at `position`.
std::optional<int> fixedDigits(std::string_view text, std::size_t position, std::size_t width) {
    if (position + width > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = position; i < position + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Callers here ask for nine digits at most, and 999999999 still fits in an int.
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

// The length and separator test comes first because the reads behind it use fixed offsets. The
// shortest valid text, "2024-05-01T12:30:00Z", has exactly 20 characters.
std::optional<PropertyDate> parseIsoDate(std::string_view text) {
    using namespace std::chrono;
    // YYYY-MM-DDTHH:MM:SS[.fffffffff]Z
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text.back() != 'Z') {
        return std::nullopt;
    }
    const auto y = fixedDigits(text, 0, 4);
    const auto mo = fixedDigits(text, 5, 2);
    const auto d = fixedDigits(text, 8, 2);
    const auto h = fixedDigits(text, 11, 2);
    const auto mi = fixedDigits(text, 14, 2);
    const auto s = fixedDigits(text, 17, 2);
    // Second 60 is refused, so leap seconds do not parse. Month and day ranges are left to ok()
    // below, which knows month lengths and leap years: 2023-02-29 fails, 2024-02-29 passes.
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) {
        return std::nullopt;
    }
    const year_month_day ymd{year{*y}, month{static_cast<unsigned>(*mo)},
                             day{static_cast<unsigned>(*d)}};
    if (!ymd.ok()) {
        return std::nullopt;
    }
    long long fractionNanos = 0;
    // What lies between the seconds and the final Z: empty, or ".25" for a text ending in
    // "00.25Z".
    const std::string_view rest = text.substr(19, text.size() - 20);
    if (!rest.empty()) {
        // A dot with one to nine digits makes 2 to 10 characters, so a bare dot is refused.
        if (rest[0] != '.' || rest.size() < 2 || rest.size() > 10) {
            return std::nullopt;
        }
        const auto digits = fixedDigits(rest, 1, rest.size() - 1);
        if (!digits) {
            return std::nullopt;
        }
        fractionNanos = *digits;
        // Scales the digits to nanoseconds: ".25" gives 25 with two digits, and seven more factors
        // of ten make 250000000.
        for (std::size_t i = rest.size() - 1; i < 9; ++i) {
            fractionNanos *= 10;
        }
    }
    // Counted in whole seconds first, because any four-digit year fits that way, while nanoseconds
    // could overflow before the range check. 1970-01-02T00:00:01Z gives 1 * 86400 + 1 = 86401.
    const long long secondsSinceEpoch =
        sys_days{ymd}.time_since_epoch().count() * 86400LL + *h * 3600LL + *mi * 60LL + *s;
    // The clock counts nanoseconds in 64 bits: roughly the years 1678 to 2261.
    const long long limit = duration_cast<seconds>(PropertyDate::duration::max()).count() - 1;
    // The limit is one second short of the clock's maximum, which leaves room for the fraction
    // added below.
    if (secondsSinceEpoch > limit || secondsSinceEpoch < -limit) {
        return std::nullopt;
    }
    const auto sinceEpoch = duration_cast<PropertyDate::duration>(seconds{secondsSinceEpoch} +
                                                                  nanoseconds{fractionNanos});
    return PropertyDate{sinceEpoch};
}

// ---- base64

namespace {

constexpr std::string_view base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position in the alphabet is the digit's value, from 0 for 'A' to 63 for '/'. Padding is no
// digit and gives -1.
int base64Digit(char c) {
    const auto position = base64Alphabet.find(c);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

} // namespace

std::string encodeBase64(const PropertyData& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form 24 bits, read from the top six at a time: 77, 97, 110 split into 19,
        // 22, 5, 46, which is "TWFu".
        const unsigned group =
            (unsigned{bytes[i]} << 16) | (unsigned{bytes[i + 1]} << 8) | unsigned{bytes[i + 2]};
        text += base64Alphabet[(group >> 18) & 63];
        text += base64Alphabet[(group >> 12) & 63];
        text += base64Alphabet[(group >> 6) & 63];
        text += base64Alphabet[group & 63];
    }
    // One byte left gives two digits and "==", two bytes give three digits and "=". The unfilled
    // low bits are zero: the single byte 77 becomes "TQ==".
    if (const auto left = bytes.size() - i; left > 0) {
        unsigned group = unsigned{bytes[i]} << 16;
        if (left == 2) {
            group |= unsigned{bytes[i + 1]} << 8;
        }
        text += base64Alphabet[(group >> 18) & 63];
        text += base64Alphabet[(group >> 12) & 63];
        text += left == 2 ? base64Alphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

// Works in two passes: the first drops whitespace, counts padding and checks the shape, so the
// second can unpack digits without further tests. Empty text gives an empty byte string, not a
// failure.
std::optional<PropertyData> decodeBase64(std::string_view text) {
    std::string digits;
    std::size_t padding = 0;
    for (const char c : text) {
        if (isAsciiSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0 || base64Digit(c) < 0) {
            return std::nullopt; // a digit after padding, or not base64 at all
        }
        digits += c;
    }
    // Padding is required, so "TQ" alone is refused. "T===" is refused too, since one digit holds
    // six bits and cannot fill a byte.
    if ((digits.size() + padding) % 4 != 0 || padding > 2 || digits.size() % 4 == 1) {
        return std::nullopt;
    }
    PropertyData bytes;
    bytes.reserve(digits.size() * 3 / 4);
    unsigned group = 0;
    int bits = 0;
    for (const char c : digits) {
        // `bits` counts the bits not yet written out. For "TQ==" the second digit brings it to 12;
        // the upper eight give 77 and the last four are dropped. Older bits shift out of the
        // unsigned group harmlessly, and the mask hides those still there.
        group = (group << 6) | static_cast<unsigned>(base64Digit(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((group >> bits) & 0xFF));
        }
    }
    return bytes;
}

} // namespace quarvel::platform
