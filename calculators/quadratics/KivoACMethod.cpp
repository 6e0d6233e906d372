/*
 * Writes the worked steps of the AC method from a factorisation (A·x + B)(C·x + D) that the base
 * class has already chosen. The two numbers that split the middle term are computed back from its
 * factors, not searched for here. The steps then show the split, the grouping and the common
 * bracket, so they must stay in this order.
 */
#include "calculators/quadratics/KivoACMethod.h"

#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"

namespace quarvel {
namespace {

// Both strings end with an open brace, so every use has to add the closing "}" after the coloured
// part.
constexpr const char* blue = "\\color{#5774f7}{";
constexpr const char* violet = "\\color{#bf5afa}{";

} // namespace

KivoACMethod::KivoACMethod(CalculationContext& context) : KivoQuadraticFactorization(context) {}

void KivoACMethod::writeInputStep() {
    const auto& [a, b, c] = coefficientTexts_;
    outputHelper_.addStep(outputHelper_.nextStepTitle(LocalizedString::yourInput()),
                          "\\begin{eqalign}&" + a + "x^2 + " + b + "x + " + c +
                              " = Ax^2 + Bx + C \\\\& A = " + a + " \\quad B = " + b +
                              " \\quad C = " + c + " \\end{eqalign}");
}

bool KivoACMethod::writeSolutionSteps() {
    auto numbered = [this](const std::string& name, std::string latex) {
        outputHelper_.addStep(outputHelper_.nextStepTitle(name), std::move(latex));
    };
    // Without a factorisation the only step written is the one saying so, and false tells the
    // caller that no factors were shown.
    if (!choosenExample_) {
        numbered(LocalizedString::noSolution(), "");
        return false;
    }
    const double bigA = exampleA();
    const double bigB = choosenExample_->B;
    const double bigC = exampleC();
    const double bigD = choosenExample_->D;
    const auto& [ta, tb, tc] = coefficientTexts_;
    // ?1 and ?2 with the steps' ten places: the five of the factors would show -1.000001 as -1.
    const auto p = numberLatex(bigD * bigA);
    // Multiplying out the factors gives A·C·x² + (D·A + B·C)·x + B·D, so D·A and B·C add up to b
    // and multiply to a·c. For 2x² + 7x + 3 = (2x + 1)(x + 3) they are 6 and 1: the sum is 7 and
    // the product 6 = 2·3.
    const auto q = numberLatex(bigB * bigC);
    const auto nA = numberText(bigA);
    const auto nB = numberText(bigB);
    const auto nC = numberText(bigC);
    const auto nD = numberText(bigD);
    const std::string second = "(" + nC + "x + " + nD + ")";

    // Product and sum start their lines at the same place: aligned at "=", the shorter product
    // would stand indented above the sum.
    numbered(
        localized("AC Method"),
        "\\begin{eqalign}&{?}_1 \\cdot {?}_2 = A \\cdot C \\\\&{?}_1 + {?}_2 = B \\end{eqalign}");
    numbered(LocalizedString::insert(), "\\begin{eqalign}&{?}_1 \\cdot {?}_2 = " + ta + " \\cdot " +
                                            tc + " \\\\&{?}_1 + {?}_2 = " + tb + " \\end{eqalign}");
    // a_ and c_ are read without a check, so both must hold a value by now.
    numbered(LocalizedString::calculateVerb(), "\\begin{eqalign}&" + p + " \\cdot " + q + " = " +
                                                   numberLatex(*c_ * *a_) + " \\\\&" + p + " + " +
                                                   q + " = " + tb + " \\end{eqalign}");
    // The thin space "\\," would end the side before the number, so the relation is set here.
    const auto is = [](const std::string& number) {
        return std::string(relationLatex(!holdsRoundedNumber(number)));
    };
    // The empty title leaves this line without a heading of its own, as the outcome of the step
    // before.
    outputHelper_.addStep("", "\\begin{eqalign} {?}_1 " + is(p) + " & \\, " + p + " \\\\ {?}_2 " +
                                  is(q) + " & \\, " + q + " \\end{eqalign}");
    numbered(localized("splitMiddleTerm"), ta + "x^2 + " + blue + tb + "x} + " + tc + " = " + ta +
                                               "x^2 + " + blue + "{?}_1 x + {?}_2 x} + " + tc);
    numbered(LocalizedString::insert(), "\\begin{eqalign}&=" + ta + "x^2 + " + blue +
                                            "{?}_1 x} + " + violet + "{?}_2 x} + " + tc +
                                            " \\\\&=" + ta + "x^2 + " + blue + p + "x} + " +
                                            violet + q + "x} + " + tc + " \\end{eqalign}");
    // D·A must stand with the x² term for the bracket to come out. In the example 2x² + 6x gives
    // 2x(x + 3), and the rest, 1x + 3, gives 1(x + 3).
    const auto g1 = blue + ta + "x^2 + " + p + "x} + " + violet + q + "x + " + tc + "}";
    const auto g2 = blue + nA + "x" + second + "} + " + violet + nB + second + "}";
    numbered(LocalizedString::convert(),
             "\\begin{eqalign}&= " + g1 + " \\\\&= " + g2 + " \\end{eqalign}");
    const auto h1 = blue + nA + "x}" + violet + second + "}";
    const auto h2 = blue + nB + "}" + violet + second + "}";
    // The bracket common to both groups is factored out, and what stood before it forms the other
    // factor: 2x(x + 3) + 1(x + 3) becomes (2x + 1)(x + 3).
    const auto h3 = blue + ("(" + nA + "x + " + nB + ")}");
    const auto h4 = violet + second + "}";
    numbered(LocalizedString::convert(),
             "\\begin{eqalign}&= " + h1 + " + " + h2 + " \\\\&= " + h3 + h4 + " \\end{eqalign}");
    numbered(LocalizedString::result(),
             ta + "x^2 + " + tb + "x + " + tc + factorization(bigA, bigB, bigC, bigD) + " ");
    return true;
}

} // namespace quarvel
