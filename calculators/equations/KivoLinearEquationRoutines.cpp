// The nine routines that compute the missing values of y = m · x + n, each with its steps.
#include "calculators/equations/KivoLinearEquation.h"
#include "calculators/equations/LinearFunctionLatex.h"
#include "core/LocalizedString.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quarvel {

namespace {

using linear_function::kGreen;
using linear_function::kRed;

// "y_{1} = m  \cdot x_{1} + n" for the point with that index.
std::string generalEquation(std::string_view index) {
    // The index arrives as a string_view, which operator+ does not join to a std::string, so it is
    // copied first.
    const std::string i(index);
    return "y_{" + i + "} = m  \\cdot x_{" + i + "} + n";
}

// A decimal sum: what cancels down to the noise of binary arithmetic is 0 (0.3 - 0.1 · 3), so
// that the value texts may write every other small value as it is. The noise lies past the
// fifteenth digit of the terms: 10^12 + 1 - 10^12 is 1.
Fraction decimalSum(double a, double b) {
    // The bound is relative to the larger term. For 0.3 - 0.1 · 3 the sum is about -5.6e-17 and
    // the bound 3e-16, so the result is 0; for 10^12 + 1 - 10^12 the last sum is 1 and the bound
    // 0.001, so the 1 stays.
    constexpr double noise = 1e-15;
    const double sum = a + b;
    // With an infinite term both sides of the comparison are infinite and it would hold, turning
    // the sum into 0; the finite check keeps infinity as it is. A NaN fails the check too and is
    // passed on.
    const bool cancels =
        std::isfinite(sum) && std::fabs(sum) <= noise * std::max(std::fabs(a), std::fabs(b));
    return Fraction{cancels ? 0.0 : sum, 1.0};
}

} // namespace

namespace {

using trigonometry::Ratio;

std::optional<Ratio> negated(const std::optional<Ratio>& value) {
    // The sign is carried by the numerator and the denominator stays untouched, which isLess
    // relies on when it reads a sign. A missing ratio stays missing.
    return value ? std::optional<Ratio>(Ratio{-value->numerator, value->denominator})
                 : std::nullopt;
}

double numeric(const Fraction& value) {
    // The numerator is read without a check, so the value has to be given. Values built with
    // denominator 1 come back unchanged.
    return *value.z / value.n;
}

} // namespace

KivoLinearEquation::Term KivoLinearEquation::exactTerm(const Ratio& exact) const {
    // The ratio 1/3 becomes the fraction 1/3 with fractions on, else 0.333... over 1. Either way
    // the ratio itself travels along in the term, so the next operation starts from it and not
    // from the rounded double.
    const Fraction value = withFraction_ ? Fraction{static_cast<double>(exact.numerator),
                                                    static_cast<double>(exact.denominator)}
                                         : Fraction{static_cast<double>(exact.value()), 1.0};
    return {value, exact};
}

// No exact calculation backs a double computed without the exact fractions: the writer may take
// it for a short decimal (7 for 7 - 9.98 \cdot 10^{-298}), so it is always shown rounded.
KivoLinearEquation::Term KivoLinearEquation::doubleTerm(double value) const {
    return {Fraction{value, 1.0}, std::nullopt, true};
}

KivoLinearEquation::Term KivoLinearEquation::add(const Term& a, const Term& b) {
    if (!computesExactly()) {
        return {addFractions(a.value, b.value), std::nullopt};
    }
    // Both terms need a ratio and the sum must have one as well. Otherwise the result is a double
    // without a ratio, and each later operation on that result takes the double path too.
    if (const auto exact = a.exact && b.exact ? plus(*a.exact, *b.exact) : std::nullopt) {
        return exactTerm(*exact);
    }
    // The 0.0 is a placeholder that is replaced at once; doubleTerm is used for its rounded mark
    // and missing ratio, while decimalSum supplies the value with the noise of a cancelled sum
    // removed.
    Term sum = doubleTerm(0.0);
    sum.value = decimalSum(numeric(a.value), numeric(b.value));
    return sum;
}

