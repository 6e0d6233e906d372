/*
 * Pins down a decimal number type that keeps up to 38 significant digits and a power of ten from
 * -128 to 127. Results with more digits are rounded with ties away from zero, too large ones are
 * absent, and too small ones become zero. Most tests parse texts, do one operation and compare the
 * printed text, so parsing and printing must hold for the rest to mean anything. Factorials serve
 * as long products whose digits are known.
 */
#include "platform/foundation/Decimal.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using quarvel::platform::Decimal;

namespace {

// A text that does not parse is recorded as a failure and becomes zero, so the calling test goes
// on instead of reading an empty optional.
Decimal parsed(std::string_view text) {
    const auto value = Decimal::fromText(text);
    EXPECT_TRUE(value.has_value()) << "text " << text;
    return value.value_or(Decimal());
}

// n! multiplied up step by step, each product rounded as the type rounds it.
std::optional<Decimal> factorial(int n) {
    std::optional<Decimal> result = Decimal(1);
    // Stops at the first absent product, so an overflow on the way gives an absent factorial. For
    // 0 and 1 the loop does not run and the result stays 1.
    for (int k = 2; k <= n && result; ++k) {
        result = result->multipliedBy(Decimal(k));
    }
    return result;
}

TEST(Decimal, factorialsUpTo33AreExact) {
    // 33! has 37 digits and fits both this integer and the 38 digits of the type; 34! has 39
    // digits, so exactness is not promised from there on.
    __extension__ unsigned __int128 exact = 1;
    for (int n = 0; n <= 33; ++n) {
        // Multiplying by n = 0 would turn the running product into zero for good.
        if (n > 1) {
            exact *= static_cast<unsigned>(n);
        }
        std::string digits;
        for (auto rest = exact; rest != 0; rest /= 10) {
            // The remainders come lowest digit first, so each one goes to the front.
            digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
        }
        const auto value = factorial(n);
        ASSERT_TRUE(value.has_value()) << n << "!";
        EXPECT_EQ(value->text(), digits) << n << "!";
    }
}

TEST(Decimal, longerProductsAreRoundedTo38DigitsTiesAwayFromZero) {
    struct Case {
        int n;
        std::string expected;
        // The power of ten left after cutting to 38 digits: 34! has 39 digits, giving 1, and 100!
        // has 158, giving 120. 20! keeps 0 although it ends in zeros, so trailing zeros are not
        // moved into the exponent.
        int exponent;
    };
    // Expected values: the same products in a 38-digit decimal context rounding half up.
    const std::vector<Case> cases = {
        {13, "6227020800", 0},
        {20, "2432902008176640000", 0},
        {34, "295232799039604140847618609643520000000", 1},
        {35, "10333147966386144929666651337523200000000", 3},
        {40, "815915283247897734345611269596115894280000000000", 10},
        {50, "30414093201713378043612608166064768843000000000000000000000000000", 27},
        {100,
         "93326215443944152681699238856266700488000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000",
         120},
    };
    for (const auto& c : cases) {
        const auto value = factorial(c.n);
        ASSERT_TRUE(value.has_value()) << c.n << "!";
        EXPECT_EQ(value->text(), c.expected) << c.n << "!";
        EXPECT_EQ(value->exponent(), c.exponent) << c.n << "!";
    }
}

TEST(Decimal, productsRoundAndKeepTheirSign) {
    struct Case {
        std::string a, b, expected;
    };
    // In the first case (10^38 - 1)^2 is 10^76 - 2 x 10^38 + 1; its first 38 digits are 37 nines
    // and an 8, and the final 1 is rounded away.
    const std::vector<Case> cases = {
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999",
         "9999999999999999999999999999999999999800000000000000000000000000000000000000"},
        {"12345678901234567890123456789012345678", "0.5", "6172839450617283945061728394506172839"},
        // 39-digit products: a last digit of 5 goes away from zero, a 2 is dropped.
        {"11111111111111111111111111111111111111", "-15",
         "-166666666666666666666666666666666666670"},
        {"11111111111111111111111111111111111111", "12", "133333333333333333333333333333333333330"},
        {"0.5", "-0.3", "-0.15"},
        {"-2", "-3", "6"},
        {"0", "-7", "0"},
    };
    for (const auto& c : cases) {
        const auto product = parsed(c.a).multipliedBy(parsed(c.b));
        ASSERT_TRUE(product.has_value()) << c.a << " * " << c.b;
        EXPECT_EQ(product->text(), c.expected) << c.a << " * " << c.b;
    }
}

