// The step builders of the advanced power calculator: one term c · base^exponent, one power,
// and the conversion of a negative exponent. Every step is written into a context template.

#include "calculators/fractions/ExactValue.h"
#include "calculators/powers/ExactRoot.h"
#include "calculators/powers/KivoAdvancedPowerCalculator.h"
#include "calculators/powers/KivoAdvancedPowerText.h"
#include "core/LocalizedString.h"

#include <cmath>

namespace quarvel {

using namespace powertext;

namespace {

bool isFractionBase(const Digit& base) {
    return std::fabs(base.n) != 1.0 || !base.nVariable.empty();
}

std::string rootHead(const std::string& index) {
    return index == "2" ? "\\sqrt{" : "\\sqrt[" + index + "]{";
}

// body^(Z/N) as a root: the power under the root of index N, plain where Z or N is 1.
std::string rootForm(const std::string& body, const std::string& zText, const std::string& nText) {
    const std::string raised = zText == "1" ? body : body + "^{" + zText + "}";
    if (nText == "1") {
        return raised;
    }
    return rootHead(nText) + raised + "}";
}

bool isOddWhole(double value) {
    return std::fabs(std::fmod(value, 2.0)) == 1.0;
}

// The value as the steps write it: from the exact fraction where there is one, else from the
// double, marked when that is known to be rounded.
std::string valueLatex(double value, const std::optional<trigonometry::Ratio>& exact,
                       bool rounded) {
    return exact ? exactRatioNumberLatex(*exact, 10) : number(value, rounded);
}

// A radicand under its root: an exact fraction whose decimal is rounded stays a fraction.
std::string radicandLatex(double value, const std::optional<trigonometry::Ratio>& exact,
                          bool rounded) {
    return exact ? exactRadicandLatex(*exact) : number(value, rounded);
}

} // namespace

PowerTermResult
KivoAdvancedPowerCalculator::evaluateTerm(const Digit& coefficient, Digit& base, Digit& exponent,
                                          const std::string& context,
                                          std::optional<trigonometry::Ratio> exactCoefficient) {
    const std::string c = latex(coefficient);
    const auto power = evaluatePower(base, exponent, fillSlot(context, c + " \\cdot §"));
    const auto factor = coefficient.value();
    if (factor && *factor == 0.0) {
        addNumberedStep(LocalizedString::multiplication(), fillSlot(context, "0"));
        return {0.0, std::nullopt};
    }
    if (power.latex) {
        const std::string text = c == "1"    ? *power.latex
                                 : c == "-1" ? "-" + *power.latex
                                             : c + " \\cdot " + *power.latex;
        return {std::nullopt, text};
    }
    const double product = power.value.value_or(0.0) * factor.value_or(1.0);
    if (!std::isfinite(product)) {
        // Beyond every double: no step could show it.
        fail(InputError::valuesToBig, coefficient);
        return {0.0, std::nullopt};
    }
    if (!exactCoefficient) {
        exactCoefficient = exactOf(coefficient);
    }
    const auto exact = power.exact && exactCoefficient
                           ? trigonometry::times(*power.exact, *exactCoefficient)
                           : std::nullopt;
    // A product past what the exact fraction holds is the doubles' rounding of it, also where
    // that rounding looks whole.
    const bool rounded =
        power.rounded || isRounded(coefficient) || (power.exact && exactCoefficient && !exact);
    addNumberedStep(LocalizedString::multiplication(),
                    fillSlot(context, valueLatex(product, exact, rounded)));
    return {product, std::nullopt, exact, rounded};
}

PowerTermResult KivoAdvancedPowerCalculator::evaluatePower(Digit& base, Digit& exponent,
                                                           const std::string& context) {
    std::string e = latex(exponent);
    std::string zText = number(exponent.z.value_or(0.0));
    const std::string nText = number(exponent.n);
    const auto exponentValue = exponent.value();
    std::string baseText =
        latex(base, isFractionBase(base) && (!exponentValue || *exponentValue != 1.0));
    convertNegativeExponent(exponent, e, zText, base, baseText, context);

    const bool symbolic = hasVariable(base) && (!exponent.z || *exponent.z != 0.0);
    const bool plainBase = !isFractionBase(base);
    const bool wholeExponent = std::fabs(exponent.n) == 1.0;
    const auto write = [&](const std::string& text) { return fillSlot(context, text); };

    if (symbolic) {
        const std::string zT = number(base.z.value_or(0.0));
        const std::string nT = numberLatex(base.n, {}, {}, base.nVariable);
        if (plainBase) {
            if (wholeExponent) {
                return {std::nullopt, e == "1" ? baseText : powerBase(baseText) + "^{" + e + "}"};
            }
            return {std::nullopt, rootForm(latex(base), zText, nText)};
        }
        if (wholeExponent && e == "1") {
            addNumberedStep(LocalizedString::calculatePower(),
                            write(red(powerBase(baseText) + "^{" + e + "}")));
            addStep({}, write(green("\\frac{" + zT + "}{" + nT + "}")));
            return {std::nullopt, "\\frac{" + zT + "}{" + nT + "}"};
        }
        // The numerator of a reciprocal base raised to the exponent is 1.
        addNumberedStep(LocalizedString::convert(),
                        write(red(powerBase(baseText) + "^{" + e + "}")));
        addStep({}, write(green("\\frac{" + zT + "^{" + e + "}}{" + nT + "^{" + e + "}}")));
        addNumberedStep(LocalizedString::calculatePower(),
                        write("\\frac{" + red(zT + "^{" + e + "}") + "}{" + nT + "^{" + e + "}}"));
        addStep({}, write("\\frac{" + green("1") + "}{" + nT + "^{" + e + "}}"));
        if (wholeExponent) {
            return {std::nullopt, "\\frac{1}{" + nT + "^{" + e + "}}"};
        }
        addNumberedStep(LocalizedString::convert(),
                        write("\\frac{1}{" + nT + "^{\\frac{" + colored(blue, zText) + "}{" +
                              colored(violet, nText) + "}}}"));
        addStep({}, write("\\frac{1}{\\sqrt[" + colored(violet, nText) + "]{" + nT + "^{" +
                          colored(blue, zText) + "}}}"));
        return {std::nullopt, "\\frac{1}{" + rootForm(nT, zText, nText) + "}"};
    }

    const double baseValue = valueOf(base);
    const double raised = std::pow(baseValue, exponent.z.value_or(0.0));
    if (!std::isfinite(raised)) {
        fail(InputError::valuesToBig, exponent);
        return {0.0, std::nullopt};
    }
    const auto exactBase = exactOf(base);
    const auto exactRaised = exactPower(exactBase, wholeExponent ? exponent.value() : exponent.z);
    // Likewise a power past what the exact fraction holds.
    const bool rounded = isRounded(base) || (exactBase && !exactRaised);
    if (wholeExponent) {
        addNumberedStep(LocalizedString::calculatePower(),
                        write(valueLatex(raised, exactRaised, rounded)));
        return {raised, std::nullopt, exactRaised, rounded};
    }
    addNumberedStep(LocalizedString::convert(),
                    write(powerBase(baseText) + "^{\\frac{" + colored(violet, zText) + "}{" +
                          colored(blue, nText) + "}}"));
    addStep({}, write("\\sqrt[" + colored(blue, nText) + "]{" + powerBase(baseText) + "^{" +
                      colored(violet, zText) + "}}"));
    addNumberedStep(LocalizedString::calculatePower(),
                    write(rootHead(nText) +
                          (zText == "1" && typedInputOf(base) != nullptr
                               ? latex(base)
                               : radicandLatex(raised, exactRaised, rounded)) +
                          "}"));
    double root = 0.0;
    if (raised < 0.0) {
        // An odd root keeps the sign; an even root of a negative number has no real value.
        if (!isOddWhole(exponent.n)) {
            fail(InputError::noSolution, base);
            return {0.0, std::nullopt};
        }
        root = -std::pow(-raised, 1.0 / std::fabs(exponent.n));
    } else {
        root = std::pow(raised, 1.0 / exponent.n);
    }
    // A root is exact only where the radicand is a power; its double may round to a short
    // decimal that it is not.
    const auto exact = exactRoot(exactRaised, root, exponent.n);
    addNumberedStep(LocalizedString::extractARoot(), write(valueLatex(root, exact, !exact)));
    return {root, std::nullopt, exact, !exact};
}

void KivoAdvancedPowerCalculator::convertNegativeExponent(Digit& exponent,
                                                          std::string& exponentLatex,
                                                          std::string& exponentNumerator,
                                                          Digit& base, std::string& baseLatex,
                                                          const std::string& context) {
    const auto value = exponent.value();
    if (!value || *value >= 0.0) {
        return;
    }
    if (isZeroNumber(base)) {
        // 0 to a negative power divides by zero.
        fail(InputError::inputZeroInDenominator, base);
    }
    addNumberedStep(LocalizedString::convert(),
                    fillSlot(context, red(powerBase(baseLatex) + "^{" + exponentLatex + "}")));
    exponent.z = std::fabs(exponent.z.value_or(0.0));
    exponent.n = std::fabs(exponent.n);
    exponentLatex = latex(exponent);
    exponentNumerator = number(*exponent.z);
    base.invert();
    if (const auto index = inputIndexOf(base); index && typedInputs_[*index]) {
        auto& typed = *typedInputs_[*index];
        typed.latex = "\\frac{1}{" + typed.latex + "}";
        typed.exact = typed.exact ? trigonometry::dividedBy({1, 1}, *typed.exact) : std::nullopt;
    }
    baseLatex = latex(base, isFractionBase(base));
    addStep({}, fillSlot(context, green(powerBase(baseLatex) + "^{" + exponentLatex + "}")));
}

} // namespace quarvel
