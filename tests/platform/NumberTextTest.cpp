/*
 * Checks the conversions between numbers and text in both directions: C-style, shortest, rounded
 * and localized output, and strict reading that refuses leftovers. Most tests run a table of
 * inputs with exact expected texts, and some compare with snprintf or with a second path through
 * the same functions. Number and process locales are state beyond a single call, so the tests that
 * change them also put them back.
 */
#include "platform/foundation/NumberText.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace quarvel::platform;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN is unequal even to itself, so the tests compare its text or use isnan, never EXPECT_EQ on
// the value.
const double kNaN = std::nan("");

struct DoubleCase {
    double value;
    std::string expected;
};

struct DigitsCase {
    double value;
    int maxFractionDigits;
    std::string expected;
};

// %g keeps six significant digits and drops trailing zeros. It turns to an exponent below 1e-4 and
// once the exponent reaches six: 123456 stays as it is, 1234567 becomes "1.23457e+06". The
// subnormal 1e-320 has so few bits left that six digits already show the error, "9.99989e-321".
TEST(NumberText, formatGMatchesCPercentG) {
    const std::vector<DoubleCase> cases = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1e-5, "1e-05"},
        {0.0001, "0.0001"},
        {123456789, "1.23457e+08"},
        {123456, "123456"},
        {1234567, "1.23457e+06"},
        {0.1234567, "0.123457"},
        {1e300, "1e+300"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333"},
        {kNaN, "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {100, "100"},
        {1e-320, "9.99989e-321"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatG(c.value), c.expected) << "value " << c.value;
    }
}

TEST(NumberText, formatGAgreesWithSnprintfOnRandomDoubles) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    // The range reaches down into subnormals and zero, while the upper end, about 10 * 1e300,
    // stays below the largest double.
    std::uniform_int_distribution<int> exponent(-320, 300);
    for (int i = 0; i < 2000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        std::array<char, 64> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "%g", value);
        EXPECT_EQ(formatG(value), std::string(buffer.data())) << "value " << value;
    }
}

