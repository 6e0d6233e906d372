#include "core/KivoMathOperation.h"

#include "core/LatexNumberText.h"
#include "core/NumberRule.h"
#include "core/StepFormulaBuilders.h"
#include "core/StepNumberText.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

namespace quarvel {
namespace {

// The step templates. Every "%g" takes one number in the order given at the call; the blanks
// are part of the texts the solution shows.
namespace stepTemplate {
// z1, N2, N1, N2, z2, N1, N2, N1, then both expanded numerators and denominators.
constexpr std::string_view commonDenominatorSum =
    "\\frac{%g \\cdot %g}{%g  \\cdot %g} + \\frac{%g \\cdot %g}{%g  \\cdot %g} = "
    "\\frac{%g}{%g  } + \\frac{%g}{%g}";
constexpr std::string_view commonDenominatorDifference =
    "\\frac{%g \\cdot %g}{%g  \\cdot %g} - \\frac{%g \\cdot %g}{%g  \\cdot %g} = "
    "\\frac{%g}{%g  } - \\frac{%g}{%g}";
// A.z, A.n, B.z, B.n, result z, result n.
constexpr std::string_view fractionSum = "\\frac{%g}{%g} + \\frac{%g}{%g} = \\frac{%g}{%g}";
constexpr std::string_view fractionDifference = "\\frac{%g}{%g} - \\frac{%g}{%g} = \\frac{%g}{%g}";
// a, b, result.
constexpr std::string_view decimalSum = "{%g} + {%g} = {%g}";
constexpr std::string_view decimalDifference = "{%g} - {%g} = {%g}";
// a.z, b.z, a.n, b.n, result z, result n.
constexpr std::string_view fractionProduct =
    "\\frac{%g  \\cdot %g}{%g  \\cdot %g} = \\frac{%g}{%g}";
constexpr std::string_view decimalProduct = "%g  \\cdot %g = %g";
constexpr std::string_view decimalQuotient = "%g : %g = %g";
// g, h, l, m, result z, result n.
constexpr std::string_view divisibleQuotient = "\\frac{%g : %g}{%g : %g} = \\frac{%g}{%g}";
// g, h, l, m; then g, m, l, h, result z, result n.
constexpr std::string_view crossQuotient = "\\frac{%g : %g}{%g : %g}";
constexpr std::string_view crossQuotientProduct =
    "\\frac{%g  \\cdot %g}{%g  \\cdot %g} = \\frac{%g}{%g}";
} // namespace stepTemplate

enum class SumKind { sum, difference };

// An operand's part in a step: as typed where the caller gave its text.
std::string partText(double value, const std::optional<std::string>& typed) {
    return typed ? *typed : stepNumber(value);
}

// An operand's value in a decimal step: as typed where it is a typed whole term, and as its
// typed fraction where a part would lose typed digits as a quotient of doubles.
std::string valueText(const Digit& d, const TypedOperand& typed) {
    if (typed.n || (typed.z && d.n != 1.0)) {
        return "\\frac{" + partText(*d.z, typed.z) + "}{" + partText(d.n, typed.n) + "}";
    }
    return typed.z ? *typed.z : stepNumber(*d.z / d.n);
}

// A value worked out from the operands: rounded where one of them lost digits.
std::string workedText(double value, bool lostDigits) {
    return lostDigits ? roundedLatex(stepNumber(value)) : stepNumber(value);
}

bool sameTerms(const Digit& a, const Digit& b) {
    return a.zVariable == b.zVariable && a.powerOfZVariable == b.powerOfZVariable &&
           a.nVariable == b.nVariable && a.powerOfNVariable == b.powerOfNVariable;
}

void foldConstants(double& coefficient, const std::vector<NaturalConstant>& constants) {
    for (const auto& constant : constants) {
        coefficient *= constant.value;
    }
}

void moveSignToNumerator(Digit& digit) {
    if (digit.n < 0) {
        digit.z = -*digit.z;
        digit.n = -digit.n;
    }
}

// The letters and their powers of both sides.
void copyVariables(Digit& target, const Digit& source) {
    target.zVariable = source.zVariable;
    target.powerOfZVariable = source.powerOfZVariable;
    target.nVariable = source.nVariable;
    target.powerOfNVariable = source.powerOfNVariable;
}

std::vector<NaturalConstant> joined(const std::vector<NaturalConstant>& first,
                                    const std::vector<NaturalConstant>& second) {
    std::vector<NaturalConstant> both = first;
    both.insert(both.end(), second.begin(), second.end());
    return both;
}

// The variable of a product side: equal letters add their powers, a single letter keeps its
// power, different letters are joined (each with its own power written out when it is not 1).
void multiplyVariables(std::string& variable, double& power, const std::string& otherVariable,
                       double otherPower) {
    if (otherVariable.empty()) {
        return;
    }
    if (variable.empty()) {
        variable = otherVariable;
        power = otherPower;
        return;
    }
    if (variable == otherVariable) {
        power += otherPower;
        return;
    }
    const auto withPower = [](const std::string& letter, double exponent) {
        return exponent == 1.0 ? letter
                               : letter + "^{" + platform::shortestDescription(exponent) + "}";
    };
    variable = withPower(variable, power) + withPower(otherVariable, otherPower);
    power = 1.0;
}

// Cancels equal constants of a numerator and a denominator list one against one.
void cancelCommonConstants(std::vector<NaturalConstant>& numerator,
                           std::vector<NaturalConstant>& denominator) {
    std::vector<NaturalConstant> kept;
    for (auto& constant : numerator) {
        const auto match = std::find(denominator.begin(), denominator.end(), constant);
        if (match != denominator.end()) {
            denominator.erase(match);
        } else {
            kept.push_back(std::move(constant));
        }
    }
    numerator = std::move(kept);
}

void removeAll(std::vector<NaturalConstant>& list, const NaturalConstant& constant) {
    std::erase(list, constant);
}

struct Reduction {
    std::optional<Digit> result;
    std::optional<std::string> step;
    std::int64_t divisor = 1; // signed: negative when the denominator was negative
};

constexpr double twoToThe63 = 9223372036854775808.0;

bool truncatesIntoInt64(double value) {
    return value >= -twoToThe63 && value < twoToThe63; // false for NaN and infinities
}

std::uint64_t truncatedMagnitude(double value) {
    const auto whole = static_cast<std::int64_t>(value); // in range: checked by the caller
    const auto bits = static_cast<std::uint64_t>(whole);
    return whole < 0 ? 0 - bits : bits; // no overflow for the smallest int64
}

Reduction reduce(const Digit& d) {
    Reduction reduction;
    if (!d.z || std::isinf(*d.z)) {
        return reduction;
    }
    const double z = *d.z;
    std::uint64_t factor = 1;
    // Beyond 2^53 a part is a rounding of the whole number it stands for: a common factor of the
    // roundings is none of the fraction's, so nothing is cancelled.
    constexpr double largestExactWhole = 9007199254740992.0;
    const bool beyond = std::fabs(z) > largestExactWhole || std::fabs(d.n) > largestExactWhole;
    if (!beyond && std::fabs(z) > 1.0 && std::fabs(d.n) > 1.0 && truncatesIntoInt64(z) &&
        truncatesIntoInt64(d.n)) {
        factor = std::gcd(truncatedMagnitude(z), truncatedMagnitude(d.n));
        if (factor < 2) {
            factor = 1;
        }
    }
    const bool negativeDenominator = d.n < 0;
    // A factor of 2^63 needs a denominator of -2^63, so the signed divisor always fits.
    reduction.divisor = negativeDenominator ? static_cast<std::int64_t>(0 - factor)
                                            : static_cast<std::int64_t>(factor);

    std::vector<NaturalConstant> cancelled;
    if (!d.zConstants.empty() && d.zConstants == d.nConstants) {
        cancelled.push_back(d.zConstants.front());
    }
    if (factor < 2 && cancelled.empty()) {
        return reduction;
    }
    const auto k = static_cast<double>(factor);
    Digit result = d;
    result.z = z / k * (negativeDenominator ? -1.0 : 1.0);
    result.n = std::fabs(d.n / k);
    for (const auto& constant : cancelled) {
        removeAll(result.zConstants, constant);
        removeAll(result.nConstants, constant);
    }
    // Beyond 2^53 the parts are no longer the exact ones of the value, nor is their quotient.
    const std::string reduced = digitLatex(result, {}, BracketMode::ifNegative);
    reduction.step = reductionLatex(d, cancelled, static_cast<double>(reduction.divisor)) + " =  " +
                     (beyond ? roundedLatex(reduced) : reduced);
    reduction.result = std::move(result);
    return reduction;
}

// A zero product or quotient is 0 over 1 and is not cancelled.
DigitProductResult zeroOutcome(const Digit& a, std::string_view operatorText, const Digit& b,
                               Digit result) {
    result.n = 1.0;
    DigitProductResult outcome;
    outcome.step = digitLatex(a) + std::string(operatorText) + digitLatex(b) + " = 0";
    outcome.result = std::move(result);
    return outcome;
}

// Cancels a finished product or quotient down into `outcome`; returns the divisor used.
std::int64_t cancelInto(DigitProductResult& outcome, Digit result) {
    auto reduction = reduce(result);
    if (reduction.result) {
        result = std::move(*reduction.result);
    }
    outcome.cancelStep = reductionEquationLatex(result, reduction.divisor);
    outcome.result = std::move(result);
    return reduction.divisor;
}

} // namespace

std::optional<std::int64_t> KivoMathOperation::divisor() const {
    const auto value = divisor_.load(std::memory_order_relaxed);
    return value == 0 ? std::nullopt : std::optional<std::int64_t>(value);
}

void KivoMathOperation::resetForNewCalculation() {
    withFraction_.store(false, std::memory_order_relaxed);
    negativeSqrt_.store(false, std::memory_order_relaxed);
    divisor_.store(0, std::memory_order_relaxed);
}

namespace {

// One side of a digit with its constants and without its sign ("2 \\pi", "e", "3").
std::string sideLatex(double value, const std::vector<NaturalConstant>& constants) {
    Digit side(std::fabs(value), 1.0);
    side.zConstants = constants;
    return digitLatex(side);
}

// a ± b with their constants kept: over the product of the denominators, each side in brackets
// where it is a product ("\\frac{\\pi \\cdot 1 + 1 \\cdot e}{e \\cdot 1}"), or without a fraction
// when both denominators are 1.
std::string symbolicSumLatex(const Digit& a, const Digit& b, bool isSum) {
    const auto signed_ = [](double value, const std::string& text) {
        return value < 0 ? "\\left(-" + text + "\\right)" : text;
    };
    const std::string z1 = signed_(*a.z * a.n, sideLatex(*a.z, a.zConstants));
    const std::string z2 = signed_(*b.z * b.n, sideLatex(*b.z, b.zConstants));
    const std::string n1 = sideLatex(a.n, a.nConstants);
    const std::string n2 = sideLatex(b.n, b.nConstants);
    const std::string op = isSum ? " + " : " - ";
    if (n1 == "1" && n2 == "1") {
        return z1 + op + z2;
    }
    const auto times = [](const std::string& left, const std::string& right) {
        return right == "1" ? left : left == "1" ? right : left + " \\cdot " + right;
    };
    return "\\frac{" + times(z1, n2) + op + times(z2, n1) + "}{" + times(n1, n2) + "}";
}

DigitSumResult combine(const Digit& a, const Digit& b, SumKind kind, bool fractionMode,
                       const TypedOperands& typed) {
    if (!a.z || !b.z || !sameTerms(a, b)) {
        return {};
    }
    Digit first = a;
    Digit second = b;
    Digit result(0.0, 1.0);
    copyVariables(result, a);
    std::optional<std::string> symbolic;

    const double z1 = *a.z;
    const double z2 = *b.z;
    if (z1 != 0.0 && z2 == 0.0) {
        result.zConstants = a.zConstants;
        result.nConstants = a.nConstants;
    } else if (z1 == 0.0 && z2 != 0.0) {
        result.zConstants = b.zConstants;
        result.nConstants = b.nConstants;
    } else {
        // Unlike constants cannot be collected: their values go into the coefficients, after a
        // step that shows the sum with them.
        if (a.zConstants != b.zConstants || a.nConstants != b.nConstants) {
            symbolic = symbolicSumLatex(a, b, kind == SumKind::sum);
        }
        if (a.zConstants == b.zConstants) {
            result.zConstants = a.zConstants;
        } else {
            foldConstants(*first.z, a.zConstants);
            foldConstants(*second.z, b.zConstants);
        }
        if (a.nConstants == b.nConstants) {
            result.nConstants = a.nConstants;
        } else {
            foldConstants(first.n, a.nConstants);
            foldConstants(second.n, b.nConstants);
        }
    }

    DigitSumResult sum;
    const bool isSum = kind == SumKind::sum;
    const double n1 = first.n;
    const double n2 = second.n;
    if (symbolic) {
        // The constants are evaluated here, in the step that says so.
        const std::string terms = digitLatex(a, {}, BracketMode::ifNegative) +
                                  (isSum ? " + " : " - ") +
                                  digitLatex(b, {}, BracketMode::ifNegative);
        const double value = (*first.z * n2 + (isSum ? 1.0 : -1.0) * *second.z * n1) / (n1 * n2);
        sum.step = terms + (terms == *symbolic ? "" : " = " + *symbolic) + " = " +
                   markedLatex(writtenNumber(value, NumberStyle::steps()));
        Digit folded(value, 1.0);
        copyVariables(folded, a);
        sum.symbolicResult = *symbolic;
        sum.result = std::move(folded);
        return sum;
    }
    if (n1 != n2) {
        const double firstZ = *first.z;
        const double secondZ = *second.z;
        first.z = firstZ * n2;
        second.z = secondZ * n1;
        first.n = n1 * n2;
        second.n = n1 * n2;
        const bool lost = typed.lostDigits;
        sum.commonDenominatorStep = fillStepTemplate(
            isSum ? stepTemplate::commonDenominatorSum : stepTemplate::commonDenominatorDifference,
            {partText(firstZ, typed.a.z), partText(n2, typed.b.n), partText(n1, typed.a.n),
             partText(n2, typed.b.n), partText(secondZ, typed.b.z), partText(n1, typed.a.n),
             partText(n2, typed.b.n), partText(n1, typed.a.n), workedText(*first.z, lost),
             workedText(first.n, lost), workedText(*second.z, lost), workedText(second.n, lost)});
    }
    result.z = isSum ? *first.z + *second.z : *first.z - *second.z;
    result.n = first.n;

    // The terms as typed unless the common denominator changed them.
    const TypedOperands shown = n1 != n2 ? TypedOperands{{}, {}, typed.lostDigits} : typed;
    if (fractionMode) {
        const auto part = [&shown](double value, const std::optional<std::string>& text) {
            return text ? *text : workedText(value, shown.lostDigits);
        };
        sum.step = fillStepTemplate(
            isSum ? stepTemplate::fractionSum : stepTemplate::fractionDifference,
            {part(*first.z, shown.a.z), part(first.n, shown.a.n), part(*second.z, shown.b.z),
             part(second.n, shown.b.n), workedText(*result.z, shown.lostDigits),
             workedText(result.n, shown.lostDigits)});
    } else {
        // Decimal mode shows the terms' values (their numerators when the denominators are 1).
        sum.step =
            fillStepTemplate(isSum ? stepTemplate::decimalSum : stepTemplate::decimalDifference,
                             {valueText(first, shown.a), valueText(second, shown.b),
                              workedText(*result.z / result.n, shown.lostDigits)});
    }

    if (*result.z == 0.0) {
        result.n = 1.0;
    } else {
        moveSignToNumerator(result);
    }
    sum.result = std::move(result);
    return sum;
}

} // namespace

DigitSumResult KivoMathOperation::add(const Digit& a, const Digit& b,
                                      const TypedOperands& typed) const {
    return combine(a, b, SumKind::sum, withFraction(), typed);
}

DigitSumResult KivoMathOperation::subtract(const Digit& a, const Digit& b,
                                           const TypedOperands& typed) const {
    return combine(a, b, SumKind::difference, withFraction(), typed);
}

DigitProductResult KivoMathOperation::multiply(const Digit& a, const Digit& b,
                                               const TypedOperands& typed) {
    if (!a.z || !b.z) {
        return {};
    }
    Digit result(*a.z * *b.z, a.n * b.n);
    copyVariables(result, a);
    multiplyVariables(result.zVariable, result.powerOfZVariable, b.zVariable, b.powerOfZVariable);
    multiplyVariables(result.nVariable, result.powerOfNVariable, b.nVariable, b.powerOfNVariable);

    if (*result.z == 0.0) {
        return zeroOutcome(a, " \\cdot ", b, std::move(result));
    }
    moveSignToNumerator(result);
    result.zConstants = joined(a.zConstants, b.zConstants);
    result.nConstants = joined(a.nConstants, b.nConstants);

    DigitProductResult product;
    if (withFraction()) {
        product.step = fillStepTemplate(stepTemplate::fractionProduct,
                                        {partText(*a.z, typed.a.z), partText(*b.z, typed.b.z),
                                         partText(a.n, typed.a.n), partText(b.n, typed.b.n),
                                         workedText(*result.z, typed.lostDigits),
                                         workedText(result.n, typed.lostDigits)});
    } else {
        // Decimal mode shows the factors' values (their numerators when the denominators are 1).
        product.step = fillStepTemplate(stepTemplate::decimalProduct,
                                        {valueText(a, typed.a), valueText(b, typed.b),
                                         workedText(*result.z / result.n, typed.lostDigits)});
    }
    divisor_.store(cancelInto(product, std::move(result)), std::memory_order_relaxed);
    return product;
}

DigitProductResult KivoMathOperation::divide(const Digit& a, const Digit& b, bool forceDecimal,
                                             const TypedOperands& typed) {
    if (!a.z || !b.z) {
        return {};
    }
    const double g = *a.z;
    const double h = *b.z;
    const double l = a.n;
    const double m = b.n;
    const bool decimalMode = !withFraction() || forceDecimal;
    bool divisible = false;
    Digit result(0.0, 1.0);
    if (decimalMode) {
        result.z = (g / l) / (h / m);
    } else {
        divisible = std::fmod(g, h) == 0.0 && std::fmod(l, m) == 0.0;
        result.z = divisible ? g / h : g * m;
        result.n = divisible ? l / m : h * l;
        if (*result.z != 0.0) {
            moveSignToNumerator(result);
        }
    }

    if (*result.z == 0.0) {
        return zeroOutcome(a, " : ", b, std::move(result));
    }

    // a : b = a · 1/b: b's numerator parts go below, its denominator parts above.
    result.zConstants = joined(a.zConstants, b.nConstants);
    result.nConstants = joined(b.zConstants, a.nConstants);
    cancelCommonConstants(result.zConstants, result.nConstants);
    copyVariables(result, a);
    multiplyVariables(result.zVariable, result.powerOfZVariable, b.nVariable, b.powerOfNVariable);
    multiplyVariables(result.nVariable, result.powerOfNVariable, b.zVariable, b.powerOfZVariable);

    DigitProductResult quotient;
    const bool lost = typed.lostDigits;
    const std::string gText = partText(g, typed.a.z);
    const std::string hText = partText(h, typed.b.z);
    const std::string lText = partText(l, typed.a.n);
    const std::string mText = partText(m, typed.b.n);
    if (decimalMode) {
        quotient.step = fillStepTemplate(
            stepTemplate::decimalQuotient,
            {valueText(a, typed.a), valueText(b, typed.b), workedText(*result.z, lost)});
    } else if (divisible) {
        quotient.step = fillStepTemplate(
            stepTemplate::divisibleQuotient,
            {gText, hText, lText, mText, workedText(*result.z, lost), workedText(result.n, lost)});
    } else {
        quotient.step =
            fillStepTemplate(stepTemplate::crossQuotient, {gText, hText, lText, mText}) + " = " +
            fillStepTemplate(stepTemplate::crossQuotientProduct,
                             {gText, mText, lText, hText, workedText(*result.z, lost),
                              workedText(result.n, lost)});
    }
    divisor_.store(cancelInto(quotient, std::move(result)), std::memory_order_relaxed);
    return quotient;
}

std::optional<std::string> KivoMathOperation::squareRoot(Digit& d) {
    if (!d.z) {
        return std::nullopt;
    }
    const std::string before = digitLatex(d);
    if (*d.z >= 0.0 && d.n >= 0.0) {
        // The root of a constant is no constant any more: its value goes into the coefficient.
        double z = *d.z;
        double n = d.n;
        foldConstants(z, d.zConstants);
        foldConstants(n, d.nConstants);
        d.zConstants.clear();
        d.nConstants.clear();
        d.z = std::sqrt(z);
        d.n = std::sqrt(n);
        d.powerOfZVariable /= 2.0;
        d.powerOfNVariable /= 2.0;
    } else {
        setNegativeSqrt(true);
    }
    return "\\sqrt{" + before + "} = " + digitLatex(d);
}

DigitReductionResult KivoMathOperation::cancelDown(const Digit& d) {
    auto reduction = reduce(d);
    divisor_.store(reduction.divisor, std::memory_order_relaxed);
    return {std::move(reduction.result), std::move(reduction.step)};
}

} // namespace quarvel
