#include "core/NumberRule.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

namespace quarvel {
namespace {

struct Written {
    std::string latex;
    bool isExact;
};

TEST(NumberRule, ComputedValuesShowTheDigitsTheComputationHolds) {
    struct Case {
        double value;
        int places;
        Written expected;
    };
    const std::vector<Case> cases = {
        {1.0 / 3, 10, {"0.3333333333", false}},
        {0.1 + 0.2, 10, {"0.3", true}}, // the noise of the last digits is no rounding
        // Further off a short decimal than that noise, a double has digits of its own.
        {std::sqrt(1.21000000000001), 10, {"1.1", false}},
        {1.1 + 4 * 2.220446049250313e-16, 10, {"1.1", true}},
        {1.1 + 6 * 2.220446049250313e-16, 10, {"1.1", false}},
        {-2.5, 10, {"-2.5", true}},
        {2.0 / 3, 3, {"0.667", false}},
        {-0.0, 10, {"0", true}},
        // Digits up to the last one a double holds go on beyond it.
        {1e12 / 21, 10, {"47619047619.0476", false}},
        {100000.0 / 3, 10, {"33333.3333333333", false}},
        // Held digits that end early only by rounding are no end of the value.
        {91600000.0 / 54, 10, {"1696296.2962963", false}},
        {1.1 * 1.1, 10, {"1.21", true}},
        // Rounded once from its own digits: first rounded to 15 digits it would end in 5.
        {217702150.366304654, 5, {"217702150.3663", false}},
        // Never 0: too small for the places, a value gets its power of ten.
        {1e-11, 10, {"1 \\cdot 10^{-11}", true}},
        {1.0 / 30000000000, 10, {"3.33333 \\cdot 10^{-11}", false}},
        {0.0004, 3, {"4 \\cdot 10^{-4}", true}},
        {-0.0000003333333333, 6, {"-3.33333 \\cdot 10^{-7}", false}},
        // Large values: whole ones a double holds in full, the others with ten digits.
        {9007199254740992.0, 10, {"9007199254740992", true}},
        {1e20, 10, {"1 \\cdot 10^{20}", true}},
        {4503599627370496.0 / 3, 10, {"1.501199876 \\cdot 10^{15}", false}},
        {4e38 / 3, 10, {"1.333333333 \\cdot 10^{38}", false}},
        {std::numeric_limits<double>::quiet_NaN(), 10, {"NaN", false}},
    };
    for (const auto& c : cases) {
        const auto shown = writtenNumber(c.value, NumberStyle::steps(c.places));
        EXPECT_EQ(shown.latex, c.expected.latex) << c.value << " to " << c.places;
        EXPECT_EQ(shown.isExact, c.expected.isExact) << c.value << " to " << c.places;
    }
}

TEST(NumberRule, RatiosOfWholeNumbersShowTheirTrueDigits) {
    struct Case {
        double numerator;
        double denominator;
        std::optional<Written> expected;
    };
    const std::vector<Case> cases = {
        {1, 8, Written{"0.125", true}},
        {1, 3, Written{"0.3333333333", false}},
        {-7, 2, Written{"-3.5", true}},
        {6, -4, Written{"-1.5", true}},
        {0, 5, Written{"0", true}},
        {2, 3, Written{"0.6666666667", false}}, // rounded half away from zero
        {1000000000000, 21, Written{"47619047619.0476", false}},
        {4503599627370496, 3, Written{"1.501199876 \\cdot 10^{15}", false}},
        {9007199254740992, 2, Written{"4503599627370496", true}},
        {1, 30000000000, Written{"3.33333 \\cdot 10^{-11}", false}},
        {1, 1024, Written{"0.0009765625", true}},
        {1, 2048, Written{"0.0004882813", false}},
        {1, 1e15, Written{"1 \\cdot 10^{-15}", true}},
        // Not a ratio of whole numbers a double holds exactly.
        {0.5, 3, std::nullopt},
        {9007199254740994, 3, std::nullopt},
        {1, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto shown = ratioNumber(c.numerator, c.denominator);
        ASSERT_EQ(shown.has_value(), c.expected.has_value()) << c.numerator << "/" << c.denominator;
        if (shown) {
            EXPECT_EQ(shown->latex, c.expected->latex) << c.numerator << "/" << c.denominator;
            EXPECT_EQ(shown->isExact, c.expected->isExact) << c.numerator << "/" << c.denominator;
        }
    }
}

TEST(NumberRule, RatioBeyondADoubleHasItsTrueDigits) {
    struct Case {
        WideWhole numerator;
        WideWhole denominator;
        std::optional<Written> expected;
    };
    const WideWhole tenTo13 = 10000000000000;
    const std::vector<Case> cases = {
        {WideWhole(123456789012345) * 100000000, tenTo13, Written{"1234567890.12345", true}},
        {(WideWhole(1) << 60) + 1, 100000000, Written{"11529215046.0685", false}},
        {-(WideWhole(1) << 60), WideWhole(1) << 40, Written{"-1048576", true}},
        {1, WideWhole(1) << 124, std::nullopt},
        {1, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto shown = wideRatioNumber(c.numerator, c.denominator);
        ASSERT_EQ(shown.has_value(), c.expected.has_value());
        if (shown) {
            EXPECT_EQ(shown->latex, c.expected->latex);
            EXPECT_EQ(shown->isExact, c.expected->isExact) << shown->latex;
        }
    }
}

// Parts of a Digit beyond 2^53: the decimal of the fraction they hold, not of the double their
// quotient rounds to (22.980000000000003 reads as 22.98 in fifteen digits).
TEST(NumberRule, WholePartsOfAnySizeShowTheirFractionsDigits) {
    struct Case {
        long double numerator;
        long double denominator;
        std::optional<Written> expected;
    };
    const long double twoTo55 = std::ldexp(1.0L, 55);
    const std::vector<Case> cases = {
        {827941755495791985.0L, twoTo55, Written{"22.98", false}},
        {827941755495791985.0L * 1024, twoTo55 * 1024, Written{"22.98", false}},
        {std::ldexp(3.0L, 200), std::ldexp(1.0L, 199), Written{"6", true}},
        {1, 3, Written{"0.3333333333", false}},
        {std::ldexp(3.0L, 200), 7, std::nullopt}, // no common powers of two to take away
        {0.5L, 3, std::nullopt},
        {1, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto shown = wholePartsNumber(c.numerator, c.denominator);
        ASSERT_EQ(shown.has_value(), c.expected.has_value()) << c.numerator << "/" << c.denominator;
        if (shown) {
            EXPECT_EQ(shown->latex, c.expected->latex) << c.numerator << "/" << c.denominator;
            EXPECT_EQ(shown->isExact, c.expected->isExact) << shown->latex;
        }
    }
}

TEST(NumberRule, EqualsBesideARoundedNumberIsApproximately) {
    const std::string mark(1, roundedMark);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x = " + mark + "0.33", "x \\approx 0.33"},
        {"y = 2 \\cdot x + 1", "y = 2 \\cdot x + 1"},
        {"\\frac{1}{3} = " + mark + "0.33", "\\frac{1}{3} \\approx 0.33"},
        {mark + "0.33 \\cdot 3 = 1", "0.33 \\cdot 3 \\approx 1"},
        // Each relation by its own sides.
        {"a = \\frac{1}{3} = " + mark + "0.33 = b", "a = \\frac{1}{3} \\approx 0.33 \\approx b"},
        {"p = 0.1 \\quad q = " + mark + "0.33", "p = 0.1 \\quad q \\approx 0.33"},
        {"P(X = 2) = " + mark + "0.3", "P(X = 2) \\approx 0.3"},
        {"x_1 &= " + mark + "0.5 \\\\ x_2 &= 1", "x_1 &\\approx 0.5 \\\\ x_2 &= 1"},
        {"x_1 = " + mark + "0.5, x_2 = 1", "x_1 \\approx 0.5, x_2 = 1"},
        {"P = " + mark + "0.25 \\; \\hat{=} \\; 25 \\%", "P \\approx 0.25 \\; \\hat{=} \\; 25 \\%"},
        {"P \\le " + mark + "0.05 \\quad n = 3", "P \\le 0.05 \\quad n = 3"},
        {"x =" + mark + "0.5", "x \\approx 0.5"},
        {"\\left(" + mark + "0.5\\right) = 1", "\\left(0.5\\right) \\approx 1"},
        {"x \\approx " + mark + "0.33", "x \\approx 0.33"},
        // An index or an event relates no sides of its own.
        {"\\sum_{i = 0}^{2} " + mark + "0.5 = " + mark + "1.5",
         "\\sum_{i = 0}^{2} 0.5 \\approx 1.5"},
        {"E(X) = 1 \\cdot P(X = x_1) + " + mark + "0.33 = 1",
         "E(X) \\approx 1 \\cdot P(X = x_1) + 0.33 \\approx 1"},
        {"P(X = " + mark + "0.5) = 1", "P(X = 0.5) \\approx 1"},
        {"a_{x = 1} = " + mark + "0.5", "a_{x = 1} \\approx 0.5"},
        // An unclosed bracket nests nothing, nor does a stray or an escaped one.
        {"(x = " + mark + "0.5", "(x \\approx 0.5"},
        {"a^{(b = c} = " + mark + "1", "a^{(b = c} \\approx 1"},
        {"f(x) = " + mark + "0.5) = 1", "f(x) \\approx 0.5) \\approx 1"},
        {"\\{x = " + mark + "0.5\\} = 1", "\\{x \\approx 0.5\\} \\approx 1"},
        // A break ends a side; its characters start no token of their own.
        {"x_1 = " + mark + "0.5 \\newline y = 2", "x_1 \\approx 0.5 \\newline y = 2"},
        {"a = b \\\\= " + mark + "2", "a = b \\\\\\approx 2"},
        // A long side is judged by what stands between its "=" and its marks.
        {"= \\frac{" + mark + "9.3 \\cdot 10^{157}}{1 \\cdot 1 \\cdot 1}",
         "\\approx \\frac{9.3 \\cdot 10^{157}}{1 \\cdot 1 \\cdot 1}"},
        {"a = b_{i = 1} " + mark + "0.5", "a \\approx b_{i = 1} 0.5"},
        {"a = 1 \\le " + mark + "2 = b", "a = 1 \\le 2 \\approx b"},
    };
    for (const auto& [marked, settled] : cases) {
        EXPECT_EQ(settledLatex(marked), settled) << marked;
    }
}

TEST(NumberRule, MarkedLatexAndRelationsSayWhetherANumberIsRounded) {
    const auto third = writtenNumber(1.0L / 3);
    EXPECT_EQ(markedLatex(third), std::string(1, roundedMark) + "0.3333333333");
    EXPECT_EQ(relationAndNumber(third), "\\approx 0.3333333333");
    const auto half = writtenNumber(0.5L);
    EXPECT_EQ(markedLatex(half), "0.5");
    EXPECT_EQ(relationAndNumber(half), "= 0.5");
    EXPECT_TRUE(holdsRoundedNumber(markedLatex(third)));
    EXPECT_FALSE(holdsRoundedNumber(markedLatex(half)));
}

} // namespace
} // namespace quarvel
