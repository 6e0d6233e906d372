/*
 * Pins the LaTeX texts that show reducing, expanding and multiplying fractions, the written-out
 * factorial, and the wrapping of long formulas. A small helper builds the fractions, and the
 * results are compared character by character, so blanks in the expected texts matter. Where a
 * builder can refuse, it returns an empty optional; a missing numerator is otherwise shown as a
 * question mark.
 */
#include "core/StepFormulaBuilders.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

const NaturalConstant pi = NaturalConstant::pi();

// Keeps the variable and its exponent consistent: a named variable gets the power 1, no variable
// the power 0.
Digit digit(std::optional<double> z, double n, std::string variable = "",
            std::vector<NaturalConstant> zConstants = {}) {
    Digit d(z, n);
    d.zVariable = std::move(variable);
    // Has to read the member and not the parameter, which has been moved from by now.
    d.powerOfZVariable = d.zVariable.empty() ? 0.0 : 1.0;
    d.zConstants = std::move(zConstants);
    return d;
}

TEST(ReductionEquationLatex, WritesPercentGNumbers) {
    struct Case {
        const char* input;
        Digit d;
        std::int64_t k;
        std::optional<std::string> expected;
    };
    // The fraction passed in is the already reduced one: 3/4 with factor 2 is first multiplied up
    // to 6/8, then shown divided back to 3/4. A factor of 1 or less has nothing to show and gives
    // no text. The two blanks before the second colon are part of the expected output.
    const std::vector<Case> cases = {
        {"3/4 by 2", digit(3, 4), 2, "\\frac{6 : 2}{8  : 2} = \\frac{3}{4}"},
        {"3/4 by 1", digit(3, 4), 1, std::nullopt},
        {"3/4 by 0", digit(3, 4), 0, std::nullopt},
        {"3/4 by -3", digit(3, 4), -3, std::nullopt},
        {"0.5/1e6 by 3", digit(0.5, 1e6), 3,
         "\\frac{1.5 : 3}{3000000  : 3} = \\frac{0.5}{1000000}"},
        {"3pi x/4 by 2 shows no constant or variable", digit(3, 4, "x", {pi}), 2,
         "\\frac{6 : 2}{8  : 2} = \\frac{3}{4}"},
        {"no numerator", digit(std::nullopt, 4), 2, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reductionEquationLatex(c.d, c.k), c.expected) << "input: " << c.input;
    }
}

TEST(StepFormulaBuilders, ReductionExpansionAndProduct) {
    struct Case {
        const char* input;
        std::string actual;
        const char* expected;
    };
    // Negative numbers are put in parentheses, as divisor and as factor alike. When a constant is
    // cancelled and the number is 1, only the constant is shown as divisor. The product is a plain
    // one if both denominators are 1; otherwise both are written out, even a 1, as in 2 times 3/5.
    // Constants appear in the reduction but not in the expansion or the product.
    const std::vector<Case> cases = {
        {"reduce 6/8 by 2", reductionLatex(digit(6, 8), {}, 2), "\\frac{6 : 2}{8 : 2}"},
        {"reduce 6/8 by -2", reductionLatex(digit(6, 8), {}, -2), "\\frac{6 : (-2)}{8 : (-2)}"},
        {"reduce 2pi/4 by pi", reductionLatex(digit(2, 4, "", {pi}), {pi}, 1),
         "\\frac{2\\pi : \\pi}{4 : \\pi}"},
        {"reduce 6x/8 by 2", reductionLatex(digit(6, 8, "x"), {}, 2), "\\frac{6 : 2}{8 : 2} x"},
        {"reduce missing numerator", reductionLatex(digit(std::nullopt, 8), {}, 2),
         "\\frac{? : 2}{8 : 2}"},
        {"expand 3/4 by 2", expansionLatex(digit(3, 4), 2), "\\frac{3 \\cdot 2}{4 \\cdot 2}"},
        {"expand -3pi x/4 by 2", expansionLatex(digit(-3, 4, "x", {pi}), 2),
         "\\frac{(-3) \\cdot 2}{4 \\cdot 2} x"},
        {"product 2 and 3", productLatex(digit(2, 1), digit(3, 1)), "2 \\cdot 3"},
        {"product 2/3 and 4/5", productLatex(digit(2, 3), digit(4, 5)),
         "\\frac{2 \\cdot 4}{3 \\cdot 5}"},
        {"product 2 and 3/5", productLatex(digit(2, 1), digit(3, 5)),
         "\\frac{2 \\cdot 3}{1 \\cdot 5}"},
        {"product -2pi and x", productLatex(digit(-2, 1, "", {pi}), digit(1, 1, "x")),
         "(-2) \\cdot 1"},
        {"product with missing numerator", productLatex(digit(std::nullopt, 1), digit(3, 1)),
         "? \\cdot 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << "input: " << c.input;
    }
}

TEST(FactorialProductLatex, FactorsFromOneToN) {
    // Anything below 2 gives the single factor 1, negative input included.
    const std::vector<std::pair<long long, const char*>> cases = {
        {-5, "1"}, {0, "1"}, {1, "1"}, {2, "1\\cdot 2"}, {4, "1\\cdot 2\\cdot 3\\cdot 4"},
    };
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(factorialProductLatex(n), expected) << "input: " << n;
    }
}

