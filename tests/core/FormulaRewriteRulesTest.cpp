/*
 * Exercises rules that work out one part of a LaTeX formula held as text. A rule gets the string
 * by reference, puts the value of a part it can evaluate in its place and returns true, or returns
 * false and leaves the string alone. Tables of RuleCase rows go through check, which runs the rule
 * on a copy and lets matches compare the outcome. Values come back with a plus sign in front, so
 * 2*3*4 turns into +6*4. Further tests cover the steps beneath the rules (numberValue reads a
 * number, numberText writes one, writeBack places it) and the order in which the rules are listed.
 */
#include "core/FormulaRewriteRules.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using quarvel::FormulaRewriteRules;
using quarvel::WideReal;

namespace {

using Rule = bool (*)(std::string&);

// One row of a rule table. The name in rule is printed on failure and plays no part in choosing
// the function in rewrite, so the two have to be kept in step by hand.
struct RuleCase {
    const char* rule;
    Rule rewrite;
    std::string text;
    // Absent: the rule leaves the text alone. "{≈v}" stands for a number within a long double's
    // precision of v, whose last digits the platform's functions decide.
    std::optional<std::string> expected;
};

// Without a mark the two texts must be equal. With one, expected falls into a prefix, a wanted
// number and a suffix: "\sin(+{≈0.5})" gives "\sin(+", 0.5 and ")", and whatever text has between
// prefix and suffix is read as the number. Only the first mark is looked for, so a row can hold
// one at most.
bool matches(const std::string& text, const std::string& expected) {
    const std::string open = "{≈";
    const std::size_t at = expected.find(open);
    if (at == std::string::npos) {
        return text == expected;
    }
    const std::size_t close = expected.find('}', at);
    const std::string suffix = expected.substr(close + 1);
    // The size test keeps prefix and suffix from overlapping, and it has to come before the
    // subtraction below, which is unsigned and would wrap round.
    if (text.compare(0, at, expected, 0, at) != 0 || text.size() < at + suffix.size() ||
        !text.ends_with(suffix)) {
        return false;
    }
    const auto number = FormulaRewriteRules::numberValue(
        std::string_view(text).substr(at, text.size() - at - suffix.size()));
    const long double wanted = std::stold(expected.substr(at + open.size(), close - at - 2));
    // A middle part that is no number, such as NaN, fails before it is dereferenced. The tolerance
    // is relative: 3e-16 for 30, but about 3.3e-32 for an angle of 3.34e-15, where an absolute
    // bound could accept wrong digits.
    return number &&
           std::fabs(static_cast<long double>(*number) - wanted) <= 1e-17L * std::fabs(wanted);
}

// Rows run in the order given, which the test of kept powers relies on. EXPECT instead of ASSERT
// lets the remaining rows run after a failure.
void check(const std::vector<RuleCase>& cases) {
    for (const auto& c : cases) {
        // Rules rewrite in place, so they get a copy; c.text stays as typed for the messages and
        // the comparison below.
        std::string text = c.text;
        const bool rewritten = c.rewrite(text);
        EXPECT_EQ(rewritten, c.expected.has_value()) << c.rule << " on '" << c.text << "'";
        // For a row without an expected text this compares with the input, so a rule that returns
        // false after changing the string fails here.
        EXPECT_TRUE(matches(text, c.expected.value_or(c.text)))
            << c.rule << " on '" << c.text << "': expected " << c.expected.value_or(c.text)
            << ", got " << text;
    }
}

// Short names for the tables. They convert to Rule, so a rule whose signature no longer fits
// bool(std::string&) stops the rows from compiling.
constexpr auto sine = FormulaRewriteRules::rewriteSin;
constexpr auto arcsine = FormulaRewriteRules::rewriteArcsin;
constexpr auto cosine = FormulaRewriteRules::rewriteCos;
constexpr auto arccosine = FormulaRewriteRules::rewriteArccos;
constexpr auto tangent = FormulaRewriteRules::rewriteTan;
constexpr auto arctangent = FormulaRewriteRules::rewriteArctan;
constexpr auto arccotangle = FormulaRewriteRules::rewriteArccotangle;
constexpr auto brackets = FormulaRewriteRules::rewriteParentheses;
constexpr auto power = FormulaRewriteRules::rewritePower;
constexpr auto product = FormulaRewriteRules::rewriteProduct;
constexpr auto sum = FormulaRewriteRules::rewriteSum;
constexpr auto difference = FormulaRewriteRules::rewriteDifference;
constexpr auto root = FormulaRewriteRules::rewriteSquareRoot;
constexpr auto fraction = FormulaRewriteRules::rewriteFraction;

// An argument has to be a single number already: \sin(30+15) stays until its sum is worked out.
// The sine rule also passes over \arcsin(1), because the name counts with its backslash.
TEST(FormulaRewriteRules, trigonometricCallsInDegrees) {
    // Multiples of 90° are expected as exact text: \cos(90) is 0, where the cosine of a rounded
    // π/2 leaves a remainder near 6e-17. The tangent has no value at 90° or 270° and gives NaN, as
    // does \arcsin(2), outside -1 to 1.
    check({
        {"sin", sine, "\\sin(30)", "+{≈0.5}"},
        {"sin", sine, "\\sin{30}", "+{≈0.5}"},
        {"sin", sine, "\\sin(180)", "+0"},
        {"sin", sine, "\\sin(-90)", "+(-1)"},
        {"sin", sine, "\\sin(450)", "+1"},
        {"sin", sine, "2*\\sin(x)+\\sin(90)", "2*\\sin(x)++1"},
        {"sin", sine, "\\sin(30+15)", std::nullopt},
        {"sin", sine, "\\arcsin(1)", std::nullopt},
        // Round-bracket calls go first; a brace call is still reached when none of them can.
        {"sin", sine, "\\sin{90}+\\sin(30)", "\\sin{90}++{≈0.5}"},
        {"sin", sine, "\\sin(\\sin{30})", "\\sin(+{≈0.5})"},
        {"arcsin", arcsine, "\\arcsin(0.5)", "+{≈30}"},
        {"arcsin", arcsine, "\\arcsin(2)", "+NaN"},
        {"cos", cosine, "\\cos(90)", "+0"},
        {"cos", cosine, "\\cos(-180)", "+(-1)"},
        {"cos", cosine, "\\cos(60)", "+{≈0.5}"},
        {"arccos", arccosine, "\\arccos(0.5)", "+{≈60}"},
        {"tan", tangent, "\\tan(45)", "+{≈1}"},
        {"tan", tangent, "\\tan(90)", "+NaN"},
        {"tan", tangent, "\\tan(-90)", "+NaN"},
        {"tan", tangent, "\\tan(270)", "+NaN"},
        {"arctan", arctangent, "\\arctan(1)", "+{≈45}"},
        // No argument, or one that does not stand there as read.
        {"sin", sine, "\\sin()", std::nullopt},
        {"sin", sine, "\\sin()3)", std::nullopt},
        {"sin", sine, "\\sin(", std::nullopt},
    });
}

// 90° - arctan(x / y) as the angle of (x, y): near 0° or 180° it keeps its own digits, where
// 90° less an arctan near ±90° would keep only those of the difference.
TEST(FormulaRewriteRules, arccotangleKeepsAnglesNearItsEnds) {
    // A minus on either operand gives the same angle: -1 over 1 and 1 over -1 both make 90° + 45°
    // = 135°. In the long row x / y is about 1.7157e16, and 57.2958° divided by that is about
    // 3.34e-15°. A zero y gives NaN.
    check({
        {"arccotangle", arccotangle, "\\arccotangle{1}{1}", "+{≈45}"},
        {"arccotangle", arccotangle, "\\arccotangle{-1}{1}", "+{≈135}"},
        {"arccotangle", arccotangle, "\\arccotangle{1}{-1}", "+{≈135}"},
        {"arccotangle", arccotangle, "\\arccotangle{0}{2}", "+{≈90}"},
        {"arccotangle", arccotangle, "\\arccotangle{9007199254740991.8875}{0.525}",
         "+{≈3.3395824155366925e-15}"},
        {"arccotangle", arccotangle, "\\arccotangle{1}{0}", "+NaN"},
        {"arccotangle", arccotangle, "\\arccotangle{1-2}{1}", std::nullopt},
    });
    // 180° - 1.27 \cdot 10^{-19}°: inside its bound even where no long double is.
    std::string text = "\\arccotangle{-4503599627370114.5}{0.00001}";
    ASSERT_TRUE(arccotangle(text));
    // Drops the plus sign that stands before a rule's value.
    const auto angle = FormulaRewriteRules::numberValue(text.substr(1));
    ASSERT_TRUE(angle);
    // The strict bound needs more than a long double of 64 significant bits, whose next value
    // below 180 is about 1.4e-17 away, far more than the 1.27e-19 at stake.
    EXPECT_LT(*angle, 180);
    EXPECT_GT(*angle, 179.999999999);
}

// A negative number comes out bare, as in +-3, unlike the +(-3) form of the other rules. Before a
// power that would change the value: the power test reads -2^{2} as minus 4, while (-2)^{2} is 4.
// In ((-2))^{2} the inner pair is followed by a bracket and not by the power, so it goes, and the
// outer pair still holds the base together.
TEST(FormulaRewriteRules, parentheses) {
    check({
        {"brackets", brackets, "(2.5)", "+2.5"},
        {"brackets", brackets, "(-3)", "+-3"},
        {"brackets", brackets, "(2+3)", std::nullopt},
        {"brackets", brackets, "2*(3+4)-(5)", "2*(3+4)-+5"},
        // A negative base keeps its brackets for the power; a positive one needs none.
        {"brackets", brackets, "(-2)^{2}", std::nullopt},
        {"brackets", brackets, "(2)^{2}", "+2^{2}"},
        {"brackets", brackets, "((-2))^{2}", "(+-2)^{2}"},
        {"brackets", brackets, "(-2)^{2}+(-3)", "(-2)^{2}++-3"},
        {"brackets", brackets, "2)+(3", std::nullopt},
        {"brackets", brackets, "()5)", std::nullopt},
        {"brackets", brackets, "()", std::nullopt},
    });
}

// The base is a bare number or a single number in brackets. A minus before a bare base stays
// outside, which turns -2^{2} into -+4. \frac{1}{2}^{2} has a brace before the power sign, so it
// is passed over and 3^{2} is worked out. NaN stands for a result that is not real, (-2)^{0.5},
// and for one beyond the range of double, 10^{400}.
TEST(FormulaRewriteRules, powers) {
    check({
        {"power", power, "2^{3}", "+8"},
        {"power", power, "2^{-1}", "+0.5"},
        {"power", power, "2^{0.5}", "+{≈1.4142135623730950488}"},
        {"power", power, "0^{0}", "+1"},
        {"power", power, "-2^{2}", "-+4"},
        {"power", power, "(-2)^{2}", "+4"},
        {"power", power, "(-2)^{3}", "+(-8)"},
        {"power", power, "x^{2}", std::nullopt},
        {"power", power, "2^{\\frac{1}{2}}", std::nullopt},
        {"power", power, "(3+4)^{2}", std::nullopt},
        {"power", power, "(5-3)^{2}", std::nullopt},
        {"power", power, "\\frac{1}{2}^{2}+3^{2}", "\\frac{1}{2}^{2}++9"},
        {"power", power, "(-2)^{0.5}", "+NaN"},
        {"power", power, "10^{400}", "+NaN"},
        {"power", power, "2^{}", std::nullopt},
        {"power", power, "2^{", std::nullopt},
    });
}

// A minus before the first operand belongs to it: in 2-3+4 the sum taken is -3+4 = 1, and putting
// +1 there leaves 2+1. The operators next to a pair decide whether it is free: in 2*3+4 and 4+3*x
// the 3 is a factor, so neither sum is touched.
TEST(FormulaRewriteRules, productsSumsAndDifferences) {
    // In x*3*2^{x} the 2 is the base of a power, so 3*2 must not be multiplied. Of a chain of
    // differences the leftmost goes first, 10-2-3 becoming +8-3; taking 2-3 first would give 11 in
    // the end, not 5.
    check({
        {"product", product, "\\frac{4}{3}*3.141592653589793*8",
         "\\frac{4}{3}*+25.132741228718344"},
        {"product", product, "2*3*4", "+6*4"},
        {"product", product, "5*-3", "+(-15)"},
        {"product", product, "2000000*1000000", "+2000000000000"},
        // Nothing is rounded away, however small.
        {"product", product, "0.000001*0.000001", "+{≈0.000000000001}"},
        {"product", product, "x*3*2^{x}", std::nullopt},
        {"sum", sum, "2-3+4", "2+1"},
        {"sum", sum, "2+-3", "+(-1)"},
        {"sum", sum, "2*3+4", std::nullopt},
        {"sum", sum, "x*3+4", std::nullopt},
        {"sum", sum, "4+3*x", std::nullopt},
        {"sum", sum, "\\frac{1}{2}*3+4", std::nullopt},
        // A base of a power is no summand: 3+2^{...} is not (3+2)^{...}.
        {"sum", sum, "3+2^{\\frac{1}{2}}", std::nullopt},
        {"difference", difference, "10-2-3", "+8-3"},
        {"difference", difference, "1-2", "+(-1)"},
        {"difference", difference, "-1-3", "+(-4)"},
        // Decimals are added digit by digit: no binary rounding in a difference of near values.
        {"difference", difference, "90-89.999", "+0.001"},
        {"difference", difference, "0.3-0.1", "+0.2"},
        {"sum", sum, "0.1+0.2", "+0.3"},
        {"sum", sum, "-0.5+0.25", "+(-0.25)"},
        {"sum", sum, "999.9+0.1", "+1000"},
        {"difference", difference, "x*2-3", std::nullopt},
        {"difference", difference, "-", std::nullopt},
    });
}

// A negative radicand gives NaN even for the cube root of -8, and so does index 0. An operand that
// is still an expression holds up only its own call: \frac{x}{2} is passed over and \frac{3}{4}
// becomes +0.75. Calls that break off early must return false.
TEST(FormulaRewriteRules, rootsAndFractions) {
    check({
        {"root", root, "\\sqrt{4}", "+2"},
        {"root", root, "\\sqrt{2}", "+{≈1.4142135623730950488}"},
        {"root", root, "\\sqrt[3]{27}", "+3"},
        {"root", root, "\\sqrt{-4}", "+NaN"},
        {"root", root, "\\sqrt[3]{-8}", "+NaN"},
        {"root", root, "\\sqrt[0]{0.5}", "+NaN"},
        {"root", root, "\\sqrt{\\frac{1}{4}}", std::nullopt},
        {"root", root, "\\sqrt{x}+\\sqrt{9}", "\\sqrt{x}++3"},
        {"root", root, "\\sqrt3]{8}", std::nullopt},
        {"root", root, "\\sqrt", std::nullopt},
        {"root", root, "\\sqrt[3]", std::nullopt},
        {"fraction", fraction, "\\frac{1}{3}", "+{≈0.33333333333333333333}"},
        {"fraction", fraction, "\\frac{-4}{2}", "+(-2)"},
        {"fraction", fraction, "\\frac{1}{0}", "+NaN"},
        {"fraction", fraction, "\\frac{0}{0}", "+NaN"},
        {"fraction", fraction, "\\frac{\\sqrt{4}}{2}", std::nullopt},
        {"fraction", fraction, "\\frac{x}{2}*\\frac{3}{4}", "\\frac{x}{2}*+0.75"},
        {"fraction", fraction, "\\frac{1}", std::nullopt},
        {"fraction", fraction, "\\frac{", std::nullopt},
    });
}

// Powers and roots worked out before are kept by their operands: each pair, even one that
// differs from the one before only in the sign or the order, gets its own value.
TEST(FormulaRewriteRules, keptPowersAnswerOnlyTheirOwnOperands) {
    // The row order matters. 2^{3} returns after 3^{2} and (-2)^{3}, and 64 with 2 comes first as
    // a root, 8, and then as a power, 4096, so a kept value that did not tell these apart would
    // show.
    check({
        {"power", power, "2^{3}", "+8"},
        {"power", power, "3^{2}", "+9"},
        {"power", power, "(-2)^{3}", "+(-8)"},
        {"power", power, "2^{3}", "+8"},
        {"root", root, "\\sqrt[3]{64}", "+{≈4}"},
        {"root", root, "\\sqrt[2]{64}", "+8"},
        {"root", root, "\\sqrt[3]{-64}", "+NaN"},
        {"power", power, "64^{2}", "+4096"},
    });
}

// The value goes where the examined occurrence stands, not to an earlier equal text.
TEST(FormulaRewriteRules, writesBackAtTheExaminedOccurrence) {
    // The text 2+3 also occurs earlier, in x*2+3 and inside 12+3, where its 2 is a factor or the
    // last digit of one. Searching for the operands by their text would hit that place.
    check({
        {"sum", sum, "x*2+3-(2+3)", "x*2+3-(+5)"},
        {"sum", sum, "x*12+3-(2+3)", "x*12+3-(+5)"},
    });
    // writeBack takes the text, a position, what should stand there and the new value. It refuses
    // a position where something else stands, and one beyond the end even with nothing to match.
    // Refused calls must leave the string as it is, since the last call still needs 2+3 at
    // position 1.
    std::string text = "a2+3";
    EXPECT_FALSE(FormulaRewriteRules::writeBack(text, 0, "2+3", "5"));
    EXPECT_FALSE(FormulaRewriteRules::writeBack(text, 3, "2+3", "5"));
    EXPECT_FALSE(FormulaRewriteRules::writeBack(text, 9, "", "5"));
    // The plus sign comes from writeBack: 5 is handed in and a+5 results.
    EXPECT_TRUE(FormulaRewriteRules::writeBack(text, 1, "2+3", "5"));
    EXPECT_EQ(text, "a+5");
}

TEST(FormulaRewriteRules, numberTest) {
    // The number has to fill the whole text, so a space on either side or a letter behind it makes
    // the answer absent. NaN is no number either, so one rule's NaN is no operand for the next.
    // The literal with the zero byte is split because \05 would be a single octal escape, and its
    // length is given because the byte would otherwise end the string.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"5", 5},
        {"-2.5", -2.5},
        {"+2", 2},
        {"5.", 5},
        {".5", 0.5},
        {"1e3", 1000},
        {"0x10", 16},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"\t5", std::nullopt},
        {std::string("\0"
                     "5",
                     2),
         std::nullopt},
        {"5x", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"inf", std::nullopt},
        {"NaN", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(FormulaRewriteRules::numberValue(text), expected) << "'" << text << "'";
    }
}

