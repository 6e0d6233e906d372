#include "calculators/logarithms/KivoLogarithmicIdentities.h"

#include "calculators/logarithms/LogarithmInputs.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"

#include <array>
#include <cmath>
#include <utility>

namespace quarvel {

using namespace logarithms;

namespace {

bool isKnownMode(std::int64_t mode) {
    return mode >= 0 && mode <= 5;
}

} // namespace

KivoLogarithmicIdentities::KivoLogarithmicIdentities(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

std::string KivoLogarithmicIdentities::inputTemplate(std::int64_t mode) {
    static const std::array<const char*, 6> templates{
        "\\log_{%0}\\left(%2\\cdot%3\\right)",
        "\\log_{%0}\\left(\\frac{%2}{%3}\\right)",
        "\\log_{%0}\\left(%2^{%3}\\right)",
        "\\log_{%0}\\left(\\sqrt[%3]{%2}\\right)",
        "\\log_{%0}\\left(%2\\right) = \\frac{\\log_{%1}\\left(%2\\right)} "
        "{\\log_{%1}\\left(%0\\right)}",
        "\\log_{%0^{%1}}\\left(%2^{%3}\\right)",
    };
    return isKnownMode(mode) ? templates[static_cast<std::size_t>(mode)] : std::string();
}

std::vector<bool> KivoLogarithmicIdentities::usedLetters(std::int64_t mode) {
    if (!isKnownMode(mode)) {
        return {false, false, false, false};
    }
    if (mode == 4) {
        return {true, true, true, false};
    }
    return {true, mode == 5, true, true};
}

CalculationResult KivoLogarithmicIdentities::calculate(
    const std::optional<std::string>& aText, const std::string& aId,
    const std::optional<std::string>& bText, const std::string& bId,
    const std::optional<std::string>& uText, const std::string& uId,
    const std::optional<std::string>& vText, const std::string& vId, std::int64_t mode) {
    allInputs_.reset();
    if (!isKnownMode(mode)) {
        return InputFailure{InputError::nothingToCalculate, {}};
    }
    const auto used = usedLetters(mode);
    const std::array<const std::optional<std::string>*, 4> given{&aText, &bText, &uText, &vText};
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < given.size(); ++index) {
        texts.push_back(used[index] ? given[index]->value_or(std::string()) : std::string());
    }
    const std::vector<std::string> ids{aId, bId, uId, vId};

    auto parsed = parseFields(inputManager_, texts, ids, inputTemplate(mode), mode == 5 ? 4 : 3);
    if (!parsed) {
        return parsed.error();
    }
    allInputs_ = std::move(parsed->digits);
    if (auto refused = checkValues(mode, ids)) {
        allInputs_.reset();
        return *refused;
    }
    operation_.setWithFraction(true);
    solve(mode);
    return finish(output_, parsed->inputLatex, texts, ids);
}

std::optional<InputFailure>
KivoLogarithmicIdentities::checkValues(std::int64_t mode,
                                       const std::vector<std::string>& ids) const {
    return firstFailure(
        {
            {a, InputError::logarithmBaseError, isBadBase(value(a))},
            {b, InputError::logarithmBaseError, mode == 4 && isBadBase(value(b))},
            {b, InputError::inputZeroInDenominator, mode == 5 && value(b) == 0.0},
            {u, InputError::logarithmArgumentError, isBadArgument(value(u))},
            {v, InputError::logarithmArgumentError,
             (mode == 0 || mode == 1) && isBadArgument(value(v))},
            {v, InputError::inputZeroInDenominator, mode == 3 && value(v) == 0.0},
        },
        ids);
}

void KivoLogarithmicIdentities::solve(std::int64_t mode) {
    switch (mode) {
    case 0:
        applyProductRule();
        break;
    case 1:
        applyQuotientRule();
        break;
    case 2:
        applyPowerRule();
        break;
    case 3:
        applyRootRule();
        break;
    case 4:
        applyChangeOfBase();
        break;
    case 5:
        applyPowerBaseRule();
        break;
    default:
        break;
    }
}

std::string KivoLogarithmicIdentities::text(Entry entry) const {
    return latex((*allInputs_)[entry]);
}

double KivoLogarithmicIdentities::value(Entry entry) const {
    return valueOf((*allInputs_)[entry]);
}

void KivoLogarithmicIdentities::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

void KivoLogarithmicIdentities::applyProductRule() {
    const std::string A = text(a), U = text(u), V = text(v);
    const Digit product =
        operation_.multiply((*allInputs_)[u], (*allInputs_)[v]).result.value_or(Digit(0.0, 1.0));
    const double vQ = valueOf(product), vA = value(a), vU = value(u), vV = value(v);
    const std::string rightSide = " = log_{" + A + "}" + U + " + log_{" + A + "}" + V;
    addStep(LocalizedString::choosenFormula(), "\\log_a(u\\cdot v) = log_au + log_av");
    addStep(LocalizedString::insert(), "\\log_{" + A + "}(" + U + "\\cdot " + V + ")" + rightSide);
    addStep(LocalizedString::multiplication(),
            "\\log_{" + A + "}(" + latex(product) + ")" + rightSide);
    addStep(LocalizedString::calculateLogarithm(), latex(logarithm(vQ, vA)) + " = " +
                                                       latex(logarithm(vU, vA)) + " + " +
                                                       latex(logarithm(vV, vA)));
    addStep(LocalizedString::result(),
            latex(logarithm(vQ, vA)) + " = " + latex(logarithm(vU, vA) + logarithm(vV, vA)));
}

void KivoLogarithmicIdentities::applyQuotientRule() {
    const std::string A = text(a), U = text(u), V = text(v);
    const Digit quotient = operation_.divide((*allInputs_)[u], (*allInputs_)[v], false)
                               .result.value_or(Digit(0.0, 1.0));
    const double vQ = valueOf(quotient), vA = value(a), vU = value(u), vV = value(v);
    const std::string rightSide = " = log_{" + A + "}" + U + " - log_{" + A + "}" + V;
    addStep(LocalizedString::choosenFormula(), "\\log_a(\\frac{u}{v}) = log_au - log_av");
    addStep(LocalizedString::insert(),
            "\\log_{" + A + "}(\\frac{" + U + "}{" + V + "})" + rightSide);
    addStep(LocalizedString::division(), "\\log_{" + A + "}(" + latex(quotient) + ")" + rightSide);
    addStep(LocalizedString::calculateLogarithm(), latex(logarithm(vQ, vA)) + " = " +
                                                       latex(logarithm(vU, vA)) + " - " +
                                                       latex(logarithm(vV, vA)));
    addStep(LocalizedString::result(),
            latex(logarithm(vQ, vA)) + " = " + latex(logarithm(vU, vA) - logarithm(vV, vA)));
}

void KivoLogarithmicIdentities::applyPowerRule() {
    const std::string A = text(a), U = text(u), V = text(v);
    const double vA = value(a), vU = value(u), vV = value(v);
    const Digit power = raiseDigitToPower((*allInputs_)[u], vV);
    const double vP = valueOf(power);
    const std::string rightSide = " = " + V + "\\cdot log_{" + A + "}" + U;
    addStep(LocalizedString::choosenFormula(), "\\log_a(u^v) = v\\cdot log_au");
    addStep(LocalizedString::insert(),
            "\\log_{" + A + "}(" + powerBase(U) + "^{" + V + "})" + rightSide);
    addStep(LocalizedString::calculatePower(),
            "\\log_{" + A + "}(" + latex(power) + ")" + rightSide);
    addStep(LocalizedString::calculateLogarithm(),
            latex(logarithm(vP, vA)) + " = " + V + "\\cdot " + latex(logarithm(vU, vA)));
    addStep(LocalizedString::result(),
            latex(logarithm(vP, vA)) + " = " + latex(logarithm(vU, vA) * vV));
}

void KivoLogarithmicIdentities::applyRootRule() {
    const std::string A = text(a), U = text(u), V = text(v);
    const double vA = value(a), vU = value(u), vV = value(v);
    // An odd whole index has a real root of a negative radicand.
    const double root = vU < 0.0 && std::fabs(std::fmod(vV, 2.0)) == 1.0 ? -std::pow(-vU, 1.0 / vV)
                                                                         : std::pow(vU, 1.0 / vV);
    const std::string rightSide = " = \\frac{1}{" + V + "}\\cdot log_{" + A + "}" + U;
    addStep(LocalizedString::choosenFormula(), "\\log_a(\\sqrt[v]{u}) = \\frac{1}{v}\\cdot log_au");
    addStep(LocalizedString::insert(),
            "\\log_{" + A + "}(\\sqrt[" + V + "]{" + U + "})" + rightSide);
    addStep(LocalizedString::extractARoot(), "\\log_{" + A + "}(" + latex(root) + ")" + rightSide);
    addStep(LocalizedString::calculateLogarithm(), latex(logarithm(root, vA)) + " = \\frac{1}{" +
                                                       V + "}\\cdot " + latex(logarithm(vU, vA)));
    Digit& index = (*allInputs_)[v];
    index.invert();
    addStep(LocalizedString::result(),
            latex(logarithm(root, vA)) + " = " + latex(logarithm(vU, vA) * valueOf(index)));
}

void KivoLogarithmicIdentities::applyChangeOfBase() {
    const std::string A = text(a), B = text(b), U = text(u);
    const double vA = value(a), vB = value(b), vU = value(u);
    addStep(LocalizedString::choosenFormula(), "\\log_au = \\frac{\\log_bu}{\\log_ba}");
    addStep(LocalizedString::insert(), "\\log_{" + A + "}" + U + " = \\frac{\\log_{" + B + "}" + U +
                                           "}{\\log_{" + B + "}" + A + "}");
    addStep(LocalizedString::calculateLogarithm(), latex(logarithm(vU, vA)) + " = \\frac{" +
                                                       latex(logarithm(vU, vB)) + "}{" +
                                                       latex(logarithm(vA, vB)) + "}");
    addStep(LocalizedString::result(),
            latex(logarithm(vU, vA)) + " = " + latex(logarithm(vU, vB) / logarithm(vA, vB)));
}

void KivoLogarithmicIdentities::applyPowerBaseRule() {
    const std::string A = text(a), B = text(b), U = text(u), V = text(v);
    const double vA = value(a), vB = value(b), vU = value(u), vV = value(v);
    const Digit power = raiseDigitToPower((*allInputs_)[u], vV);
    const Digit base = raiseDigitToPower((*allInputs_)[a], vB);
    const double vP = valueOf(power), vS = valueOf(base);
    const std::string PT = latex(power);
    const std::string rightSide = " = \\frac{" + V + "}{" + B + "}\\cdot log_{" + A + "}" + U;
    addStep(LocalizedString::choosenFormula(), "\\log_{a^b}(u^v) = \\frac{v}{b}\\cdot log_au");
    // Braced exponents: "8^12" would raise 8 to the 1 only; a base in brackets where the
    // exponent would read as part of it.
    const std::string baseAB = powerBase(A) + "^{" + B + "}";
    addStep(LocalizedString::insert(),
            "\\log_{" + baseAB + "}(" + powerBase(U) + "^{" + V + "})" + rightSide);
    addStep(LocalizedString::calculatePower(), "\\log_{" + baseAB + "}(" + PT + ")" + rightSide);
    addStep("", "\\log_{" + latex(base) + "}(" + PT + ")" + rightSide);
    addStep(LocalizedString::calculateLogarithm(), latex(logarithm(vP, vS)) + " = \\frac{" + V +
                                                       "}{" + B + "}\\cdot " +
                                                       latex(logarithm(vU, vA)));
    addStep(LocalizedString::result(),
            latex(logarithm(vP, vS)) + " = " + latex(logarithm(vU, vA) * vV / vB));
}

} // namespace quarvel
