#include "calculators/equations/FindXNumber.h"

#include "core/NumberRule.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quarvel {
namespace {

FindXNumber number(const std::string& text) {
    return FindXNumber::read(text).value_or(FindXNumber::approximately(-1.0));
}

TEST(FindXNumberTest, TypedDecimalsAreExactFractions) {
    EXPECT_TRUE((number("0.1") + number("0.2") - number("0.3")).isZero());
    EXPECT_TRUE((number("1.1") - number("0.1") - number("1")).isZero());
    EXPECT_TRUE((number(".5") * number("2.")).isOne());
    EXPECT_TRUE(((FindXNumber(1) / FindXNumber(3)) * FindXNumber(3)).isOne());
    EXPECT_TRUE(number("0.10000000000000000000000000000000000000000000").isExact());
    EXPECT_FALSE(FindXNumber::read("1.2.3").has_value());
    EXPECT_FALSE(FindXNumber::read(".").has_value());
    EXPECT_FALSE(FindXNumber::read("1e5").has_value());
    // Beyond what the fraction holds exactly: the nearest double, never a wrapped value.
    const FindXNumber big = number(std::string(40, '9'));
    EXPECT_FALSE(big.isExact());
    EXPECT_DOUBLE_EQ(big.toDouble(), 1e40);
    const FindXNumber product = number("100000000000000000000") * number("100000000000000000000");
    EXPECT_FALSE(product.isExact());
    EXPECT_DOUBLE_EQ(product.toDouble(), 1e40);
    EXPECT_FALSE((FindXNumber(1) / FindXNumber()).isFinite());
    EXPECT_DOUBLE_EQ(FindXNumber(10).power(-3).toDouble(), 0.001);
    EXPECT_TRUE(FindXNumber(10).power(-3).isExact());
    EXPECT_TRUE(FindXNumber(-1).power(INT64_MIN).isOne());
    EXPECT_FALSE(FindXNumber(3).power(200).isExact());
}

TEST(FindXNumberTest, DecimalPlacesAndSignificantDigits) {
    EXPECT_TRUE(number("0.875").hasDecimalPlacesAtMost(3));
    EXPECT_FALSE(number("0.875").hasDecimalPlacesAtMost(2));
    EXPECT_FALSE((FindXNumber(1) / FindXNumber(3)).hasDecimalPlacesAtMost(100));
    struct Row {
        std::string text;
        int count;
        std::string digits;
        int exponent;
        bool isCut;
    };
    const std::vector<Row> rows{
        {"0.000123", 6, "123", -4, false},
        {"9.999995", 6, "1", 1, true},
        {"9.999994", 6, "999999", 0, true},
        {"27590315319", 6, "275903", 10, true},
        {"27590315319", 20, "27590315319", 10, false},
        {"0", 6, "0", 0, false},
    };
    for (const Row& row : rows) {
        const FindXNumber::Digits digits = number(row.text).significantDigits(row.count);
        EXPECT_EQ(digits.digits, row.digits) << row.text;
        EXPECT_EQ(digits.exponent, row.exponent) << row.text;
        EXPECT_EQ(digits.isCut, row.isCut) << row.text;
    }
    const FindXNumber third = FindXNumber(-1) / FindXNumber(30000);
    EXPECT_EQ(third.significantDigits(6).digits, "333333");
    EXPECT_EQ(third.significantDigits(6).exponent, -5);
}

// A rounded value carries the mark that turns the "=" beside it into "\approx".
std::string rounded(const std::string& text) {
    return std::string(1, roundedMark) + text;
}

// Typed numbers with every digit as typed; worked-out ones by the number rule: ten places at
// most, halves away from zero on the exact value, a power of ten only from 10^12 on or where
// the places show no digit.
TEST(FindXNumberTest, StepTextIsTypedOrTheRulesRounding) {
    const std::vector<std::pair<FindXNumber, std::string>> rows{
        {number("27590315319"), "27590315319"},
        {number("0.00001"), "0.00001"},
        {number("1234567890123456"), "1234567890123456"},
        {number("0.00000000000000000025"), "0.00000000000000000025"},
        {number("0.123456789012345678901234567890123456"),
         "0.123456789012345678901234567890123456"},
        {number("2.50").negated(), "2.5"},
        {FindXNumber(1) / FindXNumber(3), rounded("0.3333333333")},
        {FindXNumber(-2) / FindXNumber(3), rounded("0.6666666667")},
        {FindXNumber(10000000) / FindXNumber(3), rounded("3333333.33333333")},
        // 0.00048828125 is a tie at the tenth place: away from zero, not to the even digit.
        {FindXNumber(1) / FindXNumber(2048), rounded("0.0004882813")},
        {FindXNumber(1) / FindXNumber(2).power(100), rounded("7.88861 \\cdot 10^{-31}")},
        {FindXNumber::approximately(1e40), rounded("1 \\cdot 10^{40}")},
        {FindXNumber(), "0"},
        // Worked out, more digits than a double's 15: rounded.
        {*FindXNumber::read("100000000000000000000") - FindXNumber(470),
         rounded("1 \\cdot 10^{20}")},
        {*FindXNumber::read("100000000000000000000") * FindXNumber(3), "3 \\cdot 10^{20}"},
    };
    for (const auto& [value, latex] : rows) {
        EXPECT_EQ(value.latex(), latex);
    }
}

} // namespace
} // namespace quarvel
