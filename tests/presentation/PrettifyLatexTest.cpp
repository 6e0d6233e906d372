/*
 * Checks prettifyLatex(), which tidies a LaTeX string for display: it trims spaces and zero
 * fractions, merges neighbouring signs, writes products with \cdot and lets matched parentheses
 * grow. Most tests are tables of input and expected output run by expectAll(), which also feeds
 * each result back in. The last test takes broken or unusual inputs and checks only that the added
 * \left and \right balance.
 */
#include "presentation/PrettifyLatex.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quarvel {
namespace {

struct Case {
    std::string input;
    std::string expected;
};

// A mismatch does not end the loop, so one run reports all failing rows, each with its input.
void expectAll(const std::vector<Case>& cases) {
    for (const auto& [input, expected] : cases) {
        const std::string actual = prettifyLatex(input);
        EXPECT_EQ(actual, expected) << "input: " << input;
        // The rules come to rest: the result goes through unchanged.
        EXPECT_EQ(prettifyLatex(actual), actual) << "not at rest: " << actual;
    }
}

TEST(PrettifyLatex, SpacingAndZeroFractions) {
    // A \quad is followed by two spaces in the result, and the second pass must not collapse them
    // as it does in "a  b". A point before a space goes too: "1. 5" becomes "1 5".
    expectAll({
        {"a  b", "a b"},
        {"a    b", "a b"},
        {"a\\quad b", "a\\quad  b"},
        {"x.0\\quad y", "x\\quad  y"},
        {"1. 5", "1 5"},
        {"5.0", "5"},
        {"3.0 + 4", "3 + 4"},
        {"2.05", "2.05"},
        {"\\frac{1.0}{2}", "\\frac{1}{2}"},
        {"0.05 + 3.0", "0.05 + 3"}, // the end drops; the first ".0" is followed by a digit
        {"0.05 + 3.0 + 1", "0.05 + 3.0 + 1"}, // only the first ".0" is looked at
    });
}

TEST(PrettifyLatex, SignsAndProducts) {
    // Several rules meet in the first row: * becomes \cdot, +- becomes - and the pair of
    // parentheses grows. A factor of one is dropped from "1x", and a zero term goes together with
    // the plus after it, so "0x + 3" leaves "3".
    expectAll({
        {"x*(2+-3)", "x\\cdot \\left(2-3\\right)"},
        {"12.5 - -3", "12.5 +3"},
        {"a + 1x", "a +x"},
        {"y = 0x + 3", "y = 3"},
        {"a-+b", "a-b"},
        {"a+ -b", "a-b"},
        {"a- +b", "a-b"},
        {"a+ +b", "a+b"},
        {"a++b", "a+b"},
        {"a---b", "a-b"},
        {"x =+2", "x =2"},
        {"2*3*4", "2\\cdot 3\\cdot 4"},
    });
}

TEST(PrettifyLatex, MatchedParenthesesGrowInTheirGroup) {
    // Parentheses pair up only inside one brace group and one table cell: "(a &= b)" has an &
    // between them and stays plain, while "(c)" grows. Pairs that already carry \left and \right
    // are not marked twice, and \text keeps its content.
    expectAll({
        {"(a+b)", "\\left(a+b\\right)"},
        {"((a))", "\\left(\\left(a\\right)\\right)"},
        {"\\left(a\\right)", "\\left(a\\right)"},
        {"(a", "(a"},
        {"a)", "a)"},
        {") (", ") ("},
        {"(a (b)", "(a \\left(b\\right)"},
        {"\\frac{(a}{b)}", "\\frac{(a}{b)}"},
        {"\\frac{(a)}{b}", "\\frac{\\left(a\\right)}{b}"},
        {"\\begin{eqalign}(a &= b) \\\\ (c) &= d\\end{eqalign}",
         "\\begin{eqalign}(a &= b) \\\\ \\left(c\\right) &= d\\end{eqalign}"},
        {"\\text{(see)} (x)", "\\text{(see)} \\left(x\\right)"},
        {"\\left[ (a \\right] )", "\\left[ \\left(a \\right] \\right)"},
    });
}

TEST(PrettifyLatex, RomanItemLabelsStayPlain) {
    // A ")" after a Roman numeral counts as a label only while no parenthesis is open. In "II) a
    // (see I) b" the second one closes "(see" and therefore grows.
    expectAll({
        {"I) x + y = 5", "I) x + y = 5"},
        {"III) a and II) b", "III) a and II) b"},
        {"II) a (see I) b", "II) a \\left(see I\\right) b"},
        {"IV) (x)", "IV) \\left(x\\right)"},
    });
}

// A coloured part is spaced as it would be uncoloured: after "=", at the start of a row, in an
// exponent or index and in a fraction no space is added in front of it.
TEST(PrettifyLatex, ColoursAddNoSpace) {
    expectAll({
        {"\\color{#ff0000}{(a)}+\\color{#00ff00}{b}",
         "\\color{#ff0000}{\\left(a\\right)}+\\color{#00ff00}{b}"},
        {"a  b \\color{#112233}{c}", "a b \\color{#112233}{c}"},
        {"= \\color{#ff3333}{P}", "= \\color{#ff3333}{P}"},
        {"(1-0.3)^{\\color{#ff3333}{5-2}}", "\\left(1-0.3\\right)^{\\color{#ff3333}{5-2}}"},
        {"x^{ \\color{#009900}{3}}", "x^{ \\color{#009900}{3}}"},
        {"a_{\\color{#5774f7}{1}} + \\color{#5774f7}{b}^{2}",
         "a_{\\color{#5774f7}{1}} + \\color{#5774f7}{b}^{2}"},
        {"\\frac{\\color{#ff3333}{a}}{b}", "\\frac{\\color{#ff3333}{a}}{b}"},
        {"\\color{#ff3333}{a}", "\\color{#ff3333}{a}"},
    });
}

TEST(PrettifyLatex, LeftAndRightAlwaysBalance) {
    const std::vector<std::string> inputs = {
        "(((",
        ")))",
        "(a)(b))((c)",
        "\\frac{(}{)}",
        "{(}{)}",
        "(a&b)(c)",
        "II) (a) III)",
        "\\text{(}x)",
        "\\sqrt{(a}+b)",
        "((a)\\\\(b))",
        "}{)(}{",
        "\\left(",
        "(\\right)",
        "",
        "\\",
    };
    for (const auto& input : inputs) {
        const std::string output = prettifyLatex(input);
        std::size_t lefts = 0;
        std::size_t rights = 0;
        for (auto at = output.find("\\left"); at != std::string::npos;
             at = output.find("\\left", at + 1)) {
            ++lefts;
        }
        for (auto at = output.find("\\right"); at != std::string::npos;
             at = output.find("\\right", at + 1)) {
            ++rights;
        }
        // Takes off what the input itself contained, so that only added commands are compared. For
        // "\left(" left as it is, both sides are 1 - 1 = 0 and 0 - 0 = 0. The count is at most
        // one, so a new input with two of either would need a real count here.
        const std::size_t inputLefts = input.find("\\left") != std::string::npos ? 1 : 0;
        const std::size_t inputRights = input.find("\\right") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lefts - inputLefts, rights - inputRights) << "input: " << input << "\n"
                                                            << "output: " << output;
    }
}

} // namespace
} // namespace quarvel
