/*
 * Checks how many decimals a value keeps once it is rounded to twelve of them, first on plain
 * doubles and then on decimal numbers read from text. Both kinds of argument go through
 * decimalPlaces, so the second table repeats some shapes of the first, such as 1000.5 and a value
 * that rounds to 0.
 */
#include "core/KivoDigitAnalyser.h"

#include "platform/foundation/Decimal.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace quarvel {
namespace {

TEST(KivoDigitAnalyserTest, DecimalPlacesAfterRoundingToTwelveDigits) {
    struct Case {
        double value;
        int expected;
    };
    // Infinities and NaN have no decimals to count and must give 0.
    const std::vector<Case> cases{
        {3, 0},
        {100, 0},
        {0, 0},
        {-0.0, 0},
        {2.5, 1},
        {0.125, 3},
        {1.0 / 3.0, 12},
        {1e-13, 0}, // rounds to 0
        {1e-12, 12},
        {2.0000000000001, 0}, // differs from a whole number only in the 13th decimal
        {1000.5, 1},          // grouping separators must not cut the count short
        {1234567.25, 2},
        {-1000.5, 1},
        {-2.5, 1},
        {-0.125, 3},
        {0.1 + 0.2, 1}, // 0.30000000000000004 rounds to 0.3
        {1e15, 0},
        {123456789.123, 3},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KivoDigitAnalyser::decimalPlaces(c.value), c.expected) << "value " << c.value;
    }
}

TEST(KivoDigitAnalyserTest, DecimalNumbersCountOnTheirNearestDouble) {
    const std::vector<std::pair<const char*, int>> cases{
        {"1000.5", 1}, {"-12.125", 3}, {"7", 0}, {"0.0000000000001", 0}, {"2.50", 1}};
    for (const auto& [text, expected] : cases) {
        const auto value = platform::Decimal::fromText(text);
        // The next line dereferences the optional, so a text that does not parse has to end the
        // test here.
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(KivoDigitAnalyser::decimalPlaces(*value), expected) << text;
    }
}

} // namespace
} // namespace quarvel
