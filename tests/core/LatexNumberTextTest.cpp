/*
 * Pins the exact LaTeX text of numbers, fractions, constants and variables, mostly through tables
 * of cases that a loop runs. Expected texts still hold the rounding mark, because they are
 * compared before settledLatex turns marks into relation signs. The DigitLatex tests pass a
 * numerator, denominator, constants and variables to digitLatex, while the NumberLatex tests pass
 * a bare double to numberLatex, and the two differ in how they bracket and space. The later tests
 * cover fractions, variables, decimals read from text and the small helpers for exponents, powers
 * and signs.
 */
#include "core/LatexNumberText.h"

#include "InputTestSupport.h"
#include "core/LatexText.h"
#include "core/NumberRule.h"
#include "platform/foundation/NumberText.h"

#include <gtest/gtest.h>
#include <limits>

namespace quarvel {
namespace {

const NaturalConstant pi = NaturalConstant::pi();
const NaturalConstant e = NaturalConstant::e();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using D = testing::DigitFields;

// A number the writers show rounded: marked after its sign.
std::string rounded(std::string text) {
    // The mark is a single character, put at index 1 behind a minus and at index 0 otherwise, so
    // -0.5 becomes minus, mark, 0.5.
    text.insert(text.starts_with('-') ? 1 : 0, 1, roundedMark);
    return text;
}

// A row may stop after the expected text and take the defaults. The initializers are positional,
// so a row that sets a late field such as digits must also spell out the ones before it.
struct DigitCase {
    const char* input;
    D digit;
    std::string expected;
    BracketMode brackets = BracketMode::never;
    bool forceFraction = false;
    bool keepSign = false;
    int digits = 10;
    const char* unit = "";
};

void expectDigitCases(const std::vector<DigitCase>& cases) {
    for (const auto& c : cases) {
        // The argument order differs from the field order: the unit goes second here but stands
        // last in a row.
        const auto actual =
            digitLatex(c.digit.digit(), c.unit, c.brackets, c.forceFraction, c.keepSign, c.digits);
        // A wrong row is reported with its label and the loop goes on, so one run shows all the
        // failing rows of a table.
        EXPECT_EQ(actual, c.expected) << "input: " << c.input;
    }
}

using B = BracketMode;

// Without keepSign the signs of both parts merge into one before the fraction, so -3/-4 shows
// none. With keepSign each part keeps its own, and 3/-4 then gets no brackets even under
// ifNegative. A denominator of 1 is dropped, unless forceFraction asks for it.
TEST(DigitLatex, SignsAndFractions) {
    expectDigitCases({
        {"3/4", {3, 4}, "\\frac{3}{4}"},
        {"-3/4", {-3, 4}, "-\\frac{3}{4}"},
        {"3/-4", {3, -4}, "-\\frac{3}{4}"},
        {"-3/-4", {-3, -4}, "\\frac{3}{4}"},
        {"5/1", {5}, "5"},
        {"-5/1", {-5}, "-5"},
        {"0.333333333333", {0.333333333333}, rounded("0.3333333333")},
        {"1234567.5", {1234567.5}, "1234567.5"},
        {"6/1 force", {6}, "\\frac{6}{1}", B::never, true},
        {"-6/1 force", {-6}, "-\\frac{6}{1}", B::never, true},
        {"keepSign -3/-4", {-3, -4}, "\\frac{-3}{-4}", B::never, false, true},
        {"keepSign 3/-4", {3, -4}, "\\frac{3}{-4}", B::ifNegative, false, true},
        {"keepSign -3/1", {-3}, "\\left(-3\\right)", B::ifNegative, false, true},
        {"0.25 with 1 digit", {0.25}, rounded("0.3"), B::never, false, false, 1},
        {"digits below 0 read as 0", {2.7}, rounded("3"), B::never, false, false, -3},
        // Too small for the places, yet not 0.
        {"-10^-6 with 5 digits",
         {-0.000001},
         "\\left(-1 \\cdot 10^{-6}\\right)",
         B::ifNegative,
         false,
         false,
         5},
    });
}

// A denominator gets the same number of places as a numerator and carries its own mark:
// 0.123456789 at 4 digits becomes 0.1235, with the mark inside the second pair of braces and not
// before the fraction.
TEST(DigitLatex, DenominatorKeepsTheNumeratorsPrecision) {
    expectDigitCases({
        {"1/1234567", {1, 1234567}, "\\frac{1}{1234567}"},
        {"1/3.14159265", {1, 3.14159265}, "\\frac{1}{3.14159265}"},
        {"1/2000000", {1, 2000000}, "\\frac{1}{2000000}"},
        {"1/0.123456789 with 4 digits",
         {1, 0.123456789},
         "\\frac{1}{" + rounded("0.1235") + "}",
         B::never,
         false,
         false,
         4},
    });
}

// The brackets close before the unit, which stays outside. ifNegative goes by the sign of the
// whole value, so for -3/4 they enclose the minus together with the fraction.
TEST(DigitLatex, Brackets) {
    expectDigitCases({
        {"-1 ifNegative", {-1}, "\\left(-1\\right)", B::ifNegative},
        {"-1 never", {-1}, "-1", B::never},
        {"2 always", {2}, "\\left(2\\right)", B::always},
        {"2 ifNegative", {2}, "2", B::ifNegative},
        {"-3/4 ifNegative", {-3, 4}, "\\left(-\\frac{3}{4}\\right)", B::ifNegative},
        {"5 cm always", {5}, "\\left(5\\right) cm", B::always, false, false, 10, "cm"},
        {"-5 m^{2}", {-5}, "-5 m^{2}", B::never, false, false, 10, "m^{2}"},
    });
}

// A factor of 1 is dropped before a constant and -1 leaves only its minus. The space after \pi is
// needed before a letter, because LaTeX would read \pie as one unknown command; e before \pi needs
// none, as the backslash starts a new token. With constants only in the denominator, the numerator
// 1 has to stay.
TEST(DigitLatex, Constants) {
    expectDigitCases({
        {"1 pi", {1, 1, {pi}}, "\\pi"},
        {"-1 pi", {-1, 1, {pi}}, "-\\pi"},
        {"2 pi", {2, 1, {pi}}, "2\\pi"},
        {"2/pi", {2, 1, {}, {pi}}, "\\frac{2}{\\pi}"},
        {"3pi/4", {3, 4, {pi}}, "\\frac{3\\pi}{4}"},
        {"pi e does not run together", {1, 1, {pi, e}}, "\\pi e"},
        {"2 pi e", {2, 1, {pi, e}}, "2\\pi e"},
        {"e pi", {1, 1, {e, pi}}, "e\\pi"},
        {"1/(pi e)", {1, 1, {}, {pi, e}}, "\\frac{1}{\\pi e}"},
        {"keepSign -1 pi", {-1, 1, {pi}}, "-\\pi", B::never, false, true},
    });
}

// The spaces are part of the expected text. A variable without a denominator brings a leading
// space, and a number before it adds another, hence two in the text for 2x but one in that for -x.
// An exponent of 1 is left out, while 2 is written as 2.0. A factor of 0 stays visible.
TEST(DigitLatex, Variables) {
    expectDigitCases({
        {"x^2", {1, 1, {}, {}, "x", 2}, " x^{2.0}"},
        {"x", {1, 1, {}, {}, "x", 1}, " x"},
        {"2x", {2, 1, {}, {}, "x", 1}, "2  x"},
        {"-x", {-1, 1, {}, {}, "x", 1}, "- x"},
        {"0x", {0, 1, {}, {}, "x", 1}, "0  x"},
        {"1/y", {1, 1, {}, {}, "", 0, "y", 1}, "\\frac{1}{y}"},
        {"3 x^0.5/y^2", {3, 1, {}, {}, "x", 0.5, "y", 2}, "3 \\frac{x^{0.5}}{y^{2.0}}"},
        {"3x/4", {3, 4, {}, {}, "x", 1}, "\\frac{3}{4}  x"},
        {"pi x", {1, 1, {pi}, {}, "x", 1}, "\\pi  x"},
        {"-x ifNegative cm",
         {-1, 1, {}, {}, "x", 1},
         "\\left(- x\\right) cm",
         B::ifNegative,
         false,
         false,
         10,
         "cm"},
    });
}

// Whole numbers are written out up to 2^53 = 9007199254740992. Beyond it ten significant digits
// are shown: 2^53 + 2 loses some and is marked, 1e16 loses none and is not. The value
// 9999999999990.5 is not whole, and its ten digits carry over to 1 \cdot 10^{13}. In 1e20/3 the
// numerator is past the limit, so the quotient is written, but 2e12/4 keeps both parts unreduced.
TEST(DigitLatex, HugeValuesAreNumbersInScientificForm) {
    expectDigitCases({
        // Whole numbers a double holds exactly are written in full.
        {"2e12", {2e12}, "2000000000000"},
        {"-2e12", {-2e12}, "-2000000000000"},
        {"999999999999", {999999999999}, "999999999999"},
        {"2^40", {1099511627776}, "1099511627776"},
        {"2^53", {9007199254740992}, "9007199254740992"},
        {"2^53 + 2", {9007199254740994}, rounded("9.007199255 \\cdot 10^{15}")},
        {"1e16", {1e16}, "1 \\cdot 10^{16}"},
        {"9.99999999999e12 rounds up", {9.99999999999e12 + 0.5}, rounded("1 \\cdot 10^{13}")},
        {"2e12/4 is not large", {2e12, 4}, "\\frac{2000000000000}{4}"},
        {"6e12/3 of whole parts", {6e12, 3}, "\\frac{6000000000000}{3}"},
        {"1e20/3", {1e20, 3}, rounded("3.333333333 \\cdot 10^{19}")},
        // Parts a double no longer holds to their last digit: the value instead.
        {"(1e20 + 1234567890)/1e10", {100000000001234567890.0, 1e10}, rounded("10000000000.1235")},
        {"1/1e-13", {1, 1e-13}, "10000000000000"},
        {"-3e12 keepSign", {-3e12}, "-3000000000000", B::never, false, true},
        {"1.5e13 pi", {1.5e13, 1, {pi}}, "15000000000000\\pi"},
        {"3e16/pi", {3e16, 1, {}, {pi}}, "\\frac{3 \\cdot 10^{16}}{\\pi}"},
        {"-2e12 ifNegative", {-2e12}, "\\left(-2000000000000\\right)", B::ifNegative},
        {"1e300", {1e300}, "1 \\cdot 10^{300}"},
        // A fraction that must stay one keeps its parts, never the quotient over 1.
        {"1e40/21 force", {1e40, 21}, "\\frac{1 \\cdot 10^{40}}{21}", B::never, true},
    });
}

// An infinite numerator takes the sign of the denominator into account, so inf/-2 is -\infty. A
// zero denominator is written as it stands and not divided by, negative zero loses its sign, and a
// missing numerator gives a question mark even when there are constants. The quotient 1.0 / 3e10
// arrives as one double and is shortened to six significant digits, hence its mark.
TEST(DigitLatex, TinyNaNInfinityAndZeroDenominator) {
    expectDigitCases({
        // Never 0: too small for the places, a value has its power of ten.
        {"1e-11", {0.00000000001}, "1 \\cdot 10^{-11}"},
        {"-1e-11 ifNegative", {-0.00000000001}, "\\left(-1 \\cdot 10^{-11}\\right)", B::ifNegative},
        {"1e-11 keepSign", {0.00000000001}, "1 \\cdot 10^{-11}", B::never, false, true, 12},
        {"1/3e10", {1.0 / 3e10}, rounded("3.33333 \\cdot 10^{-11}")},
        // A fraction of whole parts is no rounding noise, however small its value.
        {"1/1e11", {1, 1e11}, "\\frac{1}{100000000000}"},
        {"-1/1e18", {-1, 1e18}, "-\\frac{1}{1 \\cdot 10^{18}}"},
        {"1e-11/1e11", {1e-11, 1e11}, "\\frac{1 \\cdot 10^{-11}}{100000000000}"},
        {"0", {0}, "0"},
        {"-0", {-0.0}, "0"},
        {"inf", {inf}, "\\infty"},
        {"-inf", {-inf}, "-\\infty"},
        {"inf/-2", {inf, -2}, "-\\infty"},
        {"NaN", {nan}, "NaN"},
        {"3/0", {3, 0}, "\\frac{3}{0}"},
        {"0/0", {0, 0}, "\\frac{0}{0}"},
        {"no numerator", {std::nullopt, 1, {pi}}, "?"},
    });
}

// One row for numberLatex. Brackets around negative numbers are on by default here, so a row has
// to set noParentheses to be rid of them.
struct NumberCase {
    const char* input;
    double value;
    std::string expected;
    std::vector<NaturalConstant> constants{};
    const char* variable = "";
    bool checkInfinity = true;
    bool noParentheses = false;
    int digits = 10;
    const char* unit = "";
};

void expectNumberCases(const std::vector<NumberCase>& cases) {
    for (const auto& c : cases) {
        // The fields are passed in another order than they are declared: the unit goes second, and
        // the digits come before the two flags.
        const auto actual = numberLatex(c.value, c.unit, c.constants, c.variable, c.digits,
                                        c.checkInfinity, c.noParentheses);
        EXPECT_EQ(actual, c.expected) << "input: " << c.input;
    }
}

// Negative numbers get plain round brackets here, not \left( and \right), and the mark of a
// rounded one stands inside them after the minus. At 2 digits -0.001 would round to 0, so it
// changes to its power of ten. The double 0.1 + 0.2 is slightly above 0.3, yet it carries no mark,
// because a difference that small is noise of the computation.
TEST(NumberLatex, PlainNumbersAndSigns) {
    expectNumberCases({
        {"2.0", 2.0, "2"},
        {"0.5625", 0.5625, "0.5625"},
        {"1234567.5", 1234567.5, "1234567.5"},
        {"1/3", 1.0 / 3.0, rounded("0.3333333333")},
        {"-3", -3, "(-3)"},
        {"-3 noParentheses", -3, "-3", {}, "", true, true},
        {"3.14159 with 2 digits", 3.14159, rounded("3.14"), {}, "", true, false, 2},
        {"-2/3", -2.0 / 3, "(" + rounded("-0.6666666667") + ")"},
        {"-0.001 with 2 digits", -0.001, "(-1 \\cdot 10^{-3})", {}, "", true, false, 2},
        {"1e-11", 1e-11, "1 \\cdot 10^{-11}"},
        {"-1e-11", -1e-11, "(-1 \\cdot 10^{-11})"},
        {"0.1 + 0.2", 0.1 + 0.2, "0.3"},
        {"5 cm", 5, "5 cm", {}, "", true, false, 10, "cm"},
        {"-5 cm", -5, "(-5) cm", {}, "", true, false, 10, "cm"},
        {"0 cm", 0, "0 cm", {}, "", true, false, 10, "cm"},
    });
}

// With checkInfinity, -inf is written bare as -\infty; without it, the value is bracketed like
// other negative numbers. The flag does not shorten finite values, as 5e12 shows. NaN and infinity
// still get their variable or unit appended.
TEST(NumberLatex, HugeNaNAndInfinities) {
    expectNumberCases({
        {"inf", inf, "\\infty"},
        {"-inf", -inf, "-\\infty"},
        {"2e12", 2e12, "2000000000000"},
        {"-2e12", -2e12, "(-2000000000000)"},
        {"-2e12 noParentheses", -2e12, "-2000000000000", {}, "", true, true},
        {"999999999999", 999999999999, "999999999999"},
        {"2^40", 1099511627776, "1099511627776"},
        {"1e18", 1e18, "1 \\cdot 10^{18}"},
        {"4e38/3", 4e38 / 3, rounded("1.333333333 \\cdot 10^{38}")},
        {"1.5e12 pi", 1.5e12, "1500000000000\\pi", {pi}},
        {"5e12 unchecked", 5e12, "5000000000000", {}, "", false},
        {"inf unchecked", inf, "\\infty", {}, "", false},
        {"-inf unchecked", -inf, "(-\\infty)", {}, "", false},
        {"NaN", nan, "NaN"},
        {"NaN x", nan, "NaN x", {}, "x"},
        {"inf m", inf, "\\infty m", {}, "", true, false, 10, "m"},
    });
}

// noParentheses changes more than the brackets: -1 with pi goes from (-\pi) to -1\pi, while -1
// with x goes from (-1) x to -x. A constant stands inside the brackets, a variable outside them
// after a space.
TEST(NumberLatex, ConstantsAndVariables) {
    expectNumberCases({
        {"1 pi", 1, "\\pi", {pi}},
        {"2 pi", 2, "2\\pi", {pi}},
        {"-1 pi", -1, "(-\\pi)", {pi}},
        {"-1 pi noParentheses", -1, "-1\\pi", {pi}, "", true, true},
        {"-2 pi", -2, "(-2\\pi)", {pi}},
        {"1 pi e", 1, "\\pi e", {pi, e}},
        {"3 pi e", 3, "3\\pi e", {pi, e}},
        {"-3 pi e", -3, "(-3\\pi e)", {pi, e}},
        {"1 x", 1, "x", {}, "x"},
        {"-1 x noParentheses", -1, "-x", {}, "x", true, true},
        {"-1 x", -1, "(-1) x", {}, "x"},
        {"0 x", 0, "0 x", {}, "x"},
        {"2 x", 2, "2 x", {}, "x"},
        {"2 pi x cm", 2, "2\\pi x cm", {pi}, "x", true, false, 10, "cm"},
        {"1 pi x", 1, "\\pi x", {pi}, "x"},
    });
}

// Each part is written as numberLatex would write it, so signs are not merged as in digitLatex and
// a negative part has its own round brackets. A denominator of 1 removes the fraction and with it
// the brackets asked for, and a missing numerator gives a question mark without brackets. 1e20/3
// keeps its parts here, where digitLatex shows the quotient.
TEST(FractionLatex, NumbersByNumberLatex) {
    struct Case {
        const char* input;
        Fraction fraction;
        bool inBrackets;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"3/4", {3.0, 4.0}, false, "\\frac{3}{4}"},
        {"-3/4", {-3.0, 4.0}, false, "\\frac{(-3)}{4}"},
        {"3/-4", {3.0, -4.0}, false, "\\frac{3}{(-4)}"},
        {"3/4 in brackets", {3.0, 4.0}, true, "\\left(\\frac{3}{4}\\right)"},
        {"3/1 in brackets", {3.0, 1.0}, true, "3"},
        {"-3/1", {-3.0, 1.0}, false, "(-3)"},
        {"2e12/3", {2e12, 3.0}, false, "\\frac{2000000000000}{3}"},
        {"1e20/3", {1e20, 3.0}, false, "\\frac{1 \\cdot 10^{20}}{3}"},
        {"no numerator", {std::nullopt, 4.0}, true, "?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fractionLatex(c.fraction, c.inBrackets), c.expected) << "input: " << c.input;
    }
}

// Without a variable the result is nullopt, not an empty text. A leading space comes only with the
// form that has no denominator. A negative exponent stays with its variable and is not moved below
// the line, and a denominator alone gets the numerator 1.
TEST(VariableLatex, PowersAndDenominators) {
    struct Case {
        const char* input;
        D digit;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"none", {1}, std::nullopt},
        {"x", {1, 1, {}, {}, "x", 1}, " x"},
        {"x^2", {1, 1, {}, {}, "x", 2}, " x^{2.0}"},
        {"x^0.5", {1, 1, {}, {}, "x", 0.5}, " x^{0.5}"},
        {"x^-1", {1, 1, {}, {}, "x", -1}, " x^{-1.0}"},
        {"1/y", {1, 1, {}, {}, "", 0, "y", 1}, "\\frac{1}{y}"},
        {"x/y^2", {1, 1, {}, {}, "x", 1, "y", 2}, "\\frac{x}{y^{2.0}}"},
        {"xy joined", {1, 1, {}, {}, "xy", 1}, " xy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(variableLatex(c.digit.digit()), c.expected) << "input: " << c.input;
    }
}

} // namespace
} // namespace quarvel

