/*
 * Writes how a·x² + b·x + c is split into (Ax + B)(Cx + D) by comparing coefficients. Nothing is
 * searched for here: the numbers come from choosenExample_, exampleA and exampleC, and the steps
 * lead the reader to them. coefficientTexts_ holds the coefficients as they are shown, a_, b_ and
 * c_ the values computed with. isA1Example_ tells which of the two solutions for A the derivation
 * continues with, so it and the example must be settled before writeSolutionSteps runs.
 */
#include "calculators/quadratics/KivoFactorizeQuadratics.h"

#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/StepNumberText.h"

#include <string>

namespace quarvel {
namespace {

constexpr const char* tab = "\t";

} // namespace

KivoFactorizeQuadratics::KivoFactorizeQuadratics(CalculationContext& context)
    : KivoQuadraticFactorization(context) {}

void KivoFactorizeQuadratics::writeInputStep() {
    const auto& [a, b, c] = coefficientTexts_;
    outputHelper_.addStep("", a + "x^2 + " + b + "x + " + c + " = (Ax + B)(Cx + D)");
}

bool KivoFactorizeQuadratics::writeSolutionSteps() {
    auto row = [this](const std::string& title, std::string latex) {
        outputHelper_.addStep(title, std::move(latex));
    };
    // Without an example the solution is a lone title, and false tells the caller that no
    // factorisation was written.
    if (!choosenExample_) {
        row(LocalizedString::noSolution(), "");
        return false;
    }
    const double bigA = exampleA();
    const double bigB = choosenExample_->B;
    const double bigC = exampleC();
    const double bigD = choosenExample_->D;
    const double a = *a_;
    const double b = *b_;
    const auto& [ta, tb, tc] = coefficientTexts_;

    row(localized("sortRightTerm"), "(Ax + B)(Cx + D) = ...");
    row("", "... = Ax*Cx + BCx + ADx + BD");
    row("", "... = (AC)x^2 + (BC + AD)x + BD");
    row(localized("linearEquations"), "I)\\quad" + ta + "x^2 = (AC)x^2");
    row("", "II)\\quad" + tb + "x" + tab + "= (BC + AD)x");
    row("", "III)\\quad" + tc + tab + "= BD");

    // With c = 0 the factor x is taken out at once; the derivation below divides by B.
    if (bigB != 0) {
        // Equation II solved for C gives C = u + wA. Put into a = AC, that is 0 = -a + uA + wA²,
        // and dividing by w leaves p = u/w and q = -a/w. For 2x² + 7x + 3 with B = 1 and D = 3: u
        // = 7, w = -3, p = -7/3 and q = 2/3, so A is 2 or 1/3. The division by w counts on D being
        // nonzero too.
        const double u = b / bigB;
        const double w = -bigD / bigB;
        const double p = u / w;
        const double q = -a / w;
        const std::string k = isA1Example_ ? "1" : "2";
        const auto nB = numberText(bigB);
        const auto nD = numberText(bigD);
        const auto nu = numberText(u);
        const auto nw = numberText(w);
        const auto nMinusA = numberText(-a);
        const auto continueValue = " (" + localized("continueValue") + ")";

        row(localized("searchD"), "III)\\quad" + tc + " = BD");
        row(localized("IIItoD"), "D = " + tc + "/B");
        // B = 1 is presented as a free choice, another B as found by trial from the factors of c.
        row(bigB != 1 ? localized("trialAndErrorB") + " = " + tc : localized("chooseB=1"),
            "D = " + tc + "/" + nB);
        row(localized("solveD"), "D = " + nD);
        row(localized("continueWith"), "B = " + nB + "\\quad D = " + nD);
        row(localized("IItoC"), "II)\\quad" + tb + "x" + tab + "= (BC + AD)x");
        row("", tb + "x" + tab + "= BCx + ADx\\quad | -ADx");
        row("", tb + "x - ADx" + tab + "= BCx\\quad | :B");
        row("", "\\frac{" + tb + "x - ADx}{B}" + tab + "= Cx");
        row("", "\\frac{" + tb + " - AD}{B}x" + tab + "= Cx\\quad | :x");
        row("", "\\frac{" + tb + " - AD}{B}" + tab + "= C");
        row("", "\\frac{" + tb + "}{B} - \\frac{D}{B}A" + tab + "= C");
        row(localized("insertBAndD"),
            "\\frac{" + tb + "}{" + nB + "} - \\frac{" + nD + "}{" + nB + "}A" + tab + "= C");
        row("", "IV)\\quad" + nu + " + " + nw + "A" + tab + "= C");
        row(localized("insertCInI"), "I)\\quad" + ta + "x^2 = (AC)x^2");
        row("", ta + "x^2 = A * (" + nu + " + " + nw + "A)x^2");
        row(localized("convertToNormal"),
            ta + "x^2 =  A * (" + nu + " + " + nw + "A)x^2\\quad | " + plainText(-a) + "x^2");
        row("", "0 = " + nMinusA + "x^2 + A * (" + nu + " + " + nw + "A)x^2");
        row("", "0 = " + nMinusA + "x^2 + " + nu + "Ax^2 + " + nw + "A^2x^2");
        row("", "0 = (" + nMinusA + " + " + nu + "A + " + nw + "A^2)x^2\\quad | :x^2");
        row("", "0 = " + nMinusA + " + " + nu + "A + " + nw + "A^2\\quad | :" + nw);
        row("", "0 = \\frac{" + nMinusA + "}{" + nw + "} + \\frac{" + nu + "}{" + nw + "}A + A^2");
        row("", "0 = " + numberText(q) + " + " + numberText(p) + "A + A^2");
        row(localized("normalForm"), "A^2 + " + numberText(p) + "A + " + numberText(q) + " = 0");
        row(localized("usePQ"),
            "A_{1/2} = -\\frac{p}{2} \\pm \\sqrt{\\left(\\frac{p}{2}\\right)^2 - q}");
        // Both solutions for A are written, but the note about continuing goes to the one whose A
        // and C end up in the factors.
        row(localized("solutionA1") + (isA1Example_ ? continueValue : ""),
            "A_{1} = " + numberText(choosenExample_->A1));
        row(localized("solutionA2") + (isA1Example_ ? "" : continueValue),
            "A_{2} = " + numberText(choosenExample_->A2));
        // Equation IV turns the chosen A into its C. In the example above A = 2 gives 7 + (-3) · 2
        // = 7 - 6 = 1, hence (2x + 1)(x + 3).
        row(localized(isA1Example_ ? "insertA1InIV" : "insertA2InIV"),
            "IV)\\quad" + nu + " + " + nw + "A_" + k + tab + "= C_" + k);
        row("", nu + " + " + nw + "*" + numberText(bigA) + tab + "= C_" + k);
        row("", nu + " + " + numberText(w * bigA) + tab + "= C_" + k);
        row("", "C_" + k + " = " + numberText(bigC));
    }

    // The coefficients as numbers, unless they were typed as fractions or with more places than
    // a step shows.
    const auto coefficient = [this](std::size_t i, double value) {
        // A coefficient like one third would be rounded as a decimal, and the final equation would
        // no longer hold as written.
        const std::string number = stepNumber(value);
        const auto& text = coefficientTexts_[i];
        return text.find("\\frac") != std::string::npos || holdsRoundedNumber(number) ? text
                                                                                      : number;
    };
    row(localized("Result"),
        coefficient(0, a) + "x^2 + " + coefficient(1, b) + "x + " + coefficient(2, *c_) + " = ...");
    row("", std::string("\\quad ... = ") +
                (isA1Example_ ? "(A_1 x + B)(C_1 x + D)" : "(A_2 x + B)(C_2 x + D)"));
    // This closing part also runs when B is 0 and the derivation was left out, so the factors are
    // shown in either case.
    row("", "\\quad ..." + factorization(bigA, bigB, bigC, bigD));
    return true;
}

} // namespace quarvel
