// Mode E with ":": like powers become one power of the quotient of the bases; other quotients
// are worked out term by term and then rewritten as one fraction.

#include "calculators/fractions/ExactValue.h"
#include "calculators/powers/KivoAdvancedPowerCalculator.h"
#include "calculators/powers/KivoAdvancedPowerText.h"
#include "core/KivoMathOperation.h"
#include "core/LocalizedString.h"

namespace quarvel {

using namespace powertext;

namespace {

// Used where a term moves into a fraction, whose braces already group it.
std::string withoutBrackets(const std::string& text) {
    return replacingAll(replacingAll(text, "\\left(", ""), "\\right)", "");
}

std::string fraction(const std::string& numerator, const std::string& denominator) {
    return "\\frac{" + numerator + "}{" + denominator + "}";
}

} // namespace

// Divides through the bases when the exponents agree: 6·8^2 : 3·4^2 becomes 2·(8/4)^2, which
// finishLikePowers and mode A bring to 2·2^2 = 8. The joined power is written with a, so the
// caller must have checked that b is equal to it.
void KivoAdvancedPowerCalculator::solveLikeQuotient() {
    const auto t = inputTexts();
    const std::string xPower = powerBase(t.x) + "^{" + t.a + "}";
    const std::string yPower = powerBase(t.y) + "^{" + t.b + "}";
    const std::string joined = "\\left(" + fraction(t.x, t.y) + "\\right)";
    const std::string joinedPower = powerBase(joined) + "^{" + t.a + "}";
    const std::string coefficients = fraction(t.c1, t.c2);

    addNumberedStep(LocalizedString::convert(),
                    colored(blue, "\\left(" + t.c1 + " \\cdot " + xPower + "\\right)") + " : " +
                        colored(violet, "\\left(" + t.c2 + " \\cdot " + yPower + "\\right)"));
    addStep({}, fraction(colored(blue, t.c1 + " \\cdot " + xPower),
                         colored(violet, t.c2 + " \\cdot " + yPower)));
    // Coefficients and powers are separated into two fractions, so that the first can be divided
    // and the second joined under one exponent.
    addStep({}, fraction(colored(blue, t.c1), colored(violet, t.c2)) + " \\cdot " +
                    fraction(colored(blue, xPower), colored(violet, yPower)));
    addNumberedStep(LocalizedString::convert(),
                    coefficients + " \\cdot " + red(fraction(xPower, yPower)));
    addStep({}, coefficients + " \\cdot " + green(joinedPower));
    addNumberedStep(LocalizedString::division(), red(coefficients) + " \\cdot " + joinedPower);
    const Digit quotient =
        workedOut(operation_.divide(input(c1), input(c2), false).result, input(c1), input(c2));
    // The steps write the quotient from its double, while the Digit itself is what mode A may go
    // on computing with; finishLikePowers therefore gets both.
    const std::string q = number(valueOf(quotient), isRounded(quotient));
    addStep({}, green(q) + " \\cdot " + joinedPower);
    finishLikePowers(quotient, q, joined, OperatorType::divide);
}

// Evaluates both terms first and then branches on which of them stayed symbolic. Two numbers are
// divided at once, two symbolic terms go through solveReciprocalQuotient, and a mixed pair is
// handled at the end. The texts in t come from before the evaluation, so they keep showing the
// expression without the inversions made in place.
void KivoAdvancedPowerCalculator::solveQuotientTermByTerm() {
    const auto t = inputTexts();
    // Both terms stand in brackets because each is itself a product, and the division sign must
    // apply to the whole of it.
    const auto first = evaluateTerm(input(c1), input(x), input(a),
                                    "\\left(§\\right) : \\left(" + t.c2 + " \\cdot " +
                                        powerBase(t.y) + "^{" + t.b + "}\\right)");
    const std::string t1 = first.text();
    const auto second = evaluateTerm(input(c2), input(y), input(b), t1 + " : \\left(§\\right)");
    const std::string t2 = second.text();

    std::string result;
    if (!first.isSymbolic() && !second.isSymbolic()) {
        const Digit quotient = orMissing(operation_
                                             .divide(numberDigit(first.value.value_or(0.0)),
                                                     numberDigit(second.value.value_or(0.0)), false)
                                             .result);
        // Two exact terms are divided as fractions, so 18 : 16 gives 9/8 without going through a
        // double. The quotient of the doubles above serves when a fraction is absent or the result
        // has none.
        const auto exact = first.exact && second.exact
                               ? trigonometry::dividedBy(*first.exact, *second.exact)
                               : std::nullopt;
        result = exact ? exactRatioNumberLatex(*exact, 10)
                       : number(valueOf(quotient), first.rounded || second.rounded);
        addNumberedStep(LocalizedString::division(), result);
        addNumberedStep(LocalizedString::result(),
                        t.in + " = " + (exact ? exactRatioLatex(*exact, 10) : result));
        return;
    }

    // These calls come before the tests on nVariable below, since a negative exponent moves the
    // letter of its base into the denominator. Exponents that evaluateTerm already made positive
    // are not turned a second time.
    const std::string p1 = advancedPowerLatex(input(x), input(a));
    const std::string p2 = advancedPowerLatex(input(y), input(b));
    if (first.isSymbolic() && second.isSymbolic()) {
        addNumberedStep(LocalizedString::convert(),
                        colored(blue, "\\left(" + t.c1 + " \\cdot " + p1 + "\\right)") + " : " +
                            colored(violet, " \\left(" + t.c2 + " \\cdot " + p2 + "\\right)"));
        addStep({}, fraction(colored(blue, t.c1 + " \\cdot " + p1),
                             colored(violet, t.c2 + " \\cdot " + p2)));
        addStep({}, fraction(colored(blue, t.c1), colored(violet, t.c2)) + " \\cdot " +
                        fraction(colored(blue, p1), colored(violet, p2)));
        // Just the coefficients are divided here. The fraction of the powers is carried along
        // unchanged and is rewritten afterwards by solveReciprocalQuotient.
        addNumberedStep(LocalizedString::division(),
                        red(fraction(t.c1, t.c2)) + " \\cdot " + fraction(p1, p2));
        const Digit quotient =
            workedOut(operation_.divide(input(c1), input(c2), false).result, input(c1), input(c2));
        const std::string q = number(valueOf(quotient), isRounded(quotient));
        addStep({}, green(q) + " \\cdot " + fraction(p1, p2));
        result = solveReciprocalQuotient(quotient, p1, p2);
        addNumberedStep(LocalizedString::result(), t.in + " = " + result);
        return;
    }

    // One term a number, the other symbolic: dividend F, divisor G as shown.
    const bool numberFirst = !first.isSymbolic();
    // A number appears as its evaluated text, whereas a symbolic term is rebuilt from its
    // coefficient and its power with a positive exponent.
    const std::string dividend = numberFirst ? t1 : "\\left(" + t.c1 + " \\cdot " + p1 + "\\right)";
    const std::string divisor = numberFirst ? "\\left(" + t.c2 + " \\cdot " + p2 + "\\right)" : t2;
    addNumberedStep(LocalizedString::convert(),
                    colored(blue, dividend) + " : " + colored(violet, " " + divisor));
    addStep({}, fraction(colored(blue, withoutBrackets(dividend)),
                         colored(violet, withoutBrackets(divisor))));
    if (numberFirst) {
        addStep({}, fraction(colored(blue, t1), colored(violet, t.c2)) + " \\cdot " +
                        fraction(colored(blue, "1"), colored(violet, p2)));
    } else {
        addStep({}, fraction(colored(blue, t.c1), colored(violet, t2)) + " \\cdot " +
                        colored(blue, p1));
    }
    const auto& numberTerm = numberFirst ? first : second;
    const Digit& coefficient = numberFirst ? input(c2) : input(c1);
    // The number is divided by, or divides, the coefficient of the symbolic term. 2·3^2 : (3·x^2)
    // gives 18 : 3 = 6 with 1/x^2 as the remaining power, and 24·x^2 : (3·2^2) gives 24 : 12 = 2
    // with x^2.
    const Digit quotient = orMissing(
        numberFirst
            ? operation_.divide(numberDigit(first.value.value_or(0.0)), input(c2), false).result
            : operation_.divide(input(c1), numberDigit(second.value.value_or(0.0)), false).result);
    // The evaluated term enters the division as a bare double, so whether it was rounded has to be
    // taken from the term itself and combined with the state of the coefficient.
    const std::string q = number(valueOf(quotient), numberTerm.rounded || isRounded(coefficient));
    std::string powers = numberFirst ? fraction("1", p2) : p1;
    result = q + " \\cdot " + powers;
    addNumberedStep(LocalizedString::division(), result);
    // For 18 : (3·x^-2), with that base at position y, p2 is 1/x^2 and the quotient reads 6 ·
    // 1/(1/x^2). Taking out the inner power leaves 6 · x^2, and powers is updated so that the
    // cases below see the new form.
    if (!input(y).nVariable.empty()) {
        // 1 over a reciprocal: the power moves up.
        const std::string inner = innerPart(p2);
        addNumberedStep(LocalizedString::convert(),
                        replacingAll(result, inner, colored(blue, inner)));
        addStep({}, q + " \\cdot " + colored(blue, inner));
        result = q + " \\cdot " + inner;
        powers = inner;
    }
    const double quotientValue = valueOf(quotient);
    // A zero quotient wipes out the power, and a quotient of 1 is dropped without a step of its
    // own.
    if (quotientValue == 0.0) {
        addNumberedStep(LocalizedString::multiplication(), "0");
        result = "0";
    } else if (quotientValue == 1.0) {
        result = powers;
    } else if ((!input(x).nVariable.empty() || !input(y).zVariable.empty()) &&
               contains(powers, "\\frac{1}{")) {
        // The factor moves into the numerator of the one fraction there is.
        result = replacingAll(powers, "{1}", "{" + q + "}");
        addNumberedStep(LocalizedString::multiplication(), result);
    }
    addNumberedStep(LocalizedString::result(), t.in + " = " + result);
}

// Adds the steps that remove reciprocals from the fraction p1 over p2 and returns the text for the
// right side of the result line, which the caller writes. p1 and p2 must come from
// advancedPowerLatex on the current inputs, because the letters in the denominators of x and y
// decide what happens.
std::string KivoAdvancedPowerCalculator::solveReciprocalQuotient(const Digit& quotient,
                                                                 const std::string& p1,
                                                                 const std::string& p2) {
    const std::string q = number(valueOf(quotient), isRounded(quotient));
    const std::string plainResult = q == "1" ? fraction(p1, p2) : q + " \\cdot " + fraction(p1, p2);
    // Without a letter in a denominator there is no reciprocal to resolve, so the fraction is
    // returned with no further step.
    if (input(x).nVariable.empty() && input(y).nVariable.empty()) {
        return plainResult;
    }
    // s1 and s2 hold the bare powers from under their reciprocals; an absent one means that p1 or
    // p2 stays on its own side of the fraction.
    const std::optional<std::string> s1 =
        contains(p1, "frac") ? std::optional(innerPart(p1)) : std::nullopt;
    const std::optional<std::string> s2 =
        contains(p2, "frac") ? std::optional(innerPart(p2)) : std::nullopt;
    const std::string x1 = s1 ? fraction("1", colored(blue, *s1)) : p1;
    const std::string y1 = s2 ? fraction("1", colored(violet, *s2)) : p2;
    addNumberedStep(LocalizedString::convert(), q + " \\cdot " + fraction(x1, y1));

    // A reciprocal changes sides. x^-2 : y^3 leaves nothing above and x^2·y^3 below, x^2 : y^-3
    // puts both powers above, and x^-2 : y^-3 becomes y^3 over x^2.
    const std::string numerator =
        (s1 ? std::string() : p1) + (s2 ? colored(violet, *s2) : std::string());
    const std::string denominator =
        (s1 ? colored(blue, *s1) : std::string()) + (s2 ? std::string() : p2);
    // An empty denominator needs no fraction at all, while an empty numerator is filled with 1.
    const std::string joined =
        denominator.empty()
            ? numerator
            : fraction(numerator.empty() ? std::string("1") : numerator, denominator);
    addStep({}, q + " \\cdot " + joined);

    // The joined form is already the result when the factor is 1. The colours belong to the step
    // and are taken out again by swapping each coloured power for its plain text.
    if (q == "1") {
        std::string plain = joined;
        if (s1) {
            plain = replacingAll(plain, colored(blue, *s1), *s1);
        }
        if (s2) {
            plain = replacingAll(plain, colored(violet, *s2), *s2);
        }
        return plain;
    }
    // Here both powers stand below, so the factor can take the place of the 1 above. A minus sign
    // goes in front of the fraction: a factor of -2 with x^2 and y^4 gives -(2 over x^2·y^4).
    if (s1 && !s2) {
        const std::string below = *s1 + p2;
        const double value = valueOf(quotient);
        const std::string result = value < 0.0
                                       ? "-" + fraction(number(-value, isRounded(quotient)), below)
                                       : fraction(q, below);
        addNumberedStep(LocalizedString::multiplication(), result);
        return result;
    }
    return plainResult;
}

} // namespace quarvel
