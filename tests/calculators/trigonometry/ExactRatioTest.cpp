/*
 * Checks the exact fractions used for angles: typed text is read into a reduced Ratio without
 * passing through a double, and a square root is given only where it is itself a Ratio.
 */
#include "calculators/trigonometry/ExactAngle.h"

#include <gtest/gtest.h>

namespace quarvel::trigonometry {
namespace {

// Whole numbers written out, since a 128-bit literal has no C++ spelling.
Whole whole(std::string_view digits) {
    // Expects digits only; a sign or a point would be added in as if it were a digit.
    Whole value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

TEST(ExactRatioTest, TypedTextsKeepEveryDigit) {
    struct Row {
        std::string_view text;
        std::optional<Ratio> expected;
    };
    // Results are in lowest terms: 33/600000000 loses a factor 3, and -1.5/0.3 becomes -15/3 = -5.
    // The long decimal is its 25 digits over 10^25, cut by 5.
    const Row rows[] = {
        {"0.1234567890123456789012345",
         Ratio{whole("246913578024691357802469"), whole("2000000000000000000000000")}},
        {"-0.25", Ratio{-1, 4}},
        {"12", Ratio{12, 1}},
        {"33/600000000", Ratio{11, 200000000}},
        {"-1.5/0.3", Ratio{-5, 1}},
        {"1/0", std::nullopt},
        {"1/2/3", std::nullopt},
        {"π", std::nullopt},
        {"1e5", std::nullopt},
        {".5", std::nullopt},
        {"", std::nullopt},
        {"1000000000000000000000000000000000000", std::nullopt}, // 10^36 outgrows a Ratio
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Ratio::ofTyped(row.text), row.expected) << row.text;
    }
}

TEST(ExactRatioTest, SquareRootsOnlyOfSquares) {
    struct Row {
        Ratio ratio;
        std::optional<Ratio> expected;
    };
    // The last row is (10^18 - 1)^2, whose root needs all 18 digits.
    const Row rows[] = {
        {Ratio{9, 4}, Ratio{3, 2}},
        {Ratio{0, 1}, Ratio{0, 1}},
        {Ratio{2, 1}, std::nullopt},
        {Ratio{-4, 1}, std::nullopt},
        // 2^104 - 1/7: a double's root of it is 2^52.
        {Ratio{whole("141976867225561692967630759002111"), 7}, std::nullopt},
        {Ratio{whole("999999999999999998000000000000000001"), 1},
         Ratio{whole("999999999999999999"), 1}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(squareRoot(row.ratio), row.expected);
    }
}

} // namespace
} // namespace quarvel::trigonometry
