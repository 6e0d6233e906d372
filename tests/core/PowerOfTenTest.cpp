#include "core/PowerOfTen.h"

#include <gtest/gtest.h>
#include <vector>

namespace quarvel {
namespace {

// The estimate is floor(log10) or one less, also where the double of the value is a power of two
// above it, is not normal or does not exist.
TEST(PowerOfTen, DecimalExponentEstimateIsTheExponentOrOneLess) {
    struct Case {
        long double value;
        int exponent; // floor(log10(value))
    };
    const std::vector<Case> cases = {
        {1, 0},
        {1 - 0x1p-60L, -1}, // its double is 1
        {0x1p-60L * 3, -18},
        {9.999999999999999999L, 0},
        {10, 1},
        {1e12L - 0.5L, 11},
        {1e-320L, -320},
        {3e-4000L, -4000},
        {5e4000L, 4000},
        {1e-4950L, -4950},
    };
    for (const auto& c : cases) {
        const int estimate = decimalExponentEstimate(c.value);
        EXPECT_TRUE(estimate == c.exponent || estimate == c.exponent - 1)
            << static_cast<double>(c.value) << ": " << estimate;
    }
}

} // namespace
} // namespace quarvel