TEST(WrapLatex, BreaksLinesAfterMoreThanMaximumLettersAndDigits) {
    struct Case {
        const char* input;
        int maximum;
        const char* expected;
    };
    // The input is split at blanks, and a break follows the piece that takes the count above the
    // maximum; then counting restarts. With maximum 3, ab and cd make 4, so the line ends after
    // cd. Letters of command names count too: \frac{1}{2} has 6, which does not yet exceed 6.
    // Greek letters count once each, not per byte, and signs or braces do not count.
    const std::vector<Case> cases = {
        {"", 3, ""},
        {"   ", 3, ""},
        {"a, b, c, d", 3, "a,b,c,d\\\\"},
        {"a, b, c", 3, "a,b,c"},
        {"a   b", 10, "ab"},
        {"ab cd ef gh", 3, "abcd\\\\efgh\\\\"},
        {"ab cd ef", 3, "abcd\\\\ef"},
        {"αβ γδ", 3, "αβγδ\\\\"},
        {"\\frac{1}{2} \\frac{3}{4}", 6, "\\frac{1}{2}\\frac{3}{4}\\\\"},
        {"{ } + - ( )", 0, "{}+-()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapLatex(c.input, c.maximum), c.expected)
            << "input: '" << c.input << "' max " << c.maximum;
    }
}

TEST(WrapLatex, KeepsTheBlanksThatLatexNeeds) {
    struct Case {
        const char* input;
        int maximum;
        const char* expected;
    };
    // A blank stays only where removing it would change the meaning: \cdot b without it would read
    // as the unknown command \cdotb. Before a digit or another backslash the name ends by itself,
    // so the blank goes. A backslash followed by a blank is a command of its own and is kept
    // whole. In the last row the break after \cdot replaces the blank, since \pi has 2 letters and
    // \cdot raises the count to 6.
    const std::vector<Case> cases = {
        {"a \\cdot b", 10, "a\\cdot b"},
        {"x = \\pi e", 10, "x=\\pi e"},
        {"\\alpha \\beta", 20, "\\alpha\\beta"},
        {"a \\cdot 2", 10, "a\\cdot2"},
        {"\\\\ x", 10, "\\\\x"},
        {"a\\ b", 10, "a\\ b"},
        {"a\\ b", 0, "a\\ \\\\b\\\\"},
        {"\\pi \\cdot r", 2, "\\pi\\cdot\\\\r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapLatex(c.input, c.maximum), c.expected)
            << "input: '" << c.input << "' max " << c.maximum;
    }
}

} // namespace
} // namespace quarvel
