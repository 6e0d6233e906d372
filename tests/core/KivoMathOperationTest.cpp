/*
 * Checks arithmetic on numbers made of a numerator and a denominator, either of which may carry
 * constants such as pi and a variable with a power. Most tests are tables: the mode is set, the
 * operation runs, and the result is compared as text together with the LaTeX of its steps. The
 * mode decides whether steps show fractions or decimal values. It is state on the operation
 * object, as are the last divisor and the flag for a negative root, so tests either set it for
 * each case or start with a new object. The last test checks that a reset clears this state.
 */
#include "core/KivoMathOperation.h"

#include "InputTestSupport.h"
#include "core/NumberRule.h"
#include "platform/foundation/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace quarvel {
namespace {

const NaturalConstant pi = NaturalConstant::pi();
const NaturalConstant e = NaturalConstant::e();

enum class Mode { decimal, fraction };

using D = testing::DigitFields;

D number(double z, double n = 1.0) {
    return {z, n};
}
D withVariable(double z, std::string variable, double power = 1.0) {
    // The order is numerator, denominator, constants above, constants below, variable above and
    // its power. Longer initialisers in the tables go on with the variable below and its power.
    return {z, 1.0, {}, {}, std::move(variable), power};
}
// Stands for a number not entered. The four basic operations answer it with no result and no
// steps.
const D noNumerator{std::nullopt};

// A step as the solution shows it: "\\approx" beside the numbers written rounded.
std::optional<std::string> settled(const std::optional<std::string>& step) {
    // A missing step stays missing, so a case can tell "no step" from a step with some text.
    return step ? std::optional(settledLatex(*step)) : std::nullopt;
}

// Writes the parts in a fixed order so that a case can state its result as one string: 2 with pi
// above is "2.0π / 1.0", and 3 times x over 1 is "3.0x^1.0 / 1.0". "none" means there is no
// result, while "?" means a number exists but has no numerator.
std::string describe(const std::optional<Digit>& digit) {
    if (!digit) {
        return "none";
    }
    std::string text = digit->z ? platform::shortestDescription(*digit->z) : "?";
    for (const auto& c : digit->zConstants) {
        text += c.key;
    }
    if (!digit->zVariable.empty()) {
        text += digit->zVariable + "^" + platform::shortestDescription(digit->powerOfZVariable);
    }
    text += " / " + platform::shortestDescription(digit->n);
    for (const auto& c : digit->nConstants) {
        text += c.key;
    }
    if (!digit->nVariable.empty()) {
        text += digit->nVariable + "^" + platform::shortestDescription(digit->powerOfNVariable);
    }
    return text;
}

// The operation object is new for each test but shared by the cases of one table, so nothing may
// rely on the mode left by an earlier case.
class KivoMathOperationTest : public ::testing::Test {
protected:
    KivoMathOperation operation;

    void setMode(Mode mode) { operation.setWithFraction(mode == Mode::fraction); }

