/*
 * Decides whether a typed coefficient carries more than its double can, and writes the p-q steps
 * straight from the typed texts. The first three steps only put those texts into the equation and
 * the formula. From there on each number is a Worked, an optional exact fraction beside a wide
 * real value, and the half coefficient, the radicand and the root feed both solutions in turn.
 */
#include "calculators/quadratics/PQTypedSolution.h"

#include "calculators/trigonometry/WorkedNumber.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/WideNumber.h"
#include "platform/foundation/NumberText.h"

#include <cmath>
#include <optional>
#include <string>

namespace quarvel {
namespace {

using trigonometry::bracketedNegative;
using trigonometry::Ratio;
using trigonometry::typedLatex;
using trigonometry::typedParts;
using trigonometry::typedWorked;
using trigonometry::Worked;

std::string latex(const Worked& number, int places = mostShownPlaces) {
    return trigonometry::workedLatex(number, places);
}

} // namespace

bool holdsDigitsBeyondDouble(std::string_view text) {
    const auto parts = typedParts(text);
    // Each side of a "/" is compared on its own, as a fraction from the typed digits against one
    // from the double's shortest digits. "0.1" gives 1/10 both ways and passes. A number that
    // either way cannot turn into a fraction counts as beyond the double. Empty or unreadable
    // parts are skipped.
    for (const auto part : {parts.numerator, parts.denominator.value_or(std::string_view{})}) {
        if (part.empty() || !typedNumberLatex(part)) {
            continue;
        }
        const auto value = platform::strictStrtod(part);
        const auto typed = Ratio::ofTyped(part);
        const auto held = value ? Ratio::ofDigits(*value) : std::nullopt;
        if (!typed || !held || *typed != *held) {
            return true;
        }
    }
    return false;
}

void writeTypedPQSolution(KivoStringOutput& output, std::string_view pText,
                          std::string_view qText) {
    const auto add = [&output](const std::string& name, std::string latex) {
        output.addStep(output.nextStepTitle(name), std::move(latex));
    };
    const auto bigP = typedLatex(pText);
    const auto bigQ = typedLatex(qText);
    add(LocalizedString::quadraticEquation(),
        "0 = x^2 + p \\cdot x + q = x^2 + " + bigP + " \\cdot x + " + bigQ);
    add(LocalizedString::pqFormula(),
        "x_{1,2} = - \\frac{p}{2} \\pm \\sqrt{ \\left( \\frac{p}{2} \\right)^2 -q}");
    add(LocalizedString::insert(), "x_{1,2} = - \\frac{" + bigP +
                                       "}{2} \\pm \\sqrt{ \\left( \\frac{" + bigP +
                                       "}{2} \\right)^2 -  " + bigQ + "}");

    const Worked p = typedWorked(pText);
    const Worked q = typedWorked(qText);
    // m is -p/2 and the radicand is m² - q. For p = -5 and q = 6 that is 2.5 and 6.25 - 6 = 0.25,
    // so the root is 0.5 and the solutions are 3 and 2.
    const Worked m = times(p, {Ratio::of(-1, 2), WideReal(-0.5)});
    const Worked minusQ = times(q, {Ratio{-1, 1}, WideReal(-1)});
    const Worked radicand = plus(times(m, m), minusQ);
    const auto bigM = latex(m);
    const auto bigR = bracketedNegative(latex(radicand));
    add(LocalizedString::calculateVerb(), "x_{1,2} = " + bigM + " \\pm \\sqrt{" + bigR + "}");
    // Stops before squareRoot, leaving the negative root unevaluated in the result. A radicand of
    // 0 goes on and gives m twice.
    if (radicand.value < 0) {
        output.addStep(LocalizedString::result(),
                       "\\begin{eqalign} x_1 &=  " + bigM + " + \\sqrt{" + bigR +
                           "} \\\\ x_2 &=  " + bigM + " - \\sqrt{" + bigR + "}\\end{eqalign} ");
        return;
    }
    const Worked root = squareRoot(radicand);
    const auto bigS = latex(root);
    add(LocalizedString::extractARoot(), "x_{1,2} = " + bigM + " \\pm " + bigS);

    Worked x1 = plus(m, root);
    Worked x2 = plus(m, times(root, {Ratio{-1, 1}, WideReal(-1)}));
    // Without fractions the root of smaller magnitude is q divided by the other: m ± root
    // would cancel its digits away.
    if (!x1.exact && q.value != 0) {
        // The solutions multiply to q. With m = -5000 and q = 1, x2 is about -9999.9999 and keeps
        // its digits, so x1 becomes 1 / x2, about -0.0001. The tests for zero guard the division,
        // and m = 0 needs no repair because nothing cancels.
        if (m.value < 0 && x2.value != 0) {
            x1.value = q.value / x2.value;
        } else if (m.value > 0 && x1.value != 0) {
            x2.value = q.value / x1.value;
        }
    }
    add(LocalizedString::addition(), "x_1 = " + bigM + " + " + bigS + " = " + latex(x1));
    add(LocalizedString::subtraction(), "x_2 = " + bigM + " - " + bigS + " = " + latex(x2));
    output.addStep(LocalizedString::result(),
                   "x_1 = " + latex(x1, 3) + " \\quad x_2 = " + latex(x2, 3));
}

} // namespace quarvel