TEST(Decimal, overflowBeyondExponent127IsAnAbsentValue) {
    const Decimal big = parsed("1e127");
    // 10^128 still fits as 10 x 10^127, because the digits have room to take the extra zero.
    EXPECT_EQ(big.multipliedBy(Decimal(10))->text(), "1" + std::string(128, '0'));
    const Decimal largest = parsed("99999999999999999999999999999999999999e127");
    // Here all 38 digits are in use, so the factor of ten would need exponent 128.
    EXPECT_EQ(largest.multipliedBy(Decimal(10)), std::nullopt);
    EXPECT_EQ(largest.multipliedBy(largest), std::nullopt);
    EXPECT_EQ(Decimal::fromText("1e166"), std::nullopt);
    EXPECT_TRUE(Decimal::fromText("1e164").has_value()); // 10^37 x 10^127
    EXPECT_EQ(factorial(120), std::nullopt);
}

TEST(Decimal, tinyResultsLoseDigitsAndEndAsZero) {
    EXPECT_EQ(parsed("1e-128").text(), "0." + std::string(127, '0') + "1");
    // The smallest step is 10^-128. 1e-129 is a tenth of it and rounds to zero, while 15e-129 is
    // one and a half steps and rounds to two.
    EXPECT_TRUE(parsed("1e-129").isZero());
    EXPECT_EQ(parsed("15e-129").text(), "0." + std::string(127, '0') + "2");
    const Decimal small = parsed("1e-100");
    EXPECT_TRUE(small.multipliedBy(small)->isZero());
    // The exponent itself does not fit a 64-bit integer, and must still end as zero rather than
    // wrap round or be rejected.
    EXPECT_TRUE(parsed("1e-999999999999999999999").isZero());
}

TEST(Decimal, textRoundTripsAndKeepsTheWrittenExponent) {
    struct Case {
        std::string input, text;
        int exponent;
    };
    // The exponent follows the text as written: -12.50 is 1250 x 10^-2 although it prints as
    // -12.5, and 1.5E+20 is 15 x 10^19. The 40-digit input loses its last two digits, 91, which
    // round the 38th digit up from 8 to 9.
    const std::vector<Case> cases = {
        {"3", "3", 0},
        {"100", "100", 0},
        {"2.5", "2.5", -1},
        {"0.125", "0.125", -3},
        {"0.333333333333", "0.333333333333", -12},
        {"-12.50", "-12.5", -2},
        {"+7", "7", 0},
        {"1e-05", "0.00001", -5},
        {"1.5E+20", "150000000000000000000", 19},
        {".5", "0.5", -1},
        {"5.", "5", 0},
        {"-0", "0", 0},
        {"000123.4500", "123.45", -4},
        {"1234567890123456789012345678901234567891", "1234567890123456789012345678901234567900", 2},
        {"0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         "0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         -86},
    };
    for (const auto& c : cases) {
        const Decimal value = parsed(c.input);
        EXPECT_EQ(value.text(), c.text) << "input " << c.input;
        EXPECT_EQ(value.exponent(), c.exponent) << "input " << c.input;
        // Compares values, not exponents: -12.5 reads back with exponent -1 and still equals the
        // original with -2.
        EXPECT_EQ(parsed(value.text()), value) << "input " << c.input;
    }
}

TEST(Decimal, rejectsTextsThatAreNoDecimalNumber) {
    // The whole text has to be a number: spaces are not trimmed, and a valid start as in 1.5x is
    // not enough.
    for (const std::string text : {"", " 1", "1 ", "-", ".", "1e", "1e+", "e5", "1,5", "--1",
                                   "1.2.3", "0x10", "inf", "nan", "1.5x"}) {
        EXPECT_EQ(Decimal::fromText(text), std::nullopt) << "text '" << text << "'";
    }
}