    // Runs each two-operand case in its mode through `apply` and checks it with `expect`.
    template <class Case, class Apply>
    void checkEach(const std::vector<Case>& cases, Apply apply) {
        for (const auto& c : cases) {
            // Has to come before apply, because the operation reads the mode while it runs.
            setMode(c.mode);
            // The overloads of expect are declared further down. They are found through the
            // namespace of the case type when the template is instantiated, so a new case type and
            // its expect belong in this same namespace.
            expect(c, apply(operation, c.a.digit(), c.b.digit()));
        }
    }
};

// An empty optional for a step is a claim of its own: the operation must not write that step.
struct SumCase {
    const char* name;
    Mode mode;
    D a;
    D b;
    const char* result; // as describe writes it
    std::optional<std::string> commonDenominatorStep;
    std::optional<std::string> step;
};

void expect(const SumCase& c, const DigitSumResult& actual) {
    // Adds the case name to each failure below; without it a failed comparison would not show
    // which row it came from.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(actual.result), c.result);
    EXPECT_EQ(settled(actual.commonDenominatorStep), c.commonDenominatorStep);
    EXPECT_EQ(settled(actual.step), c.step);
}

// Terms are added directly when constants and variables match, and the steps then show the bare
// numbers: 2pi + 3pi is written as 2 + 3 = 5. A zero takes on the constants of the other term.
// When constants differ, they are kept in the step up to the last moment and then folded into a
// value, as in (2 + pi) / (2 pi), about 0.8183. Different variables or powers cannot be joined,
// which gives no result and no steps.
TEST_F(KivoMathOperationTest, Add) {
    // Step texts are compared character by character, so the double spaces and the gap in "6  }"
    // are part of the expectation. Results are not cancelled: 1/-2 + 1/-2 gives -2/2 with the sign
    // moved up, while its step still shows 2/-2. A zero sum is the exception, as 0/2 becomes 0/1.
    // In decimal mode 1/2 + 1/3 still results in 5/6; the step alone changes to values rounded to
    // ten places, with the approximation sign.
    const std::vector<SumCase> cases = {
        {"1/2 + 1/3", Mode::fraction, number(1, 2), number(1, 3), "5.0 / 6.0",
         "\\frac{1 \\cdot 3}{2  \\cdot 3} + \\frac{1 \\cdot 2}{3  \\cdot 2} = \\frac{3}{6  } + "
         "\\frac{2}{6}",
         "\\frac{3}{6} + \\frac{2}{6} = \\frac{5}{6}"},
        {"2x + 3x", Mode::decimal, withVariable(2, "x"), withVariable(3, "x"), "5.0x^1.0 / 1.0",
         std::nullopt, "{2} + {3} = {5}"},
        {"2x + 3y are unlike", Mode::decimal, withVariable(2, "x"), withVariable(3, "y"), "none",
         std::nullopt, std::nullopt},
        {"x + x^2 are unlike", Mode::decimal, withVariable(1, "x"), withVariable(1, "x", 2), "none",
         std::nullopt, std::nullopt},
        {"x/y + 2x/y",
         Mode::fraction,
         {1, 1, {}, {}, "x", 1, "y", 1},
         {2, 1, {}, {}, "x", 1, "y", 1},
         "3.0x^1.0 / 1.0y^1.0",
         std::nullopt,
         "\\frac{1}{1} + \\frac{2}{1} = \\frac{3}{1}"},
        {"0 + 2pi",
         Mode::decimal,
         number(0),
         {2, 1, {pi}},
         "2.0π / 1.0",
         std::nullopt,
         "{0} + {2} = {2}"},
        {"pi + 1 keeps pi up to its value",
         Mode::decimal,
         {1, 1, {pi}},
         number(1),
         "4.141592653589793 / 1.0",
         std::nullopt,
         "\\pi + 1 \\approx 4.1415926536"},
        {"2pi + 3pi",
         Mode::decimal,
         {2, 1, {pi}},
         {3, 1, {pi}},
         "5.0π / 1.0",
         std::nullopt,
         "{2} + {3} = {5}"},
        {"1/pi + 1/2 keeps pi over the common denominator",
         Mode::fraction,
         {1, 1, {}, {pi}},
         number(1, 2),
         "0.8183098861837906 / 1.0",
         std::nullopt,
         "\\frac{1}{\\pi} + \\frac{1}{2} = \\frac{2 + \\pi}{\\pi \\cdot 2} \\approx 0.8183098862"},
        {"pi/e + 2 keeps pi and e up to their value",
         Mode::fraction,
         {1, 1, {pi}, {e}},
         number(2),
         "3.1557273497909213 / 1.0",
         std::nullopt,
         "\\frac{\\pi}{e} + 2 = \\frac{\\pi + 2 \\cdot e}{e} \\approx 3.1557273498"},
        {"1/2 + -1/2 is 0 over 1", Mode::fraction, number(1, 2), number(-1, 2), "0.0 / 1.0",
         std::nullopt, "\\frac{1}{2} + \\frac{-1}{2} = \\frac{0}{2}"},
        {"1/-2 + 1/-2 moves the sign up", Mode::fraction, number(1, -2), number(1, -2),
         "-2.0 / 2.0", std::nullopt, "\\frac{1}{-2} + \\frac{1}{-2} = \\frac{2}{-2}"},
        {"seven digits are not cut", Mode::decimal, number(1234567), number(1), "1234568.0 / 1.0",
         std::nullopt, "{1234567} + {1} = {1234568}"},
        {"1/2 + 1/3 in decimal mode shows values", Mode::decimal, number(1, 2), number(1, 3),
         "5.0 / 6.0",
         "\\frac{1 \\cdot 3}{2  \\cdot 3} + \\frac{1 \\cdot 2}{3  \\cdot 2} = \\frac{3}{6  } + "
         "\\frac{2}{6}",
         "{0.5} + {0.3333333333} \\approx {0.8333333333}"},
        {"missing numerator", Mode::fraction, noNumerator, number(1), "none", std::nullopt,
         std::nullopt},
    };
    checkEach(cases,
              [](KivoMathOperation& op, const Digit& a, const Digit& b) { return op.add(a, b); });
}

// The rules for like and unlike terms are those of addition, but the order of the operands
// matters: 0 - 2pi must give -2pi, so the sign has to be turned when the second term lends its
// constant to the zero.
TEST_F(KivoMathOperationTest, SubtractTreatsTermsLikeAdd) {
    // As with sums, the mode affects the text and not the value: 1/2 - 1/3 is 3/6 - 2/6 = 1/6 in
    // both modes. When pi meets e, neither can be kept in the result, so it becomes the plain
    // number 0.4233 over 1.
    const std::vector<SumCase> cases = {
        {"2pi - pi",
         Mode::decimal,
         {2, 1, {pi}},
         {1, 1, {pi}},
         "1.0π / 1.0",
         std::nullopt,
         "{2} - {1} = {1}"},
        {"1/2 - 1/3", Mode::fraction, number(1, 2), number(1, 3), "1.0 / 6.0",
         "\\frac{1 \\cdot 3}{2  \\cdot 3} - \\frac{1 \\cdot 2}{3  \\cdot 2} = \\frac{3}{6  } - "
         "\\frac{2}{6}",
         "\\frac{3}{6} - \\frac{2}{6} = \\frac{1}{6}"},
        {"1/2 - 1/3 in decimal mode is still 1/6", Mode::decimal, number(1, 2), number(1, 3),
         "1.0 / 6.0",
         "\\frac{1 \\cdot 3}{2  \\cdot 3} - \\frac{1 \\cdot 2}{3  \\cdot 2} = \\frac{3}{6  } - "
         "\\frac{2}{6}",
         "{0.5} - {0.3333333333} \\approx {0.1666666667}"},
        {"5 - 7", Mode::decimal, number(5), number(7), "-2.0 / 1.0", std::nullopt,
         "{5} - {7} = {-2}"},
        {"1 - 0.25", Mode::decimal, number(1), number(0.25), "0.75 / 1.0", std::nullopt,
         "{1} - {0.25} = {0.75}"},
        {"5x - 2x", Mode::decimal, withVariable(5, "x"), withVariable(2, "x"), "3.0x^1.0 / 1.0",
         std::nullopt, "{5} - {2} = {3}"},
        {"2x - 3y are unlike", Mode::decimal, withVariable(2, "x"), withVariable(3, "y"), "none",
         std::nullopt, std::nullopt},
        {"0 - 2pi",
         Mode::decimal,
         number(0),
         {2, 1, {pi}},
         "-2.0π / 1.0",
         std::nullopt,
         "{0} - {2} = {-2}"},
        {"pi - e keeps both up to their value",
         Mode::decimal,
         {1, 1, {pi}},
         {1, 1, {e}},
         "0.423310825130748 / 1.0",
         std::nullopt,
         "\\pi - e \\approx 0.4233108251"},
        {"1/2 - 1/2 is 0 over 1", Mode::fraction, number(1, 2), number(1, 2), "0.0 / 1.0",
         std::nullopt, "\\frac{1}{2} - \\frac{1}{2} = \\frac{0}{2}"},
        {"missing numerator", Mode::decimal, number(1), noNumerator, "none", std::nullopt,
         std::nullopt},
    };
    checkEach(cases, [](KivoMathOperation& op, const Digit& a, const Digit& b) {
        return op.subtract(a, b);
    });
}

// The result is the value after cancelling, while step shows the product or quotient before it.
// cancelStep is present when there was something to cancel.
struct ProductCase {
    const char* name;
    Mode mode;
    D a;
    D b;
    const char* result;
    std::optional<std::string> step;
    std::optional<std::string> cancelStep;
};

void expect(const ProductCase& c, const DigitProductResult& actual) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(actual.result), c.result);
    EXPECT_EQ(settled(actual.step), c.step);
    EXPECT_EQ(settled(actual.cancelStep), c.cancelStep);
}