// Negative values carry their own brackets, and no exponent is written. A value that is not finite
// or lies beyond the largest double, about 1.8e308, becomes NaN; 2e308 does so even where a long
// double can hold it.
TEST(FormulaRewriteRules, numberTextOfAValue) {
    // Every digit, however small or large the value: nothing is rounded on the way. Values as
    // typed, the decimals their long doubles were read from.
    const std::vector<std::pair<long double, std::string>> cases = {
        {0.5L, "0.5"},
        {1234.567890123L, "1234.567890123"},
        {-2.25L, "(-2.25)"},
        {0.0000000000001L, "0.0000000000001"},
        {-1e-11L, "(-0.00000000001)"},
        {2e12L, "2000000000000"},
        {-2e12L, "(-2000000000000)"},
        {0.0L, "0"},
        {2e308L, "NaN"},
        {std::numeric_limits<long double>::infinity(), "NaN"},
        {-std::numeric_limits<long double>::infinity(), "NaN"},
        {std::numeric_limits<long double>::quiet_NaN(), "NaN"},
    };
    for (const auto& [value, expected] : cases) {
        // A decimal such as 1234.567890123 has no exact binary form, so the value goes through
        // shownDecimalOf first; where that yields nothing, the value itself is written.
        EXPECT_EQ(FormulaRewriteRules::numberText(quarvel::shownDecimalOf(value).value_or(value)),
                  expected)
            << value;
    }
    // Large finite values are written out in full and read back as themselves.
    const std::string huge = FormulaRewriteRules::numberText(1.7976931348623157e308);
    // The value has 309 digits before the point, so this length leaves no room for an exponent or
    // a fraction part.
    EXPECT_EQ(huge.size(), 309U);
    EXPECT_EQ(FormulaRewriteRules::numberValue(huge), 1.7976931348623157e308);
}

