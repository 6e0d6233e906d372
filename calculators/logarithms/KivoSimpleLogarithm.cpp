#include "calculators/logarithms/KivoSimpleLogarithm.h"

#include "calculators/logarithms/LogarithmInputs.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"

#include <array>
#include <utility>

namespace quarvel {

using namespace logarithms;

namespace {

constexpr const char* kRed = "#ff3333";
constexpr const char* kGreen = "#009900";

bool isKnownMode(std::int64_t mode) {
    return mode >= 0 && mode <= 3;
}

} // namespace

KivoSimpleLogarithm::KivoSimpleLogarithm(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

std::vector<bool> KivoSimpleLogarithm::usedLetters(std::int64_t mode) {
    switch (mode) {
    case 0:
    case 1:
        return {true, true, false, false, true};
    case 2:
        return {true, true, true, false, true};
    case 3:
        return {true, true, true, true, false};
    default:
        return {false, false, false, false, false};
    }
}

std::string KivoSimpleLogarithm::inputTemplate(std::int64_t mode,
                                               const std::vector<std::string>& texts) {
    if (mode == 3) {
        return "%0^{%2x + %3} = %1";
    }
    if (mode < 0 || mode > 2 || texts.size() < 5) {
        return {};
    }
    // Rows a, b, c, x: the first empty text picks the row; c is a row of mode 2 only.
    static const std::array<std::array<const char*, 3>, 4> templates{{
        {"a^{%4} = %1", "%4 = \\log_{a}%1", "%4 = \\log_{a}%1^{%2}"},
        {"%0^{%4} = b", "%4 = \\log_{%0}b", "%4 = \\log_{%0}b^{%2}"},
        {nullptr, nullptr, "%4 = \\log_{%0}%1^{c}"},
        {"%0^x = %1", "x = \\log_{%0}%1", "x = \\log_{%0}%1^{%2}"},
    }};
    static const std::array<std::size_t, 4> rowEntries{0, 1, 2, 4};
    const auto column = static_cast<std::size_t>(mode);
    for (std::size_t row = 0; row < templates.size(); ++row) {
        const char* line = templates[row][column];
        if (line && texts[rowEntries[row]].empty()) {
            return line;
        }
    }
    return {};
}

CalculationResult
KivoSimpleLogarithm::calculate(const std::optional<std::string>& aText, const std::string& aId,
                               const std::optional<std::string>& bText, const std::string& bId,
                               const std::optional<std::string>& cText, const std::string& cId,
                               const std::optional<std::string>& dText, const std::string& dId,
                               const std::optional<std::string>& xText, const std::string& xId,
                               std::int64_t mode) {
    allInputs_.reset();
    if (!isKnownMode(mode)) {
        return InputFailure{InputError::nothingToCalculate, {}};
    }
    // Only the letters of the mode are read, so no routine meets a letter it has no value for.
    const auto used = usedLetters(mode);
    const std::array<const std::optional<std::string>*, 5> given{&aText, &bText, &cText, &dText,
                                                                 &xText};
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < given.size(); ++index) {
        texts.push_back(used[index] ? given[index]->value_or(std::string()) : std::string());
    }
    const std::vector<std::string> ids{aId, bId, cId, dId, xId};
    static const std::array<std::int64_t, 4> minimumFilled{2, 2, 3, 4};

    auto parsed = parseFields(inputManager_, texts, ids, inputTemplate(mode, texts),
                              minimumFilled[static_cast<std::size_t>(mode)]);
    if (!parsed) {
        return parsed.error();
    }
    allInputs_ = std::move(parsed->digits);

    const auto missing = missingEntry(mode);
    if (!missing) {
        return InputFailure{InputError::nothingToCalculate, {}};
    }
    if (auto refused = checkValues(mode, *missing, ids)) {
        allInputs_.reset();
        return *refused;
    }
    operation_.setWithFraction(true);
    solve(mode);
    return finish(output_, parsed->inputLatex, texts, ids);
}

std::optional<KivoSimpleLogarithm::Entry>
KivoSimpleLogarithm::missingEntry(std::int64_t mode) const {
    if (mode == 3) {
        return x;
    }
    const std::vector<Entry> rows =
        mode == 2 ? std::vector<Entry>{a, b, c, x} : std::vector<Entry>{a, b, x};
    for (const Entry entry : rows) {
        if (!(*allInputs_)[entry].z) {
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<InputFailure>
KivoSimpleLogarithm::checkValues(std::int64_t mode, Entry missing,
                                 const std::vector<std::string>& ids) const {
    const auto given = [&](Entry entry) { return missing != entry && (*allInputs_)[entry].z; };
    const bool linear = mode == 3;
    return firstFailure(
        {
            {a, InputError::logarithmBaseError, given(a) && isBadBase(value(a))},
            {b, InputError::logarithmArgumentError, given(b) && isBadArgument(value(b))},
            // log_a 1 = 0 divides x when c is sought.
            {b, InputError::inputZeroInDenominator, mode == 2 && missing == c && value(b) == 1.0},
            {c, InputError::inputZeroInDenominator,
             given(c) && value(c) == 0.0 && (linear || (mode == 2 && missing == b))},
            // a = b^(1/x).
            {x, InputError::inputZeroInDenominator, missing == a && given(x) && value(x) == 0.0},
        },
        ids);
}

void KivoSimpleLogarithm::solve(std::int64_t mode) {
    const auto missing = missingEntry(mode);
    if (!missing) {
        return;
    }
    switch (mode) {
    case 0:
        *missing == a   ? solveExponentialBase()
        : *missing == b ? solveExponentialValue()
                        : solveExponentialExponent();
        break;
    case 1:
        *missing == a   ? solveLogarithmBase()
        : *missing == b ? solveLogarithmArgument()
                        : solveLogarithmValue();
        break;
    case 2:
        *missing == a   ? solvePowerLogarithmBase()
        : *missing == b ? solvePowerLogarithmArgument()
        : *missing == c ? solvePowerLogarithmExponent()
                        : solvePowerLogarithmValue();
        break;
    case 3:
        solveLinearExponent();
        break;
    default:
        break;
    }
}

std::string KivoSimpleLogarithm::text(Entry entry) const {
    return latex((*allInputs_)[entry]);
}

double KivoSimpleLogarithm::value(Entry entry) const {
    return valueOf((*allInputs_)[entry]);
}

double KivoSimpleLogarithm::logarithmOfBToA() const {
    return logarithm(value(b), value(a));
}

void KivoSimpleLogarithm::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

void KivoSimpleLogarithm::solveExponentialBase() {
    const std::string X = text(x);
    const std::string B = text(b);
    addStep(LocalizedString::convert(), "a^{\\color{#ff3333}{" + X + "}} = " + B);
    Digit& exponent = (*allInputs_)[x];
    exponent.invert();
    addStep("", "a = " + powerBase(B) + "^{\\color{" + std::string(kGreen) + "}{" +
                    latex(exponent) + "}}");
    addStep(LocalizedString::result(),
            "a = " + latex(raiseDigitToPower((*allInputs_)[b], valueOf(exponent))));
}

void KivoSimpleLogarithm::solveExponentialValue() {
    addStep(LocalizedString::result(),
            latex(raiseDigitToPower((*allInputs_)[a], value(x))) + " = b");
}

void KivoSimpleLogarithm::solveExponentialExponent() {
    const std::string A = text(a);
    const std::string B = text(b);
    const std::string logA = "\\log_{" + A + "}";
    addStep(LocalizedString::convert(), powerBase(A) + "^x = " + B + " \\quad |" + logA);
    addStep("", logA + powerBase(A) + "^x = " + logA + B);
    addStep(LocalizedString::convert(),
            logA + powerBase(A) + "^{\\color{" + std::string(kRed) + "}{x}} = " + logA + B);
    addStep("", "\\color{#009900}{x} \\cdot " + logA + A + " = " + logA + B);
    addStep(LocalizedString::calculateLogarithm(),
            "x \\cdot \\color{#ff3333}{" + logA + A + "} = " + logA + B);
    addStep("", "x \\cdot \\color{#009900}{1} = " + logA + B);
    addStep(LocalizedString::calculateLogarithm(), "x = " + logA + B);
    addStep(LocalizedString::result(), "x = " + latex(logarithmOfBToA()));
}

void KivoSimpleLogarithm::solveLogarithmBase() {
    const std::string X = text(x);
    const std::string B = text(b);
    const std::string red = kRed;
    addStep(LocalizedString::convert(), X + " = \\log_a" + B + " \\quad |a^{\\wedge}");
    addStep("", "a^{" + X + "} = a^{\\log_a" + B + "}");
    addStep(LocalizedString::calculatePower(),
            "a^{" + X + "} = \\color{" + red + "}{a}^{\\color{" + red + "}{\\log_a}" + B + "}");
    addStep("", "a^{" + X + "} = \\color{" + std::string(kGreen) + "}{" + B + "}");
    solveExponentialBase();
}

void KivoSimpleLogarithm::solveLogarithmArgument() {
    const std::string X = text(x);
    const std::string A = text(a);
    const std::string red = kRed;
    addStep(LocalizedString::convert(),
            X + " = \\log_{" + A + "}b \\quad |" + powerBase(A) + "^{\\wedge}");
    addStep("", powerBase(A) + "^{" + X + "} = " + powerBase(A) + "^{\\log_{" + A + "}b}");
    addStep(LocalizedString::calculatePower(), powerBase(A) + "^{" + X + "} = \\color{" + red +
                                                   "}{" + A + "}^{\\color{" + red + "}{\\log_{" +
                                                   A + "}}b}");
    addStep("", powerBase(A) + "^{" + X + "} = \\color{" + std::string(kGreen) + "}{b}");
    addStep(LocalizedString::result(),
            latex(raiseDigitToPower((*allInputs_)[a], value(x))) + " = b");
}

void KivoSimpleLogarithm::solveLogarithmValue() {
    addStep(LocalizedString::result(), "x = " + latex(logarithmOfBToA()));
}

void KivoSimpleLogarithm::solvePowerLogarithmBase() {
    const Digit power = raiseDigitToPower((*allInputs_)[b], value(c));
    const std::string X = text(x);
    addStep(LocalizedString::calculatePower(), X + " = \\log_{a}\\color{" + std::string(kRed) +
                                                   "}{" + powerBase(text(b)) + "^{" + text(c) +
                                                   "}}");
    addStep("", X + "  = \\log_{a}\\color{" + std::string(kGreen) + "}{" + latex(power) + "}");
    (*allInputs_)[b] = power;
    solveLogarithmBase();
}

void KivoSimpleLogarithm::solvePowerLogarithmArgument() {
    const std::string X = text(x);
    const std::string A = text(a);
    const std::string C = text(c);
    const std::string logA = "\\log_{" + A + "}b";
    addStep(LocalizedString::convert(),
            X + " = " + logA + "^{\\color{" + std::string(kRed) + "}{" + C + "}}");
    addStep("", X + " = \\color{" + std::string(kGreen) + "}{" + C + "} \\cdot " + logA);
    addStep(LocalizedString::division(), X + " = " + C + " \\cdot " + logA + " \\quad| :" + C);
    addStep("", "\\frac{" + X + "}{" + C + "} = \\frac{" + C + "}{" + C + "} \\cdot " + logA);
    addStep("", "\\frac{" + X + "}{" + C + "} = 1 \\cdot " + logA);
    const auto quotient = operation_.divide((*allInputs_)[x], (*allInputs_)[c], false).result;
    if (quotient) {
        (*allInputs_)[x] = *quotient;
    }
    addStep("", text(x) + " = " + logA);
    solveLogarithmArgument();
}

void KivoSimpleLogarithm::solvePowerLogarithmExponent() {
    const std::string X = text(x);
    const std::string A = text(a);
    const std::string B = text(b);
    const double L = logarithmOfBToA();
    const std::string LT = latex(L);
    addStep(LocalizedString::convert(),
            X + " = \\log_{" + A + "}" + powerBase(B) + "^{\\color{" + std::string(kRed) + "}{c}}");
    addStep("", X + " = \\color{" + std::string(kGreen) + "}{c} \\cdot \\log_{" + A + "}" + B);
    addStep(LocalizedString::calculateLogarithm(),
            X + " = c \\cdot \\color{" + std::string(kRed) + "}{\\log_{" + A + "}" + B + "}");
    addStep("", X + " = c \\cdot \\color{" + std::string(kGreen) + "}{" + LT + "}");
    if (L == 1.0) {
        addStep(LocalizedString::result(), X + " = c");
        return;
    }
    addStep(LocalizedString::division(), X + " = c \\cdot " + LT + " \\quad| :" + LT);
    addStep("", "\\frac{" + X + "}{" + LT + "} = c \\cdot \\frac{" + LT + "}{" + LT + "}");
    addStep("", "\\frac{" + X + "}{" + LT + "} = c \\cdot 1");
    addStep(LocalizedString::result(), latex(value(x) / L) + " = c");
}

void KivoSimpleLogarithm::solvePowerLogarithmValue() {
    const Digit power = raiseDigitToPower((*allInputs_)[b], value(c));
    const std::string A = text(a);
    addStep(LocalizedString::calculatePower(), "x = \\log_{" + A + "}\\color{" + std::string(kRed) +
                                                   "}{" + powerBase(text(b)) + "^{" + text(c) +
                                                   "}}");
    addStep("", "x = \\log_{" + A + "}\\color{" + std::string(kGreen) + "}{" + latex(power) + "}");
    (*allInputs_)[b] = power;
    solveLogarithmValue();
}

void KivoSimpleLogarithm::solveLinearExponent() {
    const std::string A = text(a);
    const std::string B = text(b);
    const std::string C = text(c);
    const std::string D = text(d);
    const Digit& summand = (*allInputs_)[d];
    const std::string DP = summand.z && *summand.z != 0.0 ? "+ " + D : std::string();
    const std::string E = C + "x " + DP;
    const std::string logA = "\\log_{" + A + "}";
    const std::string red = kRed;
    const std::string green = kGreen;
    const double L = logarithmOfBToA();
    const std::string LT = latex(L);

    addStep(LocalizedString::convert(), powerBase(A) + "^{" + E + "} = " + B + " \\quad |" + logA);
    addStep("", logA + powerBase(A) + "^{" + E + "} = " + logA + B);
    addStep(LocalizedString::convert(),
            logA + powerBase(A) + "^{\\color{" + red + "}{{" + E + "}}} = " + logA + B);
    addStep("", "\\color{" + green + "}{{(" + E + ")}} \\cdot " + logA + A + " = " + logA + B);
    addStep(LocalizedString::calculateLogarithm(),
            "(" + E + ") \\cdot \\color{" + red + "}{" + logA + A + "} = " + logA + B);
    addStep("", "(" + E + ") \\cdot \\color{" + green + "}{1} = " + logA + B);
    addStep(LocalizedString::calculateLogarithm(), E + " = \\color{" + red + "}{" + logA + B + "}");
    addStep("", E + " = \\color{" + green + "}{" + LT + "}");

    const double vD = value(d);
    const double r = L - vD;
    const std::string RT = vD == 0.0 ? LT : latex(r);
    if (vD > 0.0) {
        addStep(LocalizedString::convert(), C + "x + " + D + " = " + LT + " \\quad| - " + D);
        addStep(LocalizedString::subtraction(),
                C + "x + " + D + " - " + D + " = " + LT + " - " + D);
        addStep("", C + "x = " + RT);
    } else if (vD < 0.0) {
        const std::string P = latex(negated(summand));
        addStep(LocalizedString::convert(), C + "x + " + D + " = " + LT + " \\quad| + " + P);
        addStep(LocalizedString::addition(), C + "x + " + D + " + " + P + " = " + LT + " + " + P);
        addStep("", C + "x = " + RT);
    }
    addStep(LocalizedString::convert(), C + "x = " + RT + " \\quad| :" + C);
    addStep(LocalizedString::division(),
            "\\frac{" + C + "}{" + C + "}x = \\frac{" + RT + "}{" + C + "}");
    addStep("", "x = \\frac{" + RT + "}{" + C + "}");
    addStep(LocalizedString::result(), "x = " + latex(r / value(c)));
}

} // namespace quarvel