// Numerators and denominators are multiplied first and cancelled afterwards: 2/3 * 3/4 gives 6/12
// and, divided by 6, 1/2. Constants that occur both above and below drop out without being
// written, so pi/2 * 2/pi shows 2/2. Two negative parts cancel their signs already in the first
// step: -2 * 1/-3 is shown as 2/3.
TEST_F(KivoMathOperationTest, Multiply) {
    // Equal variables add their powers, so x * x^2 is x^3. Different variables are joined into one
    // name with power 1; a power other than 1 must then go into the name itself, as in "x^{2.0}y",
    // since the joined letters have a single power field. In decimal mode 1/3 * 1 keeps 1/3 as its
    // result and writes values in the step.
    const std::vector<ProductCase> cases = {
        {"2/3 * 3/4", Mode::fraction, number(2, 3), number(3, 4), "1.0 / 2.0",
         "\\frac{2  \\cdot 3}{3  \\cdot 4} = \\frac{6}{12}",
         "\\frac{6 : 6}{12  : 6} = \\frac{1}{2}"},
        {"5 * 0", Mode::decimal, number(5), number(0), "0.0 / 1.0", "5 \\cdot 0 = 0", std::nullopt},
        {"1/pi * 2",
         Mode::decimal,
         {1, 1, {}, {pi}},
         number(2),
         "2.0 / 1.0π",
         "1  \\cdot 2 = 2",
         std::nullopt},
        {"4 * 2.5", Mode::decimal, number(4), number(2.5), "10.0 / 1.0", "4  \\cdot 2.5 = 10",
         std::nullopt},
        {"x^2 * 3 keeps the power", Mode::decimal, withVariable(1, "x", 2), number(3),
         "3.0x^2.0 / 1.0", "1  \\cdot 3 = 3", std::nullopt},
        {"3 * x^2 keeps the power", Mode::decimal, number(3), withVariable(1, "x", 2),
         "3.0x^2.0 / 1.0", "3  \\cdot 1 = 3", std::nullopt},
        {"x * x^2", Mode::decimal, withVariable(1, "x"), withVariable(1, "x", 2), "1.0x^3.0 / 1.0",
         "1  \\cdot 1 = 1", std::nullopt},
        {"x * y", Mode::decimal, withVariable(2, "x"), withVariable(3, "y"), "6.0xy^1.0 / 1.0",
         "2  \\cdot 3 = 6", std::nullopt},
        {"x^2 * y writes the power into the joined letters", Mode::decimal, withVariable(1, "x", 2),
         withVariable(1, "y"), "1.0x^{2.0}y^1.0 / 1.0", "1  \\cdot 1 = 1", std::nullopt},
        {"-2 * 1/-3", Mode::fraction, number(-2), number(1, -3), "2.0 / 3.0",
         "\\frac{-2  \\cdot 1}{1  \\cdot -3} = \\frac{2}{3}", std::nullopt},
        {"pi/2 * 2/pi cancels pi and 2",
         Mode::fraction,
         {1, 2, {pi}},
         {2, 1, {}, {pi}},
         "1.0 / 1.0",
         "\\frac{1  \\cdot 2}{2  \\cdot 1} = \\frac{2}{2}",
         "\\frac{2 : 2}{2  : 2} = \\frac{1}{1}"},
        {"seven digits in the cancel step", Mode::fraction, number(2469134, 4), number(1),
         "1234567.0 / 2.0", "\\frac{2469134  \\cdot 1}{4  \\cdot 1} = \\frac{2469134}{4}",
         "\\frac{2469134 : 2}{4  : 2} = \\frac{1234567}{2}"},
        {"1/3 * 1 in decimal mode", Mode::decimal, number(1, 3), number(1), "1.0 / 3.0",
         "0.3333333333  \\cdot 1 \\approx 0.3333333333", std::nullopt},
        {"missing numerator", Mode::fraction, noNumerator, number(1), "none", std::nullopt,
         std::nullopt},
    };
    checkEach(cases, [](KivoMathOperation& op, const Digit& a, const Digit& b) {
        return op.multiply(a, b);
    });
}

