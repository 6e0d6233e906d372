#pragma once

#include <charconv>
#include <cmath>

namespace quarvel {

// std::to_chars of a long double in scientific form with `precision` places: where the value is
// a double, through the double's conversion, which writes the same digits (both are the exact
// value rounded) several times faster than the long double's, which goes through printf.
inline std::to_chars_result scientificChars(char* first, char* last, long double value,
                                            int precision) {
    const auto narrow = static_cast<double>(value);
    if (std::isfinite(narrow) && static_cast<long double>(narrow) == value) {
        return std::to_chars(first, last, narrow, std::chars_format::scientific, precision);
    }
    return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

} // namespace quarvel
