/*
 * Compares the number writer with a slower reference built on std::to_chars, first on chosen edge
 * values and then on many whole and random ones. Both sides must give the same characters, not
 * just equal numbers.
 */
#include "platform/graphics/NumberWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace quarvel::graphics {
namespace {

// What the writer promises: the shortest text of the value rounded to six decimals.
std::string expectedText(double value) {
    value = std::round(value * 1e6) / 1e6;
    // Negative zero also compares equal to 0, as does a value rounded away such as 1e-7, so
    // neither leaves a sign or an exponent behind.
    if (value == 0) {
        return "0";
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

TEST(NumberWriter, EdgesOfTheForms) {
    struct Row {
        double value;
        const char* text;
    };
    // The shorter form wins: "1e+05" has five characters against six for 100000, while 120000
    // beats "1.2e+05".
    const Row rows[] = {
        {0, "0"},
        {-0.0, "0"},
        {1e-7, "0"},
        {0.5, "0.5"},
        {1, "1"},
        {-1, "-1"},
        {16912.5, "16912.5"},
        {1000, "1000"},
        {100000, "1e+05"},
        {120000, "120000"},
        {1.000001, "1.000001"},
        {2.0000004, "2"},
        {-33.25, "-33.25"},
        {999999999.5, "999999999.5"},
        {1e9, "1e+09"},
        {0.0005, "5e-04"},
        {std::nan(""), "0"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(writeNumber(row.value), row.text) << row.value;
        // NaN is written as 0, which the reference does not do, so only finite rows are compared
        // with it.
        if (std::isfinite(row.value)) {
            EXPECT_EQ(writeNumber(row.value), expectedText(row.value)) << row.value;
        }
    }
}

// The whole-and-fraction fast path writes what std::to_chars writes, across the scales a
// drawing uses.
TEST(NumberWriter, SameTextAsTheShortestRoundTrip) {
    // The fixed seed repeats the same values on every run.
    std::mt19937_64 random(20261214);
    for (int whole = -120000; whole <= 120000; ++whole) {
        ASSERT_EQ(writeNumber(whole), expectedText(whole)) << whole;
    }
    for (const double scale : {1.0, 1e3, 1e6, 1e9}) {
        std::uniform_real_distribution<double> values(-scale, scale);
        for (int i = 0; i < 20000; ++i) {
            const double value = values(random);
            ASSERT_EQ(writeNumber(value), expectedText(value)) << value;
            // Eighths have at most three decimals, so rounding to six leaves them unchanged.
            const double eighths = std::round(value * 8) / 8;
            ASSERT_EQ(writeNumber(eighths), expectedText(eighths)) << eighths;
        }
    }
}

} // namespace
} // namespace quarvel::graphics