TEST(NumberText, formatIntIsPlainDecimal) {
    EXPECT_EQ(formatInt(0), "0");
    EXPECT_EQ(formatInt(-42), "-42");
    // The smallest value has no positive counterpart in long long, so negating it before printing
    // would overflow.
    EXPECT_EQ(formatInt(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

// The digits are the fewest that read back as the same double, padded with zeros in place of an
// exponent. 0.1 + 0.2 needs 17 of them, and 1e23 prints as a one with 23 zeros although the double
// isn't exactly that number. Whole numbers get no ".0".
TEST(NumberText, shortestPlainNeverUsesAnExponent) {
    const std::vector<DoubleCase> cases = {
        {0.1, "0.1"},
        {1e-5, "0.00001"},
        {2.0, "2"},
        {-0.0, "-0"},
        {1e16, "10000000000000000"},
        {1e21, "1000000000000000000000"},
        {1e23, "100000000000000000000000"},
        {123.456, "123.456"},
        {-0.00012, "-0.00012"},
        {0.1 + 0.2, "0.30000000000000004"},
        {5e-324, "0." + std::string(323, '0') + "5"},
        {1e300, "1" + std::string(300, '0')},
        {kNaN, "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortestPlain(c.value), c.expected) << "value " << c.value;
    }
}

// Unlike shortestPlain, whole numbers keep ".0" here and the sign of a NaN is dropped. Both limits
// still belong to the plain form: 0.0001 and 2^53 = 9007199254740992 have no exponent, while
// 9.9999e-5 and the next double, 9007199254740994, do. Exponents have at least two digits, as in
// "1e-05".
TEST(NumberText, shortestDescriptionSwitchesToExponentBelow1em4AndAbove2pow53) {
    const std::vector<DoubleCase> cases = {
        {0.1, "0.1"},
        {2.0, "2.0"},
        {-3.0, "-3.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.414, "0.414"},
        {0.5, "0.5"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {9.9999e-5, "9.9999e-05"},
        {1e-5, "1e-05"},
        {-1e-5, "-1e-05"},
        {1.5e-7, "1.5e-07"},
        {5e-324, "5e-324"},
        {6.800116025832156e-18, "6.800116025832156e-18"},
        {9007199254740991.0, "9007199254740991.0"},
        {9007199254740992.0, "9007199254740992.0"},
        {9007199254740994.0, "9.007199254740994e+15"},
        {1e16, "1e+16"},
        {-1e16, "-1e+16"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {123456789.125, "123456789.125"},
        {kNaN, "nan"},
        {-kNaN, "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortestDescription(c.value), c.expected) << "value " << c.value;
    }
}

// A tie goes to the even digit: 0.125 gives "0.12" but 0.375 gives "0.38". The digit count is a
// maximum, so 3.0 with 12 digits is just "3". A negative value that rounds to zero loses its sign:
// -0.005 gives "0", -0.006 gives "-0.01". A negative digit count is accepted, and the special
// values are spelled "NaN" and "∞", unlike in the other functions.
TEST(NumberText, decimalTextRoundsTiesToEvenWithoutGrouping) {
    const std::vector<DigitsCase> cases = {
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {2.5, 0, "2"},
        // Rounded on the shortest decimal digits of the double, as the formatter does: 2.675 is
        // a tie there even though the double itself lies just below it.
        {2.675, 2, "2.68"},
        {1234567.5, 10, "1234567.5"},
        {-1234567.5, 0, "-1234568"},
        {1.0 / 3.0, 10, "0.3333333333"},
        {1.0 / 3.0, 12, "0.333333333333"},
        {3.0, 12, "3"},
        {1e-13, 12, "0"},
        {5e12, 10, "5000000000000"},
        {1e23, 2, "100000000000000000000000"},
        {1e-300, 10, "0"},
        {-0.001, 2, "0"},
        {-0.0, 2, "0"},
        {-0.005, 2, "0"},
        {-0.006, 2, "-0.01"},
        {-0.25, 5, "-0.25"},
        {0.1, -3, "0"},
        {kNaN, 2, "NaN"},
        {kInf, 2, "∞"},
        {-kInf, 2, "-∞"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimalText(c.value, c.maxFractionDigits), c.expected)
            << "value " << c.value << " with " << c.maxFractionDigits << " digits";
    }
}

class NumberLocale : public ::testing::Test {
protected:
    // The number locale outlives a single test. TearDown also runs after a failed assertion, so
    // the next test doesn't inherit the choice.
    void TearDown() override { setNumberLocale(""); }
};

TEST_F(NumberLocale, localizedTextsFollowTheChosenLocale) {
    setNumberLocale("de_DE");
    EXPECT_EQ(numberLocale(), "de_DE");
    // 1234567.125 is exact in binary, hence a true tie at two digits, and goes to the even 2.
    EXPECT_EQ(localizedDecimalText(1234567.125, 2), "1.234.567,12");
    EXPECT_EQ(localizedScientificText("6227020800", 10), "6,2270208E9");

    setNumberLocale("en_US");
    EXPECT_EQ(localizedDecimalText(1234567.125, 2), "1,234,567.12");
    EXPECT_EQ(localizedDecimalText(-0.001, 2), "0");
}

TEST_F(NumberLocale, scientificTextKeepsAllDigitsOfTheDecimalText) {
    setNumberLocale("en_US");
    // The second argument limits the fraction digits. The 39-digit number gets the exponent 38,
    // and its digits 2.95232799039604... are rounded at the tenth place to 2.9523279904.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"6227020800", "6.2270208E9"},
        {"295232799039604140847618609643520000000", "2.9523279904E38"},
        {"-120", "-1.2E2"},
        {"0.00012", "1.2E-4"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(localizedScientificText(input, 10), expected) << "input " << input;
    }
    // The input must be plain decimal text: an optional minus, then digits, and after a point at
    // least one more digit. Exponents, hex and grouping are refused.
    for (const std::string bad : {"", "-", "1e5", "1.", ".5", "12a", "1,5", "--1", "0x10"}) {
        EXPECT_EQ(localizedScientificText(bad, 10), std::nullopt) << "input " << bad;
    }
}

TEST(NumberText, strictStrtodAcceptsWhatStrtodConsumesEntirely) {
    // Leading white space and hex floats count as numbers: "0x1p3" is 1 * 2^3 = 8 and "0X1.8P1" is
    // 1.5 * 2 = 3. Values out of range are not refused either: "1e400" becomes infinity and
    // "1e-400" zero.
    const std::vector<std::pair<std::string, double>> accepted = {
        {" 1.5", 1.5},   {"1e5", 1e5},    {"0x1p3", 8.0},   {"-2.5E-3", -2.5e-3},
        {"+.5", 0.5},    {"5.", 5.0},     {"inf", kInf},    {"-Infinity", -kInf},
        {"1e400", kInf}, {"\t\n 7", 7.0}, {"0X1.8P1", 3.0}, {"1e-400", 0.0},
    };
    for (const auto& [text, expected] : accepted) {
        const auto value = strictStrtod(text);
        ASSERT_TRUE(value.has_value()) << "text '" << text << "'";
        EXPECT_EQ(*value, expected) << "text '" << text << "'";
    }
    for (const std::string text : {"nan", "NAN", "nan(abc)", "-nan(0x12_a)", " nan()"}) {
        const auto value = strictStrtod(text);
        ASSERT_TRUE(value.has_value()) << "text '" << text << "'";
        EXPECT_TRUE(std::isnan(*value)) << "text '" << text << "'";
    }
}

TEST(NumberText, strictStrtoldKeepsTheDigitsADoubleLoses) {
    // Where long double is wider than double, 0.1L differs from 0.1, so a detour through a double
    // would fail here.
    EXPECT_EQ(strictStrtold("0.1"), 0.1L);
    EXPECT_EQ(strictStrtold("3.14159265358979323846"), std::numbers::pi_v<long double>);
    EXPECT_EQ(strictStrtold("1.5x"), std::nullopt);
    EXPECT_EQ(strictStrtold(""), std::nullopt);
}

TEST(NumberText, shortestDigitsValueReadsTheShortestDigitsAsStrtoldDoes) {
    // Within 10^±27 of whole digits by one rounded operation, beyond it through the text.
    const std::vector<double> values = {
        0.1,    -0.1,     1.0 / 3,    0.1 + 0.2,  123456.789, 1e22,  1e23,
        9.5e26, 1.5e27,   1e-27,      1e-28,      1e300,      -0.0,  0.0,
        5e-324, 2.5e-308, 0x1p53 + 2, 1e15 + 0.3, 123e-30,    7e-18, 0.30000000000000004};
    for (const double value : values) {
        const auto read = shortestDigitsValue(value);
        ASSERT_TRUE(read.has_value()) << value;
        // The longer way through the text serves as the reference, so the quick way must give the
        // identical long double.
        const auto expected = strictStrtold(shortestPlain(value));
        ASSERT_TRUE(expected.has_value()) << value;
        EXPECT_EQ(*read, *expected) << value;
        // -0.0 equals 0.0, so a lost sign would get past the comparison above.
        EXPECT_EQ(std::signbit(*read), std::signbit(*expected)) << value;
    }
    for (const double value :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(shortestDigitsValue(value), std::nullopt);
    }
}

TEST(NumberText, strictStrtodRejectsLeftoversAndEmptyTexts) {
    // In "1e", "0x" and "nan(" a valid number comes first, and the characters left over cause the
    // refusal. The last text is three characters long with a NUL in the middle: read as a C string
    // it would end after "1" and pass. Its literal is split because "\05" would be a single octal
    // escape.
    const std::vector<std::string> rejected = {"1.5x",
                                               "",
                                               " ",
                                               "1,5",
                                               "--1",
                                               "1.5 ",
                                               "1e",
                                               "0x",
                                               "nan(",
                                               "e5",
                                               "infinit",
                                               ".",
                                               std::string("1\0"
                                                           "5",
                                                           3)};
    for (const auto& text : rejected) {
        EXPECT_EQ(strictStrtod(text), std::nullopt) << "text '" << text << "'";
    }
}

TEST(NumberText, strictStrtodReadsOnlyInsideTheView) {
    const std::string longer = "12345";
    // The view has no terminator after "12". Reading on to the end of the string would give 12345.
    EXPECT_EQ(strictStrtod(std::string_view(longer).substr(0, 2)), 12.0);
}

TEST(NumberText, strictStrtodIgnoresTheProcessLocale) {
    // A locale with a decimal comma must not change what is read or written.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the locale de_DE.UTF-8 is missing: scripts/install-deps generates it";
    // With a decimal comma in force, C's own strtod would stop at the point in "1.5" and take
    // "1,5" as a whole.
    EXPECT_EQ(strictStrtod("1.5"), 1.5);
    EXPECT_EQ(strictStrtod("1,5"), std::nullopt);
    EXPECT_EQ(formatG(1.5), "1.5");
    // The locale belongs to the whole process, so it goes back to "C" for whatever runs next.
    std::setlocale(LC_ALL, "C");
}

} // namespace