namespace quarvel {
namespace {

class NumberTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This must be read before the switch to en_US, or TearDown would restore en_US and not
        // the locale found here.
        previousLocale = platform::numberLocale();
        platform::setNumberLocale("en_US");
    }
    void TearDown() override { platform::setNumberLocale(previousLocale); }

    std::string previousLocale;
};

TEST_F(NumberTextTest, PlainBelowTenCharactersElseScientific) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"3628800", "3628800"},                                          // 10!
        {"123456789", "123456789"},                                      // nine characters
        {"1234567890", "1.23456789 \\cdot 10^{9}"},                      // ten characters
        {"6227020800", "6.2270208 \\cdot 10^{9}"},                       // 13!
        {"2432902008176640000", rounded("2.4329020082 \\cdot 10^{18}")}, // 20!, 10 digits
        {"0.0000001234", "1.234 \\cdot 10^{-7}"}, // ten or more characters after "0."
        {"-12345678", "-12345678"},
        // Rounded only where a significant digit is lost; a whole number's trailing zeros are none.
        {"12345678901", "1.2345678901 \\cdot 10^{10}"},
        {"123456789012", rounded("1.2345678901 \\cdot 10^{11}")},
        {"-123456789010", "-1.2345678901 \\cdot 10^{11}"},
        {"100000000000000000000", "1 \\cdot 10^{20}"},
        {"0.000000123456789012", rounded("1.2345678901 \\cdot 10^{-7}")},
    };
    for (const auto& [input, expected] : cases) {
        const auto number = platform::Decimal::fromText(input);
        // A text that does not parse ends the test here, before the result is dereferenced.
        ASSERT_TRUE(number) << input;
        EXPECT_EQ(numberText(*number), expected) << "input: " << input;
    }
}