KivoLinearEquation::Term KivoLinearEquation::subtract(const Term& a, const Term& b) {
    if (!computesExactly()) {
        return {subtractFractions(a.value, b.value), std::nullopt};
    }
    // Subtraction goes through add, so it shares the exact path and the noise rule. The double and
    // the ratio of b must be negated together, or the two forms of one term would disagree.
    return add(a, {Fraction{-numeric(b.value), 1.0}, negated(b.exact), b.rounded});
}

KivoLinearEquation::Term KivoLinearEquation::multiply(const Term& a, const Term& b) {
    if (!computesExactly()) {
        return {multiplyFractions(a.value, b.value), std::nullopt};
    }
    if (const auto exact = a.exact && b.exact ? times(*a.exact, *b.exact) : std::nullopt) {
        return exactTerm(*exact);
    }
    // A product has no cancelling terms, so the noise rule of decimalSum is not needed here.
    return doubleTerm(numeric(a.value) * numeric(b.value));
}

KivoLinearEquation::Term KivoLinearEquation::divide(const Term& a, const Term& b) {
    if (!computesExactly()) {
        return {divideFractions(a.value, b.value), std::nullopt};
    }
    if (const auto exact = a.exact && b.exact ? dividedBy(*a.exact, *b.exact) : std::nullopt) {
        return exactTerm(*exact);
    }
    return doubleTerm(numeric(a.value) / numeric(b.value));
}

bool KivoLinearEquation::isLess(const Term& a, const Term& b) const {
    // Values apart only beyond a double's digits are told apart by their exact difference.
    if (const auto difference = computesExactly() && a.exact && b.exact
                                    ? plus(*a.exact, *negated(b.exact))
                                    : std::nullopt) {
        // The sign of the numerator decides, which holds as long as denominators are positive.
        // 2^53 and 2^53 + 1 are the same double, yet their exact difference of -1 still orders
        // them.
        return difference->numerator < 0;
    }
    return numeric(a.value) < numeric(b.value);
}

