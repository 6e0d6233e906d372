/*
 * Feeds random formula texts to the evaluator and checks that each run ends in a finite number or
 * in no result, within the pass limit. Half of the texts are built from a grammar, the other half
 * are loose token sequences, and each comes with its own random set of values. All draws share one
 * engine with a fixed seed, so an added or reordered draw changes every text after it.
 */
#include "core/KivoFormulaCalculation.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using quarvel::FormulaFields;
using quarvel::FormulaValues;
using quarvel::KivoFormulaCalculation;

namespace {

constexpr std::array<std::string_view, 12> kNumbers = {
    "0", "1", "2", "3", "2.5", "10", "0.001", "90", "180", "1000000", "7000", ".5"};
constexpr std::array<std::string_view, 5> kKeys = {"r", "a", "b", "x", "h_1"};

// Source of texts and values, all drawn from random_. The same seed need not give the same texts
// everywhere: the library's distribution is implementation-defined, and so is the order in which
// the operands of a + are evaluated.
class FormulaGenerator {
public:
    explicit FormulaGenerator(unsigned seed) : random_(seed) {}

    // Draws from 0 to n - 1, so below(3) gives 0, 1 or 2. n must be at least 1, since n - 1 would
    // wrap around for 0.
    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    // Well-formed formulas from the grammar the catalogues use.
    std::string expression(int depth) {
        // Ends the recursion: each nested call gets a smaller depth. With at most two nested calls
        // per level, depth 4 yields no more than 16 leaves.
        if (depth <= 0) {
            return leaf();
        }
        const int inner = depth - 1;
        // Cases 12 to 15 have no branch of their own and end in a leaf, so a quarter of the draws
        // stop early and the texts vary in size.
        switch (below(16)) {
        case 0:
            return expression(inner) + " \\cdot " + expression(inner);
        case 1:
            return expression(inner) + " + " + expression(inner);
        case 2:
            return expression(inner) + " - " + expression(inner);
        case 3:
            return "\\frac{" + expression(inner) + "}{" + expression(inner) + "}";
        case 4:
            return "\\sqrt{" + expression(inner) + "}";
        case 5:
            return "\\sqrt[" + leaf() + "]{" + expression(inner) + "}";
        case 6:
            return leaf() + "^{" + expression(inner) + "}";
        case 7:
            return "(" + expression(inner) + ")";
        case 8:
            return "\\left(" + expression(inner) + "\\right)";
        case 9: {
            constexpr std::array<std::string_view, 6> kFunctions = {
                "\\sin", "\\cos", "\\tan", "\\arcsin", "\\arccos", "\\arctan"};
            // Drawn once and used for both ends, so that the opening and closing signs match.
            const bool braces = below(2) == 0;
            return std::string(kFunctions[below(kFunctions.size())]) + (braces ? "{" : "(") +
                   expression(inner) + (braces ? "}" : ")");
        }
        case 10:
            // The inner text may itself start with a minus, so "--r" can come out of the grammar
            // too.
            return "-" + expression(inner);
        case 11:
            // A compound base needs the parentheses: in "a + b^{2}" the power would apply to b
            // alone.
            return "(" + expression(inner) + ")^{" + leaf() + "}";
        default:
            return leaf();
        }
    }

    // Any sequence of the grammar's tokens, balanced or not.
    std::string tokenSoup() {
        constexpr std::array<std::string_view, 40> kTokens = {
            "\\frac{",   "}{",        "}",       "{",        "\\sqrt{", "\\sqrt[", "]{",
            "]",         "[",         "^{",      "\\cdot",   "+",       "-",       "*",
            "(",         ")",         "\\pi",    "\\sin(",   "\\cos{",  "\\tan(",  "\\arcsin(",
            "\\arccos{", "\\arctan(", "\\left(", "\\right)", "=",       ",",       " ",
            "^{\\circ}", "Grad",      "/",       "\\infty",  "NaN",     "inf",     "1e5",
            "0x1",       "\\",        "§",       "--",       "++"};
        std::string text;
        // Between 1 and 30 pieces, so the text is never empty.
        const std::size_t length = 1 + below(30);
        for (std::size_t i = 0; i < length; ++i) {
            // Pieces are joined without a separator and can merge: "2.5" followed by ".5" becomes
            // "2.5.5", and "10" followed by "r" becomes "10r".
            switch (below(3)) {
            case 0:
                text += kNumbers[below(kNumbers.size())];
                break;
            case 1:
                text += kKeys[below(kKeys.size())];
                break;
            default:
                text += kTokens[below(kTokens.size())];
                break;
            }
        }
        return text;
    }

    FormulaValues values() {
        constexpr std::array<double, 10> kValues = {0, 1, -1, 2.5, -3, 0.5, 1e-12, 1e12, -7000, 45};
        FormulaValues result;
        for (const auto key : kKeys) {
            // Leaves out a key one time in four, so formulas with missing values are tried as
            // well.
            if (below(4) != 0) {
                result[std::string(key)] = kValues[below(kValues.size())];
            }
        }
        return result;
    }

private:
    // A third of the leaves are keys. One in eight of the rest is \\pi, and the others are
    // numbers.
    std::string leaf() {
        if (below(3) == 0) {
            return std::string(kKeys[below(kKeys.size())]);
        }
        if (below(8) == 0) {
            return "\\pi";
        }
        return std::string(kNumbers[below(kNumbers.size())]);
    }

    std::mt19937 random_;
};

// No crash, no endless pass loop: every text ends in a finite number or in no result, well
// before the pass limit.
TEST(FormulaEvaluatorFuzz, randomFormulasEndInANumberOrNothing) {
    FormulaGenerator generator(20240611);
    const std::vector<std::string> given = {"r", "a"};
    int numbers = 0;
    constexpr int kFormulas = 4000;
    for (int i = 0; i < kFormulas; ++i) {
        const bool wellFormed = i % 2 == 0;
        const std::string latex =
            wellFormed ? "y = " + generator.expression(1 + static_cast<int>(generator.below(4)))
                       : generator.tokenSoup();
        // 7 is odd, so the relations fall on grammar texts (i = 0, 14) as well as on token
        // sequences (i = 7, 21).
        const FormulaFields formula{i % 7 == 0 ? "Relation" : "Equation", given, latex};
        const FormulaValues values = generator.values();

        std::size_t passes = 0;
        KivoFormulaCalculation calculation;
        // The callback holds a reference to passes, so passes is declared before the calculation
        // and outlives it. Each trace call counts as one pass.
        calculation.setTrace([&passes](std::string_view) { ++passes; });
        const auto result = calculation.evaluate(formula, values);

        const auto substituted = KivoFormulaCalculation::substituteValues(formula, values);
        // The limit grows out of the text after the values are put in. If that step gives nothing,
        // the limit is 0 and only a run without any pass is accepted below.
        const std::size_t limit =
            substituted ? KivoFormulaCalculation::passLimit(substituted->size()) : 0;
        EXPECT_TRUE(!result || std::isfinite(*result)) << latex;
        EXPECT_TRUE(passes == 0 || passes < limit) << latex << ": " << passes << " passes";
        numbers += result ? 1 : 0;
    }
    // The grammar's formulas mostly have values for their keys: a good share must compute.
    EXPECT_GT(numbers, kFormulas / 10);
}

} // namespace