TEST(Decimal, integersAndDoubles) {
    // The magnitude of this value is one more than the largest int64, so negating it in that type
    // would overflow.
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).text(), "-9223372036854775808");
    EXPECT_EQ(Decimal(0).text(), "0");
    EXPECT_EQ(Decimal(-42).toDouble(), -42.0);
    EXPECT_EQ(parsed("0.1").toDouble(), 0.1);
    // 20! is above 2^53, but it is a multiple of 2^18, so a double holds it exactly.
    EXPECT_EQ(factorial(20)->toDouble(), 2432902008176640000.0);
    EXPECT_EQ(factorial(100)->toDouble(), 9.332621544394415e157);
}

TEST(Decimal, comparesByValue) {
    EXPECT_EQ(parsed("2.50"), parsed("2.5"));
    EXPECT_EQ(parsed("100"), parsed("1e2"));
    EXPECT_EQ(parsed("-0"), Decimal());
    EXPECT_LT(parsed("-3"), parsed("-2.5"));
    EXPECT_LT(parsed("-1"), Decimal());
    EXPECT_LT(parsed("0.999"), Decimal(1));
    // The right side is one less than 10^20. Comparing the stored digits without lining up the
    // exponents would give the wrong order.
    EXPECT_GT(parsed("1e20"), parsed("99999999999999999999"));
    EXPECT_GT(parsed("12"), parsed("9.99"));
}

} // namespace

namespace {

TEST(Decimal, quotientsAreRoundedTo38DigitsTiesAwayFromZero) {
    struct Case {
        const char* dividend;
        const char* divisor;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"120", "12", "10"},
        {"1", "4", "0.25"},
        {"-7", "2", "-3.5"},
        {"7", "-2", "-3.5"},
        {"1", "3", "0.33333333333333333333333333333333333333"},
        {"2", "3", "0.66666666666666666666666666666666666667"},
        {"0", "5", "0"},
        {"1e100", "1e-20", "1e120"},
    };
    for (const auto& c : cases) {
        const auto quotient = parsed(c.dividend).dividedBy(parsed(c.divisor));
        ASSERT_TRUE(quotient.has_value()) << c.dividend << " / " << c.divisor;
        EXPECT_EQ(*quotient, parsed(c.expected)) << c.dividend << " / " << c.divisor;
    }
    // 100!/97! is whole, and 100!/(50!·50!) is C(100, 50) to 38 digits.
    const auto f100 = factorial(100);
    // Both factorials are already rounded to 38 digits, so the quotient may be slightly off a
    // whole number; rounding it gives 100 x 99 x 98 = 970200.
    const auto quotient = f100->dividedBy(*factorial(97));
    ASSERT_TRUE(quotient.has_value());
    EXPECT_EQ(quotient->roundedToWhole().text(), "970200");
    const auto coefficient = f100->dividedBy(*factorial(50)->multipliedBy(*factorial(50)));
    ASSERT_TRUE(coefficient.has_value());
    EXPECT_EQ(coefficient->roundedToWhole().text(), "100891344545564193334812497256");
}

TEST(Decimal, divisionByZeroAndOverflowAreAbsent) {
    EXPECT_EQ(parsed("5").dividedBy(Decimal()), std::nullopt);
    EXPECT_EQ(parsed("1e127").dividedBy(parsed("1e-100")), std::nullopt);
}

TEST(Decimal, roundsToTheNearestWholeNumberHalvesAwayFromZero) {
    // 0.45 must give 0: rounding one digit at a time would go through 0.5 to 1. A negative value
    // that rounds to zero prints without a sign.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"2.5", "3"},   {"-2.5", "-3"},    {"2.49", "2"},     {"0.5", "1"},
        {"0.45", "0"},  {"0.05", "0"},     {"-0.4", "0"},     {"9.5", "10"},
        {"120", "120"}, {"1e5", "100000"}, {"99.999", "100"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(parsed(input).roundedToWhole().text(), expected) << input;
    }
}

} // namespace
