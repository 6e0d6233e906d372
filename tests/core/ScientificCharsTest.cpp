/*
 * Checks that scientificChars writes the same characters as std::to_chars in scientific format for
 * long double values. One helper runs the routine under test, another the library as reference,
 * and a third moves a value by single representable steps to reach the edges of rounding. Both
 * writers must return the same string, exponent included.
 */
#include "core/ScientificChars.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quarvel {
namespace {

// Follows the std::to_chars convention: the result holds an end pointer and an error code, and the
// buffer is not zero-terminated, so the string is built from the two pointers.
std::string written(long double value, int precision) {
    char text[128];
    const auto [end, error] = scientificChars(text, text + sizeof text, value, precision);
    return error == std::errc() ? std::string(text, end) : "error";
}

std::string printed(long double value, int precision) {
    char text[128];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision);
    return error == std::errc() ? std::string(text, end) : "error";
}

// Moves up for positive units and down for negative ones; only one of the loops runs, and 0
// returns the value itself. Each step is the smallest change the type can hold, so its size
// follows the magnitude of the value.
long double nudged(long double value, int units) {
    for (; units > 0; --units) {
        value = std::nextafter(value, HUGE_VALL);
    }
    for (; units < 0; ++units) {
        value = std::nextafter(value, -HUGE_VALL);
    }
    return value;
}

TEST(ScientificChars, WritesTheLongDoublesOwnDigits) {
    // Values a double does not hold: halves of the last digit asked for a few units either side,
    // runs of 9 and 0 at a power of ten, both signs, and values beyond a double's range.
    const long double half = 1234567890123455e-15L; // 1.234567890123455
    // The second number is the count of digits after the point. With 14 digits, half sits between
    // 1.23456789012345 and 1.23456789012346, so one unit either way can change the last digit. One
    // unit below 10 rounds up to 1 with a higher exponent, which forces a carry through every
    // digit. The scaled thirds check that the exponent is handled far from 1, with 2^1100 / 3
    // above the largest double.
    const std::vector<std::pair<long double, int>> cases = {{1.0L / 3, 14},
                                                            {-1.0L / 3, 14},
                                                            {2.0L / 3, 0},
                                                            {nudged(half, -1), 14},
                                                            {nudged(half, 1), 14},
                                                            {nudged(half, -3), 14},
                                                            {half, 14},
                                                            {nudged(half, 2), 13},
                                                            {nudged(10.0L, -1), 14},
                                                            {nudged(10.0L, -40), 14},
                                                            {nudged(1.0L, 1), 14},
                                                            {nudged(1.0L, -1), 5},
                                                            {nudged(0.1L, 3), 14},
                                                            {-nudged(0.5L, 1), 0},
                                                            {std::ldexp(1.0L / 3, -960), 14},
                                                            {std::ldexp(1.0L / 3, 1100), 14},
                                                            {1e-4000L / 3, 10},
                                                            {1.0L / 7, 15},
                                                            {1.0L / 7, 16},
                                                            {0x1.fffffffffffffffep-1L, 14}};
    for (const auto& [value, precision] : cases) {
        EXPECT_EQ(written(value, precision), printed(value, precision))
            << static_cast<double>(value) << " with " << precision;
    }
}

} // namespace
} // namespace quarvel
