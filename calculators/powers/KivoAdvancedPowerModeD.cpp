// Mode D, two terms of one base: the product and quotient rules, like terms, and sums of
// unlike terms (shared with mode E).

#include "calculators/powers/KivoAdvancedPowerCalculator.h"
#include "calculators/powers/KivoAdvancedPowerText.h"
#include "core/KivoMathOperation.h"
#include "core/LocalizedString.h"

namespace quarvel {

using namespace powertext;

namespace {

Digit orMissing(const std::optional<Digit>& digit) {
    return digit.value_or(Digit(std::nullopt, 1.0));
}

bool isZero(const PowerTermResult& term) {
    return !term.isSymbolic() && term.value.value_or(0.0) == 0.0;
}

} // namespace

void KivoAdvancedPowerCalculator::solveModeD(OperatorType op) {
    const std::string cOne = latex(input(c1));
    const std::string cTwo = latex(input(c2));
    const std::string base = latex(input(x));
    const std::string aText = latex(input(a));
    const std::string bText = latex(input(b));
    const std::string bB = latexBracketedIfNegative(input(b));
    const std::string opText(latexSymbol(op));
    const auto reduced = [this](const std::optional<Digit>& digit) {
        const Digit value = orMissing(digit);
        return operation_.cancelDown(value).result.value_or(value);
    };

    switch (op) {
    case OperatorType::multiply: {
        const std::string sum = aText + " + " + bB;
        addNumberedStep(LocalizedString::sort(), cOne + " \\cdot " + cTwo + " \\cdot " + base +
                                                     "^{" + aText + "} \\cdot " + base + "^{" +
                                                     bText + "}");
        addNumberedStep(LocalizedString::convert(),
                        cOne + " \\cdot " + cTwo + " \\cdot " +
                            red(base + "^{" + aText + "} \\cdot " + base + "^{" + bText + "}"));
        addStep({}, cOne + " \\cdot " + cTwo + " \\cdot " + green(base + "^{" + sum + "}"));
        addNumberedStep(LocalizedString::multiplication(),
                        red(cOne + " \\cdot " + cTwo) + " \\cdot " + base + "^{" + sum + "}");
        const Digit product = orMissing(operation_.multiply(input(c1), input(c2)).result);
        addStep({}, green(latex(product)) + " \\cdot " + base + "^{" + sum + "}");
        addNumberedStep(LocalizedString::addition(),
                        latex(product) + " \\cdot " + base + "^{" + red(sum) + "}");
        const Digit exponent = reduced(operation_.add(input(a), input(b)).result);
        addStep({}, latex(product) + " \\cdot " + base + "^{" + green(latex(exponent)) + "}");
        input(a) = exponent;
        input(c1) = product;
        solveModeA();
        return;
    }
    case OperatorType::divide: {
        const std::string difference = aText + " - " + bB;
        const std::string first = cOne + " \\cdot " + base + "^{" + aText + "}";
        const std::string second = cTwo + " \\cdot " + base + "^{" + bText + "}";
        addNumberedStep(LocalizedString::convert(),
                        colored(blue, "\\left(" + first + "\\right)") + " : " +
                            colored(violet, "\\left(" + second + "\\right)"));
        addStep({}, "\\frac{" + colored(blue, first) + "}{" + colored(violet, second) + "}");
        addStep({}, "\\frac{" + colored(blue, cOne) + "}{" + colored(violet, cTwo) +
                        "} \\cdot \\frac{" + colored(blue, base + "^{" + aText + "}") + "}{" +
                        colored(violet, base + "^{" + bText + "}") + "}");
        const std::string coefficients = "\\frac{" + cOne + "}{" + cTwo + "}";
        addNumberedStep(LocalizedString::convert(), coefficients + " \\cdot " +
                                                        red("\\frac{" + base + "^{" + aText +
                                                            "}}{" + base + "^{" + bText + "}}"));
        addStep({}, coefficients + " \\cdot " + green(base + "^{" + difference + "}"));
        addNumberedStep(LocalizedString::division(),
                        red(coefficients) + " \\cdot " + base + "^{" + difference + "}");
        const Digit quotient = orMissing(operation_.divide(input(c1), input(c2), false).result);
        addStep({}, green(latex(quotient)) + " \\cdot " + base + "^{" + difference + "}");
        addNumberedStep(LocalizedString::subtraction(),
                        latex(quotient) + " \\cdot " + base + "^{" + red(difference) + "}");
        const Digit exponent = reduced(operation_.subtract(input(a), input(b)).result);
        addStep({}, latex(quotient) + " \\cdot " + base + "^{" + green(latex(exponent)) + "}");
        input(a) = exponent;
        input(c1) = quotient;
        solveModeA();
        return;
    }
    case OperatorType::add:
    case OperatorType::subtract:
        break;
    }

    if (!input(a).isEqualTo(input(b))) {
        solveSumTermByTerm(op, x);
        return;
    }
    const bool adding = op == OperatorType::add;
    const std::string power = base + "^{" + aText + "}";
    addNumberedStep(LocalizedString::convert(),
                    colored(blue, cOne) + " \\cdot " + colored(violet, power) + " " +
                        colored(blue, opText + " " + cTwo) + " \\cdot " +
                        colored(violet, base + "^{" + bText + "}"));
    addStep({}, "\\left(" + colored(blue, cOne + " " + opText + " " + cTwo) + "\\right) \\cdot " +
                    colored(violet, power));
    addNumberedStep(adding ? LocalizedString::addition() : LocalizedString::subtraction(),
                    red("\\left(" + cOne + " " + opText + " " + cTwo + "\\right)") + " \\cdot " +
                        power);
    const Digit coefficient = reduced(adding ? operation_.add(input(c1), input(c2)).result
                                             : operation_.subtract(input(c1), input(c2)).result);
    addStep({}, green(latex(coefficient)) + " \\cdot " + power);
    input(c1) = coefficient;
    solveModeA();
}

void KivoAdvancedPowerCalculator::solveSumTermByTerm(OperatorType op, Input secondBase) {
    const std::string in = inputLatex();
    const std::string opText(latexSymbol(op));
    // Both terms of mode D stand on x; the first term's evaluation may invert it in place, and
    // the second term must still see the base as typed.
    const Digit typedSecondBase = input(secondBase);
    const auto first = evaluateTerm(input(c1), input(x), input(a),
                                    "§ " + opText + " " + latex(input(c2)) + " \\cdot " +
                                        latex(typedSecondBase) + "^{" + latex(input(b)) + "}");
    input(secondBase) = typedSecondBase;
    const std::string t1 = first.text();
    const auto second =
        evaluateTerm(input(c2), input(secondBase), input(b), t1 + " " + opText + " §");
    const std::string t2 = second.text();

    std::string result;
    if (!first.isSymbolic() && !second.isSymbolic()) {
        const double v1 = first.value.value_or(0.0);
        const double v2 = second.value.value_or(0.0);
        result = number(op == OperatorType::add ? v1 + v2 : v1 - v2);
        addNumberedStep(op == OperatorType::add ? LocalizedString::addition()
                                                : LocalizedString::subtraction(),
                        result);
    } else if (second.isSymbolic() && isZero(first)) {
        result = opText + t2;
    } else if (first.isSymbolic() && isZero(second)) {
        result = t1;
    } else {
        result = t1 + " " + opText + " " + t2;
    }
    addNumberedStep(LocalizedString::result(), in + " = " + result);
}

} // namespace quarvel
