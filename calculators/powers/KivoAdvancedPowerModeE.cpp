// Mode E, two terms of two bases: sums term by term, products of like powers with the bases
// joined, other products term by term, and the LaTeX of a power with a positive exponent.

#include "calculators/fractions/ExactValue.h"
#include "calculators/powers/KivoAdvancedPowerCalculator.h"
#include "calculators/powers/KivoAdvancedPowerText.h"
#include "core/KivoMathOperation.h"
#include "core/LocalizedString.h"

#include <cmath>

namespace quarvel {

using namespace powertext;

// The caller's Digits stay changed after the call. A second call with them finds a positive
// exponent and does not invert again, so this can follow evaluateTerm, which converts in place as
// well.
std::string advancedPowerLatex(Digit& base, Digit& exponent) {
    // An exponent without a value is left as it stands. For 4^(-3/2) the base becomes 1/4 and the
    // exponent 3/2.
    if (const auto value = exponent.value(); value && *value < 0.0) {
        base.invert();
        exponent.z = std::fabs(exponent.z.value_or(0.0));
        exponent.n = std::fabs(exponent.n);
    }
    // A base with a denominator other than 1 or -1, or with a letter in it, needs brackets once an
    // exponent other than 1 is put on it.
    const bool fractionBase = std::fabs(base.n) != 1.0 || !base.nVariable.empty();
    // For 1 over a letter, body gives the bare letter, the exponent goes on that, and the
    // reciprocal is wrapped around the finished power at the end.
    const bool reciprocalVariable = base.n == 1.0 && !base.nVariable.empty();
    const auto body = [&](bool inBrackets) {
        std::string text =
            reciprocalVariable ? numberLatex(1.0, {}, {}, base.nVariable) : latex(base, inBrackets);
        // A letter comes with a blank of its own; the power text has exactly one.
        text.erase(0, text.find_first_not_of(' '));
        return text;
    };
    std::string text;
    // An exponent with a denominator becomes a root: x^(2/3) gives \sqrt[3]{x^{2}}. x^(1/2) gives
    // \sqrt{x}, since neither a power of 1 nor an index of 2 is written out.
    if (exponent.n != 1.0) {
        const std::string zText = number(exponent.z.value_or(0.0));
        const std::string nText = number(exponent.n);
        text = body(fractionBase && zText != "1");
        if (zText != "1") {
            text = superscriptBase(text) + "^{" + zText + "}";
        }
        if (nText == "2") {
            text = "\\sqrt{" + text + "}";
        } else if (nText != "1") {
            text = "\\sqrt[" + nText + "]{" + text + "}";
        }
    } else {
        // An exponent without a value puts brackets around a fraction base, just as a number other
        // than 1 does.
        const std::string e = latex(exponent);
        const auto value = exponent.value();
        text = body(fractionBase && (!value || *value != 1.0));
        if (e != "1") {
            text = superscriptBase(text) + "^{" + e + "}";
        }
    }
    // The blank is added before the reciprocal is wrapped around, so it ends up inside the braces
    // and innerPart returns the power with its blank still in front.
    text = " " + text;
    if (reciprocalVariable) {
        text = "\\frac{1}{" + text + "}";
    }
    return text;
}

namespace {

// Both powers have the same exponent and both bases are letters, or neither is.
bool haveLikeExponents(const std::vector<Digit>& inputs) {
    using C = KivoAdvancedPowerCalculator;
    // The test on the bases lets finishLikePowers ask about x alone, as its answer holds for y
    // too. 2^3 · x^3 has equal exponents but just one letter, so it is evaluated term by term.
    return inputs[C::b].isEqualTo(inputs[C::a]) &&
           isVariableBase(inputs[C::x]) == isVariableBase(inputs[C::y]);
}

} // namespace

// Equal bases must be caught first. 3^2 · 3^4 has unlike exponents and would otherwise be
// evaluated term by term, whereas mode D adds the exponents to 3^6.
void KivoAdvancedPowerCalculator::solveModeE(OperatorType op) {
    if (input(y).isEqualTo(input(x))) {
        solveModeD(op);
        return;
    }
    switch (op) {
    case OperatorType::add:
    case OperatorType::subtract:
        solveSumTermByTerm(op, y);
        return;
    case OperatorType::multiply:
        if (haveLikeExponents(*allInputs_)) {
            solveLikeProduct();
        } else {
            solveProductTermByTerm();
        }
        return;
    case OperatorType::divide:
        if (haveLikeExponents(*allInputs_)) {
            solveLikeQuotient();
        } else {
            solveQuotientTermByTerm();
        }
        return;
    }
}

// Uses the rule that powers with one exponent multiply through their bases: 2·3^2 · 5·4^2 becomes
// 10·(3·4)^2, then 10·12^2 = 1440. The caller must have checked that a equals b, since the joined
// power is written with a alone.
void KivoAdvancedPowerCalculator::solveLikeProduct() {
    const auto t = inputTexts();
    const std::string joined = "\\left(" + t.x + " \\cdot " + t.y + "\\right)";
    const std::string power = powerBase(joined) + "^{" + t.a + "}";
    addNumberedStep(LocalizedString::sort(), t.c1 + " \\cdot " + t.c2 + " \\cdot " +
                                                 powerBase(t.x) + "^{" + t.a + "} \\cdot " +
                                                 powerBase(t.y) + "^{" + t.b + "}");
    addNumberedStep(LocalizedString::convert(), t.c1 + " \\cdot " + t.c2 + " \\cdot " +
                                                    red(powerBase(t.x) + "^{" + t.a + "} \\cdot " +
                                                        powerBase(t.y) + "^{" + t.b + "}"));
    addStep({}, t.c1 + " \\cdot " + t.c2 + " \\cdot " + green(power));
    addNumberedStep(LocalizedString::multiplication(),
                    red(t.c1 + " \\cdot " + t.c2) + " \\cdot " + power);
    // The product is passed on and not yet stored in c1, because finishLikePowers takes its own
    // texts from the inputs and its result line must still show the expression unchanged.
    const Digit product =
        workedOut(operation_.multiply(input(c1), input(c2)).result, input(c1), input(c2));
    const std::string c = latex(product);
    addStep({}, green(c) + " \\cdot " + power);
    finishLikePowers(product, c, joined, OperatorType::multiply);
}

// Expects the inputs still unreplaced and the coefficients already combined. It writes the result
// itself when the power is 1 or has letters; with number bases it works out the joined base and
// leaves the rest to mode A. The coefficient comes as a text as well because the product and the
// quotient write it differently.
void KivoAdvancedPowerCalculator::finishLikePowers(const Digit& coefficient,
                                                   const std::string& coefficientText,
                                                   const std::string& joinedBases,
                                                   OperatorType op) {
    const auto t = inputTexts();
    const std::string& c = coefficientText;
    const std::string power = powerBase(joinedBases) + "^{" + t.a + "}";
    // With exponent 0 the joined power is 1 and the coefficient alone remains: 10·(3·4)^0 = 10.
    // The bases are not multiplied or divided for this.
    if (input(a).z.value_or(0.0) == 0.0) {
        addNumberedStep(LocalizedString::calculatePower(), c + " \\cdot " + red(power));
        addStep({}, c + " \\cdot " + green("1"));
        addStep(LocalizedString::multiplication(), c);
        addStep(LocalizedString::result(), t.in + " = " + c);
        return;
    }
    // Letters cannot be joined into one number, so the power stays as written, as in 6·(x·y)^2. A
    // zero coefficient still makes the whole result 0.
    if (isVariableBase(input(x))) {
        std::string result = c + " \\cdot " + power;
        if (valueOf(coefficient) == 0.0) {
            addNumberedStep(LocalizedString::multiplication(), "0");
            result = "0";
        }
        addNumberedStep(LocalizedString::result(), t.in + " = " + result);
        return;
    }
    const bool multiplying = op == OperatorType::multiply;
    addNumberedStep(multiplying ? LocalizedString::multiplication() : LocalizedString::division(),
                    c + " \\cdot " + red(joinedBases) + "^{" + t.a + "}");
    const Digit base = workedOut(multiplying ? operation_.multiply(input(x), input(y)).result
                                             : operation_.divide(input(x), input(y), false).result,
                                 input(x), input(y));
    // A quotient of bases may stay a fraction, and the exponent has to cover all of it: 2 : 3 goes
    // on as (2/3)^a.
    addStep({}, c + " \\cdot " + green(latexBracketedIfFraction(base)) + "^{" + t.a + "}");
    handOverJoinedBase(coefficient, base);
}

// Stores the joined base at position x, so that mode A can treat the expression as a single power.
void KivoAdvancedPowerCalculator::handOverJoinedBase(const Digit& coefficient,
                                                     const Digit& joined) {
    // A zero or negative joined base is the doing of whichever base is zero or negative.
    const bool zero = valueOf(joined) == 0.0;
    // This has to be read before x is overwritten below. x = -2 and y = 3 join to -6 and give x as
    // the origin; x = 2 and y = -3 give y. If both bases are 0, x is named.
    joinedBaseOrigin_ = (zero ? valueOf(input(x)) == 0.0 : valueOf(input(x)) < 0.0) ? x : y;
    replaceInput(c1, coefficient);
    replaceInput(x, joined);
    solveModeA();
}

// Evaluates both terms and then takes one of three ways: two numbers are multiplied, two symbolic
// terms are merged into one product or fraction, and a mixed pair goes to solveMixedProduct. The
// result step at the end serves all three.
void KivoAdvancedPowerCalculator::solveProductTermByTerm() {
    const std::string in = inputLatex();
    const std::string opText(latexSymbol(OperatorType::multiply));
    const auto first = evaluateTerm(input(c1), input(x), input(a),
                                    "§ " + opText + " " + latex(input(c2)) + " \\cdot " +
                                        latex(input(y)) + "^{" + latex(input(b)) + "}");
    const std::string t1 = first.text();
    const auto second = evaluateTerm(input(c2), input(y), input(b), t1 + " " + opText + " §");
    const std::string t2 = second.text();

    std::string result;
    if (!first.isSymbolic() && !second.isSymbolic()) {
        // The exact product is used when both terms have a fraction and times returns one;
        // otherwise the doubles are multiplied, and the text is marked as rounded if either factor
        // was.
        const auto exact = first.exact && second.exact
                               ? trigonometry::times(*first.exact, *second.exact)
                               : std::nullopt;
        result = exact ? exactRatioNumberLatex(*exact, 10)
                       : number(first.value.value_or(0.0) * second.value.value_or(0.0),
                                first.rounded || second.rounded);
        addNumberedStep(LocalizedString::multiplication(), result);
        if (exact) {
            result = exactRatioLatex(*exact, 10);
        }
    } else if (first.isSymbolic() && second.isSymbolic()) {
        // evaluateTerm takes the coefficients as const, so c1 and c2 can still be multiplied here,
        // apart from the powers.
        const Digit product =
            workedOut(operation_.multiply(input(c1), input(c2)).result, input(c1), input(c2));
        const std::string c = latex(product);
        const std::string p1 = advancedPowerLatex(input(x), input(a));
        const std::string p2 = advancedPowerLatex(input(y), input(b));
        result = (c == "1" ? std::string() : c + " \\cdot ") + p1 + " \\cdot " + p2;
        addNumberedStep(LocalizedString::multiplication(), result);
        // A letter in a denominator means that a power is a reciprocal, so the product is
        // rewritten as one fraction. 2·x^-3 · 5·y^2 first reads 10 · 1/x^3 · y^2 and then becomes
        // 10·y^2 over x^3.
        if (!input(x).nVariable.empty() || !input(y).nVariable.empty()) {
            std::string numerator = c == "1" ? std::string() : c;
            std::string denominator;
            for (const auto* power : {&p1, &p2}) {
                if (contains(*power, "frac")) {
                    denominator += innerPart(*power);
                } else {
                    numerator += *power;
                }
            }
            // The numerator is empty when the coefficient is 1 and both powers went below, as for
            // x^-2 · y^-3, which needs a written 1 on top.
            result = "\\frac{" + (numerator.empty() ? std::string("1") : numerator) + "}{" +
                     denominator + "}";
            addNumberedStep(LocalizedString::multiplication(), result);
        }
    } else if (first.isSymbolic()) {
        // The number is moved to the front first, so that the multiplication step finds it next to
        // the coefficient of the symbolic term.
        addNumberedStep(LocalizedString::sort(),
                        colored(blue, t1) + " \\cdot " + colored(violet, t2));
        addStep({}, colored(violet, t2) + " \\cdot " + colored(blue, t1));
        solveMixedProduct(second, input(c1), input(x), input(a), result);
    } else {
        solveMixedProduct(first, input(c2), input(y), input(b), result);
    }
    addNumberedStep(LocalizedString::result(), in + " = " + result);
}

// Multiplies the number into the coefficient and puts the power behind it: 2·3^2 · 4·x^2 gives 18
// · 4 = 72 and so 72 x^2. The text is returned through result, because the caller writes the final
// line.
void KivoAdvancedPowerCalculator::solveMixedProduct(const PowerTermResult& numberFactor,
                                                    const Digit& coefficient, Digit& base,
                                                    Digit& exponent, std::string& result) {
    const bool rounded = isRounded(coefficient);
    const std::string power = advancedPowerLatex(base, exponent);
    const double factor = numberFactor.value.value_or(0.0) * valueOf(coefficient);
    const std::string factorText = number(factor, rounded || numberFactor.rounded);
    if (factor == 0.0) {
        result = "0";
    } else if (!base.nVariable.empty()) {
        // With a letter in the denominator the factor becomes the numerator in place of the 1: 72
        // · 1/x^2 is written as 72 over x^2.
        result = "\\frac{" + factorText + "}{" + innerPart(power) + "}";
    } else {
        result = factorText + " " + power;
    }
    addNumberedStep(LocalizedString::multiplication(), result);
}

} // namespace quarvel