TEST_F(NumberTextTest, KeepsThePointWhateverTheNumberLocale) {
    // LaTeX reads the text as a number, so a German comma would split it.
    platform::setNumberLocale("de_DE");
    EXPECT_EQ(numberText(*platform::Decimal::fromText("6227020800")), "6.2270208 \\cdot 10^{9}");
    EXPECT_EQ(numberText(*platform::Decimal::fromText("3628800")), "3628800");
}

// Machine notation never reaches the steps, and a number in scientific form is braced or
// bracketed where a superscript follows it.
TEST(ScientificLatex, ExponentFormsAndBasesOfSuperscripts) {
    // The exponent loses its plus sign and leading zeros, so e-07 becomes 10^{-7}, while the
    // mantissa keeps all its digits. The texts e and 2e lack digits on a side of the letter and
    // come back unchanged.
    const std::vector<std::pair<std::string, std::string>> eNotation = {
        {"4.999999999999999e+19", "4.999999999999999 \\cdot 10^{19}"},
        {"9.3326215444E157", "9.3326215444 \\cdot 10^{157}"},
        {"1e-07", "1 \\cdot 10^{-7}"},
        {"-2.5e+300", "-2.5 \\cdot 10^{300}"},
        {"123.5", "123.5"},
        {"nan", "nan"}, // not a number in exponent form: left for the caller to refuse
        {"e", "e"},
        {"2e", "2e"},
    };
    for (const auto& [input, expected] : eNotation) {
        EXPECT_EQ(eNotationLatex(input), expected) << "input: " << input;
    }
    EXPECT_EQ(numberLatex(1e20), "1 \\cdot 10^{20}");
    // Negative zero loses its sign but keeps a decimal place, unlike the plain 0 of digitLatex.
    EXPECT_EQ(shortestNumberLatex(-0.0), "0.0");
    // Digits beyond the 15th are the noise of the computation.
    EXPECT_EQ(shortestNumberLatex(4.999999999999999e+19), "5 \\cdot 10^{19}");

    // These braces only group and are not visible. Without them a further superscript after
    // 10^{20} would be a double superscript, which LaTeX rejects; a fraction is already one unit
    // and needs none.
    const std::vector<std::pair<std::string, std::string>> bases = {
        {"1 \\cdot 10^{20}", "{1 \\cdot 10^{20}}"},
        {"5", "5"},
        {"\\frac{1}{3}", "\\frac{1}{3}"},
    };
    for (const auto& [input, expected] : bases) {
        EXPECT_EQ(superscriptBase(input), expected) << "input: " << input;
    }
    // powerBase adds visible brackets, since an exponent right after -8 would read as belonging to
    // the 8 alone. Text already enclosed, in either style of bracket, is not enclosed twice.
    const std::vector<std::pair<std::string, std::string>> powerBases = {
        {"\\frac{1}{3}", "\\left(\\frac{1}{3}\\right)"},
        {"-8", "\\left(-8\\right)"},
        {"1.23456789 \\cdot 10^{39}", "\\left(1.23456789 \\cdot 10^{39}\\right)"},
        {"(-3)", "(-3)"},
        {"\\left(-8\\right)", "\\left(-8\\right)"},
        {"2.5", "2.5"},
        {"x", "x"},
    };
    for (const auto& [input, expected] : powerBases) {
        EXPECT_EQ(powerBase(input), expected) << "input: " << input;
    }
}