TEST(FormulaRewriteRules, aWorkedOutValueReadsBackAsItself) {
    // Values no long double holds, as the rules work them out: their text carries every bit.
    const WideReal third = WideReal(1) / 3;
    // The cast comes before the shift because 1 << 50 does not fit a 32-bit int. The square of
    // bit50 is 2^100, so 1 + 1 / 2^100 needs 101 significant bits.
    const WideReal bit50 = WideReal(std::uint64_t{1} << 50);
    const std::vector<WideReal> values = {
        third,
        WideReal(2) / 7,
        WideReal(1e12L) / 7,
        third * WideReal(1e-12L),
        1 + 1 / (bit50 * bit50),
        WideReal(1e300L) / 3,
        WideReal(1e-300L) / 3,
        90 - *FormulaRewriteRules::numberValue("89.999"),
        1 - 1 / (bit50 * bit50),
        // A long double whose shortest digits (…0.06) are another value.
        WideReal(714701160000000000.0625L),
    };
    for (const WideReal value : values) {
        const std::string text = FormulaRewriteRules::numberText(value);
        // The values are all positive, so neither a sign nor brackets may appear, and an exponent
        // would show up as a letter.
        EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
        // Exact equality, with no tolerance: losing the last bit in writing or reading fails.
        EXPECT_TRUE(FormulaRewriteRules::numberValue(text) == value) << text;
    }
}

TEST(FormulaRewriteRules, passOrder) {
    std::vector<std::string> names;
    for (const auto& rule : FormulaRewriteRules::inPassOrder()) {
        names.emplace_back(rule.name);
    }
    // Comparing whole lists fixes the positions as well as the names, so adding, renaming or
    // moving a rule means changing this list too.
    EXPECT_EQ(names, (std::vector<std::string>{"sin", "arcsin", "cos", "arccos", "tan", "arctan",
                                               "angle opposite", "arccotangle", "parentheses",
                                               "power", "product", "sum", "difference",
                                               "square root", "fraction"}));
}

} // namespace
