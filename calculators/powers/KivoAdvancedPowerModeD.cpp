// Mode D, two terms of one base: the product and quotient rules, like terms, and sums of
// unlike terms (shared with mode E).

#include "calculators/fractions/ExactValue.h"
#include "calculators/powers/KivoAdvancedPowerCalculator.h"
#include "calculators/powers/KivoAdvancedPowerText.h"
#include "core/KivoMathOperation.h"
#include "core/LocalizedString.h"

namespace quarvel {

using namespace powertext;

namespace {

// A symbolic term is not zero here, whatever its coefficient, and a term with neither LaTeX nor a
// value counts as 0.
bool isZero(const PowerTermResult& term) {
    return !term.isSymbolic() && term.value.value_or(0.0) == 0.0;
}

} // namespace

// Joins the two terms into one c1 · x^a by replacing inputs and lets mode A finish; sums with
// different exponents go to solveSumTermByTerm instead. 2·x^3 · 4·x^5 becomes 8·x^8, 6·x^5 : 3·x^2
// becomes 2·x^3, and 5·x^2 - 3·x^2 becomes 2·x^2. No branch computes with y, which lets solveModeE
// call this when both bases are equal.
void KivoAdvancedPowerCalculator::solveModeD(OperatorType op) {
    // The texts are taken before an input is replaced, so the steps go on showing the original
    // exponents and coefficients while the results are worked out.
    const auto t = inputTexts();
    // b follows a plus or minus sign in the combined exponent, so a negative one needs brackets: a
    // = 5 and b = -2 give 5 - (-2) in a quotient.
    const std::string bB = latexBracketedIfNegative(input(b));
    const std::string opText(latexSymbol(op));
    // Shortens a fraction where cancelDown has a result and otherwise keeps the value it was
    // given, so 2/4 goes on as 1/2.
    const auto reduced = [this](const std::optional<Digit>& digit) {
        const Digit value = orMissing(digit);
        return operation_.cancelDown(value).result.value_or(value);
    };

    switch (op) {
    case OperatorType::multiply: {
        const std::string sum = t.a + " + " + bB;
        addNumberedStep(LocalizedString::sort(), t.c1 + " \\cdot " + t.c2 + " \\cdot " + t.x +
                                                     "^{" + t.a + "} \\cdot " + powerBase(t.x) +
                                                     "^{" + t.b + "}");
        // Red marks the part about to be changed and green what it became, a pairing the later
        // steps keep.
        addNumberedStep(
            LocalizedString::convert(),
            t.c1 + " \\cdot " + t.c2 + " \\cdot " +
                red(powerBase(t.x) + "^{" + t.a + "} \\cdot " + powerBase(t.x) + "^{" + t.b + "}"));
        addStep({},
                t.c1 + " \\cdot " + t.c2 + " \\cdot " + green(powerBase(t.x) + "^{" + sum + "}"));
        addNumberedStep(LocalizedString::multiplication(), red(t.c1 + " \\cdot " + t.c2) +
                                                               " \\cdot " + powerBase(t.x) + "^{" +
                                                               sum + "}");
        // workedOut carries over that c1 or c2 was rounded, so the product is not written as if it
        // were exact.
        const Digit product =
            workedOut(operation_.multiply(input(c1), input(c2)).result, input(c1), input(c2));
        addStep({}, green(latex(product)) + " \\cdot " + powerBase(t.x) + "^{" + sum + "}");
        addNumberedStep(LocalizedString::addition(),
                        latex(product) + " \\cdot " + powerBase(t.x) + "^{" + red(sum) + "}");
        const Digit exponent = reduced(operation_.add(input(a), input(b)).result);
        addStep({},
                latex(product) + " \\cdot " + powerBase(t.x) + "^{" + green(latex(exponent)) + "}");
        // Mode A works on c1 · x^a, so both results must be stored before it is called. b and c2
        // keep their values but are no part of that expression.
        replaceInput(a, exponent);
        replaceInput(c1, product);
        solveModeA();
        return;
    }
    // The quotient is split into a fraction of the coefficients and one of the powers because
    // different rules apply: 6 over 3 is divided to 2, while x^5 over x^2 subtracts the exponents
    // to x^3.
    case OperatorType::divide: {
        const std::string difference = t.a + " - " + bB;
        const std::string first = t.c1 + " \\cdot " + powerBase(t.x) + "^{" + t.a + "}";
        const std::string second = t.c2 + " \\cdot " + powerBase(t.x) + "^{" + t.b + "}";
        addNumberedStep(LocalizedString::convert(),
                        colored(blue, "\\left(" + first + "\\right)") + " : " +
                            colored(violet, "\\left(" + second + "\\right)"));
        addStep({}, "\\frac{" + colored(blue, first) + "}{" + colored(violet, second) + "}");
        addStep({}, "\\frac{" + colored(blue, t.c1) + "}{" + colored(violet, t.c2) +
                        "} \\cdot \\frac{" + colored(blue, powerBase(t.x) + "^{" + t.a + "}") +
                        "}{" + colored(violet, powerBase(t.x) + "^{" + t.b + "}") + "}");
        const std::string coefficients = "\\frac{" + t.c1 + "}{" + t.c2 + "}";
        addNumberedStep(LocalizedString::convert(),
                        coefficients + " \\cdot " +
                            red("\\frac{" + powerBase(t.x) + "^{" + t.a + "}}{" + powerBase(t.x) +
                                "^{" + t.b + "}}"));
        addStep({}, coefficients + " \\cdot " + green(powerBase(t.x) + "^{" + difference + "}"));
        addNumberedStep(LocalizedString::division(),
                        red(coefficients) + " \\cdot " + powerBase(t.x) + "^{" + difference + "}");
        const Digit quotient =
            workedOut(operation_.divide(input(c1), input(c2), false).result, input(c1), input(c2));
        addStep({}, green(latex(quotient)) + " \\cdot " + powerBase(t.x) + "^{" + difference + "}");
        addNumberedStep(LocalizedString::subtraction(), latex(quotient) + " \\cdot " +
                                                            powerBase(t.x) + "^{" +
                                                            red(difference) + "}");
        // A divisor with the larger exponent leaves a negative one, as in 2 - 5 = -3; it is handed
        // to mode A as it is.
        const Digit exponent = reduced(operation_.subtract(input(a), input(b)).result);
        addStep({}, latex(quotient) + " \\cdot " + powerBase(t.x) + "^{" + green(latex(exponent)) +
                        "}");
        replaceInput(a, exponent);
        replaceInput(c1, quotient);
        solveModeA();
        return;
    }
    // Sums leave the switch because both operators share the code below, where adding and opText
    // tell them apart.
    case OperatorType::add:
    case OperatorType::subtract:
        break;
    }

    // Coefficients can be combined when the powers agree. 2·x^2 + 3·x^4 has unlike powers and is
    // evaluated term by term, with x as the base of both.
    if (!input(a).isEqualTo(input(b))) {
        solveSumTermByTerm(op, x);
        return;
    }
    const bool adding = op == OperatorType::add;
    const std::string power = powerBase(t.x) + "^{" + t.a + "}";
    addNumberedStep(LocalizedString::convert(),
                    colored(blue, t.c1) + " \\cdot " + colored(violet, power) + " " +
                        colored(blue, opText + " " + t.c2) + " \\cdot " +
                        colored(violet, powerBase(t.x) + "^{" + t.b + "}"));
    addStep({}, "\\left(" + colored(blue, t.c1 + " " + opText + " " + t.c2) + "\\right) \\cdot " +
                    colored(violet, power));
    addNumberedStep(adding ? LocalizedString::addition() : LocalizedString::subtraction(),
                    red("\\left(" + t.c1 + " " + opText + " " + t.c2 + "\\right)") + " \\cdot " +
                        power);
    // The coefficient may come out as 0, as in 3·x^2 - 3·x^2; mode A is then called with c1 = 0.
    const Digit coefficient =
        workedOut(reduced(adding ? operation_.add(input(c1), input(c2)).result
                                 : operation_.subtract(input(c1), input(c2)).result),
                  input(c1), input(c2));
    addStep({}, green(latex(coefficient)) + " \\cdot " + power);
    // a needs no replacement, since like terms keep their common exponent.
    replaceInput(c1, coefficient);
    solveModeA();
}

// Evaluates both terms, then adds or subtracts two numbers, or joins the texts when a term stays
// symbolic. secondBase is x for mode D and y for mode E. The result step is written here, without
// going on to mode A.
void KivoAdvancedPowerCalculator::solveSumTermByTerm(OperatorType op, Input secondBase) {
    // Taken first because evaluateTerm may change a base and an exponent in place, while the
    // result line must repeat the expression from before that.
    const std::string in = inputLatex();
    const std::string opText(latexSymbol(op));
    // Both terms of mode D stand on x; the first term's evaluation may invert it in place, and
    // the second term must still see the base as typed.
    const Digit typedSecondBase = input(secondBase);
    // The typed text is kept by input position and not in the Digit, so it has to be saved and put
    // back along with it.
    const auto typedSecondText = typedInputs_[secondBase];
    const auto first =
        evaluateTerm(input(c1), input(x), input(a),
                     "§ " + opText + " " + latex(input(c2)) + " \\cdot " +
                         powerBase(latex(input(secondBase))) + "^{" + latex(input(b)) + "}");
    // With x = 4, the first term of 2·x^-1 + 3·x^2 turns x into 1/4. Without the restore the
    // second term would use 1/4 as well; with it the sum is 0.5 + 3·16 = 48.5.
    input(secondBase) = typedSecondBase;
    typedInputs_[secondBase] = typedSecondText;
    const std::string t1 = first.text();
    const auto second =
        evaluateTerm(input(c2), input(secondBase), input(b), t1 + " " + opText + " §");
    const std::string t2 = second.text();

    std::string result;
    if (!first.isSymbolic() && !second.isSymbolic()) {
        const double v1 = first.value.value_or(0.0);
        const double v2 = second.value.value_or(0.0);
        // Subtraction adds the negated second fraction: 1/3 - 1/2 is 1/3 + (-1/2) = -1/6. If a
        // term has no exact fraction, or plus gives none, the doubles are used, marked as rounded
        // when either term was.
        const auto exact =
            first.exact && second.exact
                ? trigonometry::plus(*first.exact,
                                     op == OperatorType::add
                                         ? *second.exact
                                         : trigonometry::Ratio{-second.exact->numerator,
                                                               second.exact->denominator})
                : std::nullopt;
        result = exact ? exactRatioNumberLatex(*exact, 10)
                       : number(op == OperatorType::add ? v1 + v2 : v1 - v2,
                                first.rounded || second.rounded);
        addNumberedStep(op == OperatorType::add ? LocalizedString::addition()
                                                : LocalizedString::subtraction(),
                        result);
        // The step above and the result line write the same fraction through different functions,
        // so the text is replaced after the step was added.
        if (exact) {
            result = exactRatioLatex(*exact, 10);
        }
    } else if (second.isSymbolic() && isZero(first)) {
        result = opText + t2;
    } else if (first.isSymbolic() && isZero(second)) {
        result = t1;
    } else {
        // Reached by two symbolic terms, or by a symbolic one next to a number other than 0.
        result = t1 + " " + opText + " " + t2;
    }
    addNumberedStep(LocalizedString::result(), in + " = " + result);
}

} // namespace quarvel