// A value that is not 0 never reads as 0; a zero never carries a minus sign.
TEST(TinyNumberLatex, SmallValuesInScientificFormAndNoNegativeZero) {
    // A value counts as tiny when it would round to 0 at the given places. At 5 places 4e-6 does
    // and gets its power of ten, but 6e-6 rounds up to 0.00001 and gives nullopt. Zeros,
    // infinities and NaN give nullopt as well.
    const struct {
        double value;
        int digits;
        std::optional<std::string> expected;
    } cases[] = {
        {1e-15, 10, "1 \\cdot 10^{-15}"}, {-1.0 / 3e15, 10, rounded("-3.33333 \\cdot 10^{-16}")},
        {4e-6, 5, "4 \\cdot 10^{-6}"},    {6e-6, 5, std::nullopt}, // shows as 0.00001
        {0.5, 3, std::nullopt},           {0.0, 10, std::nullopt},
        {-0.0, 10, std::nullopt},         {inf, 10, std::nullopt},
        {nan, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tinyNumberLatex(c.value, c.digits), c.expected)
            << "input: " << c.value << " at " << c.digits;
    }
    // The minus is put before the text as it stands, so (-3) becomes -(-3) and is not resolved to
    // 3. Only 0 is left alone.
    for (const auto& [text, negated] : std::vector<std::pair<std::string, std::string>>{
             {"0", "0"}, {"3", "-3"}, {"(-3)", "-(-3)"}, {"\\frac{1}{2}", "-\\frac{1}{2}"}}) {
        EXPECT_EQ(negatedLatex(text), negated) << "input: " << text;
    }
}

} // namespace
} // namespace quarvel