// Needs all four coordinates, and fills in m first, then n, because the intercept is computed from
// the slope. For P1(3|7) and P2(1|3) the points swap: dy = 7 - 3 = 4, dx = 3 - 1 = 2, m = 2, then
// n = 7 - 2 · 3 = 1.
void KivoLinearEquation::solveFromTwoPoints() {
    // The slope is taken left to right; the intercept always from point 1.
    const bool swapped = isLess(term(Value::x2), term(Value::x1));
    // x and y are swapped by the same flag, so each pair still belongs to one point. With equal x
    // values isLess is false and point 1 counts as the left one.
    const Term xL = term(swapped ? Value::x2 : Value::x1);
    const Term yL = term(swapped ? Value::y2 : Value::y1);
    const Term xR = term(swapped ? Value::x1 : Value::x2);
    const Term yR = term(swapped ? Value::y1 : Value::y2);
    // Words as indexes, set upright as words rather than as a product of letters.
    const std::string left = LocalizedString::left();
    const std::string right = LocalizedString::right();
    const std::string xDifference = text(xR) + " - " + text(xL);

    output_.addStep(output_.nextStepTitle(LocalizedString::insert()),
                    "m = \\frac{y_{\\text{" + right + "}} - y_{\\text{" + left + "}}}{x_{\\text{" +
                        right + "}} - x_{\\text{" + left + "}}}");

    const Term dy = subtract(yR, yL);
    output_.addStep(output_.nextStepTitle(LocalizedString::calculateTheNumerator()),
                    "m = \\frac{\\color{#ff3333}{" + text(yR) + " - " + text(yL) + "}}{" +
                        xDifference + "} = \\frac{\\color{#009900}{" + text(dy) + "}}{" +
                        xDifference + "}");

    // Since the right point has the larger x, this difference does not come out negative, and the
    // sign of the slope comes from dy alone.
    const Term dx = subtract(xR, xL);
    output_.addStep(output_.nextStepTitle(LocalizedString::calculateTheDenominator()),
                    "m = \\frac{" + text(dy) + "}{\\color{" + std::string(kRed) + "}{" +
                        xDifference + "}} = \\frac{" + text(dy) + "}{\\color{" +
                        std::string(kGreen) + "}{" + text(dx) + "}}");

    // The slope has to be stored before the next line reads its text and before the product below
    // takes it as a term.
    assign(Value::m, divide(dy, dx));
    const std::string m = text(Value::m);
    const std::string x1 = text(Value::x1);
    const std::string y1 = text(Value::y1);
    output_.addStep(output_.nextStepTitle(LocalizedString::division()),
                    "m = \\color{#ff3333}{\\frac{" + text(dy) + "}{" + text(dx) +
                        "}} = \\color{#009900}{" + m + "}");

    output_.addStep(output_.nextStepTitle(""), generalEquation("1"));
    output_.addStep(output_.nextStepTitle(LocalizedString::insert()),
                    y1 + " = " + m + " \\cdot " + x1 + " + n \\quad | - (" + m + "  \\cdot " + x1 +
                        ")");

    // The product uses the stored term of m, not its displayed text, so rounding in the display
    // does not reach n.
    const Term p = multiply(term(Value::m), term(Value::x1));
    output_.addStep(output_.nextStepTitle(LocalizedString::multiplication()),
                    y1 + " - \\color{" + std::string(kRed) + "}{" + m + " \\cdot " + x1 + "} = " +
                        y1 + " - \\color{" + std::string(kGreen) + "}{" + text(p) + "} = n");

    assign(Value::n, subtract(term(Value::y1), p));
    output_.addStep(output_.nextStepTitle(LocalizedString::subtraction()),
                    "\\color{#ff3333}{" + y1 + " - " + text(p) + "} = \\color{#009900}{" +
                        text(Value::n) + "} = n");

    output_.addStep(LocalizedString::result(), functionLatex(false, false));
}

// Solves n = y - m · x for whichever point is passed, with m and both of its coordinates given.
// For m = 2 and the point (3|7) the product is 6 and n is 1.
void KivoLinearEquation::solveIntercept(PointRef point) {
    output_.addStep(output_.nextStepTitle(""), generalEquation(point.index));
    // This line belongs before the assignment below, while n is still the unknown of the equation.
    output_.addStep(output_.nextStepTitle(LocalizedString::insert()), functionLatex(true, false));

    const std::string x = text(point.x);
    const std::string y = text(point.y);
    const Term p = multiply(term(Value::m), term(point.x));
    output_.addStep(output_.nextStepTitle(LocalizedString::multiplication()),
                    y + " - \\color{" + std::string(kRed) + "}{" + text(Value::m) + "  \\cdot " +
                        x + "} = " + y + " - \\color{" + std::string(kGreen) + "}{" + text(p) +
                        "} = n");

    assign(Value::n, subtract(term(point.y), p));
    output_.addStep(output_.nextStepTitle(LocalizedString::subtraction()),
                    "\\color{#ff3333}{" + y + " - " + text(p) + "} = \\color{#009900}{" +
                        text(Value::n) + "} = n");

    output_.addStep(LocalizedString::result(), functionLatex(false, false));
}