// In fraction mode the parts are divided directly when both divisions come out whole: 6/8 : 3/4 is
// (6 : 3) / (8 : 4) = 2/2. Otherwise the fractions are multiplied crosswise. For -3/4 : 3/-8 the
// division 4 : -8 is not whole, so the result is (-3 * -8) / (4 * 3) = 24/12, which cancels to
// 2/1.
TEST_F(KivoMathOperationTest, Divide) {
    // Decimal mode gives the quotient as one value over 1, such as 3.5 for 7 : 2, unlike sums,
    // which stay fractions. Shared constants cancel one for one, so pi pi : pi leaves one pi. A
    // divisor's variable moves below the line, as in 6 : 2x = 3/x. Dividing by zero is not
    // refused: 3 : 0 comes back as 3 over 0, so a caller has to look at the denominator.
    const std::vector<ProductCase> cases = {
        {"6/8 : 3/4 divisible", Mode::fraction, number(6, 8), number(3, 4), "1.0 / 1.0",
         "\\frac{6 : 3}{8 : 4} = \\frac{2}{2}", "\\frac{2 : 2}{2  : 2} = \\frac{1}{1}"},
        {"1/2 : 1/3 cross", Mode::fraction, number(1, 2), number(1, 3), "3.0 / 2.0",
         "\\frac{1 : 1}{2 : 3} = \\frac{1  \\cdot 3}{2  \\cdot 1} = \\frac{3}{2}", std::nullopt},
        {"7 : 2", Mode::decimal, number(7), number(2), "3.5 / 1.0", "7 : 2 = 3.5", std::nullopt},
        {"1 : 3 to ten places", Mode::decimal, number(1), number(3), "0.3333333333333333 / 1.0",
         "1 : 3 \\approx 0.3333333333", std::nullopt},
        {"1/2 : 1/4 in decimal mode uses the denominators", Mode::decimal, number(1, 2),
         number(1, 4), "2.0 / 1.0", "0.5 : 0.25 = 2", std::nullopt},
        {"2pi : pi",
         Mode::decimal,
         {2, 1, {pi}},
         {1, 1, {pi}},
         "2.0 / 1.0",
         "2 : 1 = 2",
         std::nullopt},
        {"pi pi : pi keeps one pi",
         Mode::decimal,
         {1, 1, {pi, pi}},
         {1, 1, {pi}},
         "1.0π / 1.0",
         "1 : 1 = 1",
         std::nullopt},
        {"pi/e : e/pi",
         Mode::decimal,
         {1, 1, {pi}, {e}},
         {1, 1, {e}, {pi}},
         "1.0ππ / 1.0ee",
         "1 : 1 = 1",
         std::nullopt},
        {"x : 2 keeps x", Mode::decimal, withVariable(1, "x"), number(2), "0.5x^1.0 / 1.0",
         "1 : 2 = 0.5", std::nullopt},
        {"6 : 2x puts x below", Mode::fraction, number(6), withVariable(2, "x"), "3.0 / 1.0x^1.0",
         "\\frac{6 : 2}{1 : 1} = \\frac{3}{1}", std::nullopt},
        {"0 : 5", Mode::fraction, number(0), number(5), "0.0 / 1.0", "0 : 5 = 0", std::nullopt},
        {"-3/4 : 3/-8 is the cross case and moves the sign", Mode::fraction, number(-3, 4),
         number(3, -8), "2.0 / 1.0",
         "\\frac{-3 : 3}{4 : -8} = \\frac{-3  \\cdot -8}{4  \\cdot 3} = \\frac{24}{12}",
         "\\frac{24 : 12}{12  : 12} = \\frac{2}{1}"},
        {"3 : 0 has denominator 0", Mode::fraction, number(3), number(0), "3.0 / 0.0",
         "\\frac{3 : 0}{1 : 1} = \\frac{3  \\cdot 1}{1  \\cdot 0} = \\frac{3}{0}", std::nullopt},
        {"missing numerator", Mode::decimal, number(1), noNumerator, "none", std::nullopt,
         std::nullopt},
    };
    checkEach(cases, [](KivoMathOperation& op, const Digit& a, const Digit& b) {
        return op.divide(a, b);
    });
}

