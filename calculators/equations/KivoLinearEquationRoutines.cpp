// The nine routines that compute the missing values of y = m · x + n, each with its steps.
#include "calculators/equations/KivoLinearEquation.h"
#include "core/LocalizedString.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quarvel {

namespace {

constexpr std::string_view kRed = "#ff3333";
constexpr std::string_view kGreen = "#009900";

// "y_{1} = m  \cdot x_{1} + n" for the point with that index.
std::string generalEquation(std::string_view index) {
    const std::string i(index);
    return "y_{" + i + "} = m  \\cdot x_{" + i + "} + n";
}

// A decimal sum: what cancels down to the noise of binary arithmetic is 0 (0.3 - 0.1 · 3), so
// that the value texts may write every other small value as it is. The noise lies past the
// fifteenth digit of the terms: 10^12 + 1 - 10^12 is 1.
Fraction decimalSum(double a, double b) {
    constexpr double noise = 1e-15;
    const double sum = a + b;
    const bool cancels =
        std::isfinite(sum) && std::fabs(sum) <= noise * std::max(std::fabs(a), std::fabs(b));
    return Fraction{cancels ? 0.0 : sum, 1.0};
}

} // namespace

Fraction KivoLinearEquation::add(const Fraction& a, const Fraction& b) {
    if (withFraction_) {
        return addFractions(a, b);
    }
    return decimalSum(*a.z / a.n, *b.z / b.n);
}

Fraction KivoLinearEquation::subtract(const Fraction& a, const Fraction& b) {
    if (withFraction_) {
        return subtractFractions(a, b);
    }
    return decimalSum(*a.z / a.n, -(*b.z / b.n));
}

Fraction KivoLinearEquation::multiply(const Fraction& a, const Fraction& b) {
    if (withFraction_) {
        return multiplyFractions(a, b);
    }
    return Fraction{(*a.z / a.n) * (*b.z / b.n), 1.0};
}

Fraction KivoLinearEquation::divide(const Fraction& a, const Fraction& b) {
    if (withFraction_) {
        return divideFractions(a, b);
    }
    return Fraction{(*a.z / a.n) / (*b.z / b.n), 1.0};
}

void KivoLinearEquation::solveFromTwoPoints() {
    // The slope is taken left to right; the intercept always from point 1.
    const bool swapped = *x2_.z / x2_.n < *x1_.z / x1_.n;
    const Fraction& xL = swapped ? x2_ : x1_;
    const Fraction& yL = swapped ? y2_ : y1_;
    const Fraction& xR = swapped ? x1_ : x2_;
    const Fraction& yR = swapped ? y1_ : y2_;
    // Words as indexes, set upright as words rather than as a product of letters.
    const std::string left = LocalizedString::left();
    const std::string right = LocalizedString::right();
    const std::string xDifference = text(xR) + " - " + text(xL);

    output_.addStep(output_.nextStepTitle(LocalizedString::insert()),
                    "m = \\frac{y_{\\text{" + right + "}} - y_{\\text{" + left + "}}}{x_{\\text{" +
                        right + "}} - x_{\\text{" + left + "}}}");

    const Fraction dy = subtract(yR, yL);
    output_.addStep(output_.nextStepTitle(LocalizedString::calculateTheNumerator()),
                    "m = \\frac{\\color{#ff3333}{" + text(yR) + " - " + text(yL) + "}}{" +
                        xDifference + "} = \\frac{\\color{#009900}{" + text(dy) + "}}{" +
                        xDifference + "}");

    const Fraction dx = subtract(xR, xL);
    output_.addStep(output_.nextStepTitle(LocalizedString::calculateTheDenominator()),
                    "m = \\frac{" + text(dy) + "}{\\color{" + std::string(kRed) + "}{" +
                        xDifference + "}} = \\frac{" + text(dy) + "}{\\color{" +
                        std::string(kGreen) + "}{" + text(dx) + "}}");

    m_ = divide(dy, dx);
    output_.addStep(output_.nextStepTitle(LocalizedString::division()),
                    "m = \\color{#ff3333}{\\frac{" + text(dy) + "}{" + text(dx) +
                        "}} = \\color{#009900}{" + text(m_) + "}");

    output_.addStep(output_.nextStepTitle(""), generalEquation("1"));
    output_.addStep(output_.nextStepTitle(LocalizedString::insert()),
                    text(y1_) + " = " + text(m_) + " \\cdot " + text(x1_) + " + n \\quad | - (" +
                        text(m_) + "  \\cdot " + text(x1_) + ")");

    const Fraction p = multiply(m_, x1_);
    output_.addStep(output_.nextStepTitle(LocalizedString::multiplication()),
                    text(y1_) + " - \\color{" + std::string(kRed) + "}{" + text(m_) + " \\cdot " +
                        text(x1_) + "} = " + text(y1_) + " - \\color{" + std::string(kGreen) +
                        "}{" + text(p) + "} = n");

    n_ = subtract(y1_, p);
    output_.addStep(output_.nextStepTitle(LocalizedString::subtraction()),
                    "\\color{#ff3333}{" + text(y1_) + " - " + text(p) + "} = \\color{#009900}{" +
                        text(n_) + "} = n");

    output_.addStep(LocalizedString::result(), functionLatex(false, false));
}