// Solves m = (y - n) / x, so x has to be other than 0. For the point (3|7) and n = 1 the numerator
// is 6 and m is 2.
void KivoLinearEquation::solveSlope(PointRef point) {
    const std::string x = text(point.x);
    const std::string y = text(point.y);
    const std::string n = text(Value::n);
    output_.addStep(output_.nextStepTitle(""), generalEquation(point.index));
    output_.addStep(output_.nextStepTitle(LocalizedString::insert()), functionLatex(false, true));
    output_.addStep(output_.nextStepTitle(""),
                    y + " - " + n + " = m  \\cdot " + x + " \\quad | : " + x);

    // The difference is kept as a term: the steps show its text, while the division below works on
    // the value and its ratio.
    const Term d = subtract(term(point.y), term(Value::n));
    output_.addStep(output_.nextStepTitle(LocalizedString::calculateTheNumerator()),
                    "\\frac{\\color{#ff3333}{" + y + " - " + n + "}}{" + x +
                        "} = \\frac{\\color{#009900}{" + text(d) + "}}{" + x + "} = m");

    assign(Value::m, divide(d, term(point.x)));
    output_.addStep(output_.nextStepTitle(LocalizedString::division()),
                    "\\color{#ff3333}{\\frac{" + text(d) + "}{" + x + "}} = \\color{#009900}{" +
                        text(Value::m) + "} = m");

    output_.addStep(LocalizedString::result(), functionLatex(false, false));
}

// Solves x = (y - n) / m, which needs a slope other than 0. For y = 7, n = 1 and m = 2 the
// numerator is 6 and x is 3.
void KivoLinearEquation::solveX(PointRef point) {
    // The coordinate has no value until the assignment below, so the steps before it write its
    // name.
    const std::string xName = "x_{" + std::string(point.index) + "}";
    const std::string y = text(point.y);
    const std::string m = text(Value::m);
    const std::string n = text(Value::n);
    output_.addStep(output_.nextStepTitle(""), generalEquation(point.index));
    output_.addStep(output_.nextStepTitle(LocalizedString::insert()), functionLatex(true, true));
    output_.addStep(output_.nextStepTitle(""),
                    y + " - " + n + " = " + m + " \\cdot " + xName + " \\quad | : " + m);

    const Term d = subtract(term(point.y), term(Value::n));
    output_.addStep(output_.nextStepTitle(LocalizedString::calculateTheNumerator()),
                    "\\frac{\\color{#ff3333}{" + y + " - " + n + "}}{" + m +
                        "} = \\frac{\\color{#009900}{" + text(d) + "}}{" + m + "} = " + xName);

    // The point's x names the slot to write, so the same routine fills x of either point.
    assign(point.x, divide(d, term(Value::m)));
    output_.addStep(output_.nextStepTitle(LocalizedString::division()),
                    "\\color{#ff3333}{\\frac{" + text(d) + "}{" + m + "}} = \\color{#009900}{" +
                        text(point.x) + "} = " + xName);

    output_.addStep(LocalizedString::result(), xName + " = " + text(point.x));
}

// The equation already stands solved for y, so nothing is rearranged: one product, then one sum.
// For m = 2, x = 3 and n = 1 that is 6 + 1 = 7.
void KivoLinearEquation::solveY(PointRef point) {
    const std::string yName = "y_{" + std::string(point.index) + "}";
    const std::string n = text(Value::n);
    output_.addStep(output_.nextStepTitle(LocalizedString::insert()), generalEquation(point.index));

    const Term p = multiply(term(Value::m), term(point.x));
    output_.addStep(output_.nextStepTitle(LocalizedString::multiplication()),
                    functionLatex(true, true) + " = \\color{#009900}{" + text(p) + " + " + n + "}");

    // Adding the stored term of n instead of its text lets the sum stay exact when both terms have
    // a ratio.
    assign(point.y, add(p, term(Value::n)));
    output_.addStep(output_.nextStepTitle(LocalizedString::addition()),
                    yName + " = \\color{#ff3333}{" + text(p) + " + " + n + "} = \\color{#009900}{" +
                        text(point.y) + "}");

    // The result is the coordinate and not the function, since m and n were given from the start.
    output_.addStep(LocalizedString::result(), yName + " = " + text(point.y));
}

} // namespace quarvel