TEST_F(KivoMathOperationTest, ForcedDecimalDivisionInFractionMode) {
    setMode(Mode::fraction);
    // The last argument overrides the fraction mode set above: instead of the crosswise 3/2, the
    // quotient is the value 1.5 over 1.
    const auto quotient = operation.divide(number(1, 2).digit(), number(1, 3).digit(), true);
    EXPECT_EQ(describe(quotient.result), "1.5 / 1.0");
    EXPECT_EQ(settled(quotient.step), "0.5 : 0.3333333333 \\approx 1.5");
}

// The root is written into the number passed in, and the return value is the step. Numerator and
// denominator are treated separately, so 9/4 becomes 3/2. The power of a variable is halved, from
// x^2 to x. Constants are folded into the value first: 4pi is about 12.566, whose root is about
// 3.5449. A negative number is left unchanged and reported through negativeSqrt.
TEST_F(KivoMathOperationTest, SquareRoot) {
    struct Case {
        const char* name;
        D d;
        const char* result;
        std::optional<std::string> step;
        bool negative;
    };
    const std::vector<Case> cases = {
        {"9/4", number(9, 4), "3.0 / 2.0", "\\sqrt{\\frac{9}{4}} = \\frac{3}{2}", false},
        {"-4 stays", number(-4), "-4.0 / 1.0", "\\sqrt{-4} = -4", true},
        {"4pi folds pi",
         {4, 1, {pi}},
         "3.5449077018110318 / 1.0",
         "\\sqrt{4\\pi} \\approx 3.5449077018",
         false},
        {"x^2 gives x", withVariable(9, "x", 2), "3.0x^1.0 / 1.0", "\\sqrt{9  x^{2.0}} = 3  x",
         false},
        {"missing numerator", {std::nullopt}, "? / 1.0", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that the flag read below can come from this root and no
        // earlier one.
        KivoMathOperation fresh;
        // A copy, since squareRoot changes its argument and the table is constant.
        Digit d = c.d.digit();
        const auto step = fresh.squareRoot(d);
        EXPECT_EQ(describe(d), c.result);
        EXPECT_EQ(settled(step), c.step);
        EXPECT_EQ(fresh.negativeSqrt(), c.negative);
    }
}

// Cancelling yields a result when something was cancelled and none otherwise; the divisor can be
// read in both cases.
TEST_F(KivoMathOperationTest, CancelDown) {
    // One more than the largest std::int64_t. The negative value still fits into that type, the
    // positive one does not, which is why the table tests both.
    constexpr double twoTo63 = 9223372036854775808.0;
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        D d;
        const char* result;
        std::optional<std::string> step;
        std::int64_t divisor;
    };
    // For 6/-8 the divisor is -2 rather than 2, so the division also moves the sign up: -3/4. The
    // divisor of 6.5/4 is found from 6 and 4, then applied to the real values, giving 3.25/2.
    // Large, infinite and undefined parts must come back without a result: (2^53 + 2)/2 is left
    // alone although both parts are even.
    const std::vector<Case> cases = {
        {"6/-8", number(6, -8), "-3.0 / 4.0",
         "\\frac{6 : (-2)}{(-8) : (-2)} =  \\left(-\\frac{3}{4}\\right)", -2},
        {"7/5", number(7, 5), "none", std::nullopt, 1},
        {"1.5/1.5", number(1.5, 1.5), "none", std::nullopt, 1},
        {"pi/pi", {1, 1, {pi}, {pi}}, "1.0 / 1.0", "\\frac{\\pi : \\pi}{\\pi : \\pi} =  1", 1},
        {"6.5/4 tests the truncated values", number(6.5, 4), "3.25 / 2.0",
         "\\frac{6.5 : 2}{4 : 2} =  \\frac{3.25}{2}", 2},
        // Beyond 2^53 a part may be a rounding of the whole number it stands for: nothing is
        // cancelled.
        {"-2^63/-2^63", number(-twoTo63, -twoTo63), "none", std::nullopt, -1},
        {"2^62/2^61", number(twoTo63 / 2, twoTo63 / 4), "none", std::nullopt, 1},
        {"(2^53 + 2)/2", number(9007199254740994.0, 2), "none", std::nullopt, 1},
        {"-2^63/3", number(-twoTo63, 3), "none", std::nullopt, 1},
        {"2^63 is beyond the range", number(twoTo63, 2), "none", std::nullopt, 1},
        {"1e300/10", number(1e300, 10), "none", std::nullopt, 1},
        {"infinite numerator", number(inf, 2), "none", std::nullopt, 1},
        {"infinite denominator", number(4, inf), "none", std::nullopt, 1},
        {"not a number", number(std::nan(""), 4), "none", std::nullopt, 1},
        {"missing numerator", {std::nullopt, 4}, "none", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reduction = operation.cancelDown(c.d.digit());
        EXPECT_EQ(describe(reduction.result), c.result);
        if (c.step || !reduction.result) {
            // With no result there must be no step either. The text is compared as it comes,
            // without passing through settledLatex.
            EXPECT_EQ(reduction.step, c.step);
        } else {
            EXPECT_TRUE(reduction.step.has_value());
        }
        // The divisor is set by each call, also when nothing was cancelled; it is then 1, or -1
        // for the pair of equal negative numbers.
        EXPECT_EQ(operation.divisor(), c.divisor);
    }
}

TEST(KivoMathOperationReset, ResetForNewCalculationClearsEveryFlag) {
    KivoMathOperation shared;
    shared.setWithFraction(true);
    Digit negative(-4.0, 1.0);
    // The root of a negative number raises the flag, and cancelling 6/8 on the next line leaves a
    // divisor behind.
    shared.squareRoot(negative);
    shared.cancelDown(Digit(6.0, 8.0));
    // Makes sure that there is something to clear; otherwise the checks after the reset could pass
    // on an object that was never changed. For the divisor this tests that a value is present.
    ASSERT_TRUE(shared.withFraction() && shared.negativeSqrt() && shared.divisor());

    shared.resetForNewCalculation();

    EXPECT_FALSE(shared.withFraction());
    EXPECT_FALSE(shared.negativeSqrt());
    // After a reset the divisor is absent, which differs from the 1 that a call with nothing to
    // cancel leaves.
    EXPECT_EQ(shared.divisor(), std::nullopt);
}

} // namespace
} // namespace quarvel
