#pragma once

// The rewrite rules of the formula evaluator. Each rule looks for the leftmost occurrence of its
// construct whose operands are already plain numbers, writes the value in its place (with a "+"
// in front, which the next normalisation absorbs after a sign or an opening bracket) and tells
// whether it rewrote the text. Operands are always the text up to the first closing character:
// brackets are not matched by nesting, so an outer construct waits for its inner ones.

#include "core/WideNumber.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

struct FormulaRewriteRule {
    std::string_view name;
    bool (*rewrite)(std::string& text);
};

class FormulaRewriteRules {
public:
    // The rules in the order a pass tries them; the first one that rewrites ends the pass.
    static const std::array<FormulaRewriteRule, 15>& inPassOrder();

    // Angles in degrees, reduced by whole quarter turns in degrees before the radian measure is
    // taken; exact 0, 1 and -1 at the multiples of 90.
    static bool rewriteSin(std::string& text);
    static bool rewriteArcsin(std::string& text);
    static bool rewriteCos(std::string& text);
    static bool rewriteArccos(std::string& text);
    static bool rewriteTan(std::string& text);
    static bool rewriteArctan(std::string& text);
    // \angleopposite{x}{y}{z}: the angle between the sides x and y, opposite z, from the sides
    // sorted by size (Kahan's form), so that a needle triangle keeps its smallest angle. No
    // result where the sides make no triangle.
    static bool rewriteAngleOpposite(std::string& text);
    // \arccotangle{x}{y}: 90° - arctan(x / y) as the angle of the point (x, y) from 0° to 180°,
    // so that an angle near either end keeps its own digits. No result where y is 0.
    static bool rewriteArccotangle(std::string& text);
    // A number in round brackets loses its brackets.
    static bool rewriteParentheses(std::string& text);
    // base^{exponent}; a bracketed negative base keeps its sign: (-2)^{2} is 4.
    static bool rewritePower(std::string& text);
    // op is '*', '+' or '-'; sums and differences never take a factor of a product or a base.
    static bool rewriteOperator(std::string& text, char op);
    static bool rewriteProduct(std::string& text) { return rewriteOperator(text, '*'); }
    static bool rewriteSum(std::string& text) { return rewriteOperator(text, '+'); }
    static bool rewriteDifference(std::string& text) { return rewriteOperator(text, '-'); }
    // \sqrt{r} and \sqrt[n]{r}.
    static bool rewriteSquareRoot(std::string& text);
    // \frac{a}{b}.
    static bool rewriteFraction(std::string& text);

    // The value of a number text: what C strtold reads from the whole text in the C locale,
    // without leading blanks; absent for anything else, for NaN and beyond the range of a
    // double.
    static std::optional<WideReal> numberValue(std::string_view text);

    // How a computed value is written into the text: every digit it has, positional, negative
    // values in brackets; "NaN" for a value that is no finite number or lies beyond the range
    // of a double, which ends the evaluation without a result.
    static std::string numberText(WideReal value);

    // Puts "+" and the replacement in place of target, which must stand at offset; false and
    // no change when it does not.
    static bool writeBack(std::string& text, std::size_t offset, std::string_view target,
                          std::string_view replacement);
};

} // namespace quarvel