void KivoLinearEquation::solveIntercept(PointRef point) {
    output_.addStep(output_.nextStepTitle(""), generalEquation(point.index));
    output_.addStep(output_.nextStepTitle(LocalizedString::insert()), functionLatex(true, false));

    const Fraction p = multiply(m_, point.x);
    output_.addStep(output_.nextStepTitle(LocalizedString::multiplication()),
                    text(point.y) + " - \\color{" + std::string(kRed) + "}{" + text(m_) +
                        "  \\cdot " + text(point.x) + "} = " + text(point.y) + " - \\color{" +
                        std::string(kGreen) + "}{" + text(p) + "} = n");

    n_ = subtract(point.y, p);
    output_.addStep(output_.nextStepTitle(LocalizedString::subtraction()),
                    "\\color{#ff3333}{" + text(point.y) + " - " + text(p) +
                        "} = \\color{#009900}{" + text(n_) + "} = n");

    output_.addStep(LocalizedString::result(), functionLatex(false, false));
}

void KivoLinearEquation::solveSlope(PointRef point) {
    output_.addStep(output_.nextStepTitle(""), generalEquation(point.index));
    output_.addStep(output_.nextStepTitle(LocalizedString::insert()), functionLatex(false, true));
    output_.addStep(output_.nextStepTitle(""), text(point.y) + " - " + text(n_) + " = m  \\cdot " +
                                                   text(point.x) + " \\quad | : " + text(point.x));

    const Fraction d = subtract(point.y, n_);
    output_.addStep(output_.nextStepTitle(LocalizedString::calculateTheNumerator()),
                    "\\frac{\\color{#ff3333}{" + text(point.y) + " - " + text(n_) + "}}{" +
                        text(point.x) + "} = \\frac{\\color{#009900}{" + text(d) + "}}{" +
                        text(point.x) + "} = m");

    m_ = divide(d, point.x);
    output_.addStep(output_.nextStepTitle(LocalizedString::division()),
                    "\\color{#ff3333}{\\frac{" + text(d) + "}{" + text(point.x) +
                        "}} = \\color{#009900}{" + text(m_) + "} = m");

    output_.addStep(LocalizedString::result(), functionLatex(false, false));
}

void KivoLinearEquation::solveX(PointRef point) {
    const std::string xName = "x_{" + std::string(point.index) + "}";
    output_.addStep(output_.nextStepTitle(""), generalEquation(point.index));
    output_.addStep(output_.nextStepTitle(LocalizedString::insert()), functionLatex(true, true));
    output_.addStep(output_.nextStepTitle(""), text(point.y) + " - " + text(n_) + " = " + text(m_) +
                                                   " \\cdot " + xName + " \\quad | : " + text(m_));

    const Fraction d = subtract(point.y, n_);
    output_.addStep(output_.nextStepTitle(LocalizedString::calculateTheNumerator()),
                    "\\frac{\\color{#ff3333}{" + text(point.y) + " - " + text(n_) + "}}{" +
                        text(m_) + "} = \\frac{\\color{#009900}{" + text(d) + "}}{" + text(m_) +
                        "} = " + xName);

    point.x = divide(d, m_);
    output_.addStep(output_.nextStepTitle(LocalizedString::division()),
                    "\\color{#ff3333}{\\frac{" + text(d) + "}{" + text(m_) +
                        "}} = \\color{#009900}{" + text(point.x) + "} = " + xName);

    output_.addStep(LocalizedString::result(), xName + " = " + text(point.x));
}

void KivoLinearEquation::solveY(PointRef point) {
    const std::string yName = "y_{" + std::string(point.index) + "}";
    output_.addStep(output_.nextStepTitle(LocalizedString::insert()), generalEquation(point.index));

    const Fraction p = multiply(m_, point.x);
    output_.addStep(output_.nextStepTitle(LocalizedString::multiplication()),
                    functionLatex(true, true) + " = \\color{#009900}{" + text(p) + " + " +
                        text(n_) + "}");

    point.y = add(p, n_);
    output_.addStep(output_.nextStepTitle(LocalizedString::addition()),
                    yName + " = \\color{#ff3333}{" + text(p) + " + " + text(n_) +
                        "} = \\color{#009900}{" + text(point.y) + "}");

    output_.addStep(LocalizedString::result(), yName + " = " + text(point.y));
}

} // namespace quarvel
