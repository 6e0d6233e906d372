#include "calculators/powers/KivoSimplePowerCalculator.h"

#include "calculators/fractions/ExactValue.h"
#include "calculators/powers/ExactRoot.h"
#include "core/BracketMode.h"
#include "core/KivoMathOperation.h"
#include "core/LatexNumberText.h"
#include "core/LatexText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "core/WideWhole.h"
#include "platform/foundation/NumberText.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace quarvel {

namespace {

// The product line shows at most this many bracketed factors before "\ldots".
constexpr double kMaxWrittenFactors = 20.0;
// The decimal of a result that is a fraction is rounded to this many places.
constexpr int kResultPlaces = 5;

InputFailure failure(InputError error, const std::vector<std::string>& fieldIds) {
    return InputFailure::withIds(error, fieldIds);
}

// Raising and rooting act on numerator and denominator alone, so a constant or letter would
// pass through unchanged and the result would be wrong.
bool holdsSymbol(const Digit& digit) {
    return !digit.zConstants.empty() || !digit.nConstants.empty() || !digit.zVariable.empty() ||
           !digit.nVariable.empty() || digit.powerOfZVariable != 0.0 ||
           digit.powerOfNVariable != 0.0;
}

double valueOf(const Digit& digit) {
    return digit.value().value_or(0.0);
}

// [d]: the Digit as the steps write it.
std::string latex(const Digit& digit) {
    return digitLatex(digit);
}

// N(v).
std::string latex(double value) {
    return numberLatex(value);
}

// T(v): shortest round-trip text, whole numbers with ".0", exponent form as LaTeX writes it.
std::string plain(double value) {
    return shortestNumberLatex(value);
}

// Moves a negative denominator's sign into the numerator, so that n > 0 from here on.
void normalizeSign(Digit& digit) {
    if (digit.n < 0.0) {
        digit.n = -digit.n;
        if (digit.z) {
            digit.z = -*digit.z;
        }
    }
}

bool isOdd(double n) {
    return std::fabs(std::fmod(n, 2.0)) == 1.0;
}

bool isEven(double n) {
    return std::fmod(n, 2.0) == 0.0;
}

// The n-th root; a negative number under an odd root gives minus the root of its magnitude.
double rootOf(double value, double n) {
    if (value < 0.0 && isOdd(n)) {
        return -std::pow(-value, 1.0 / n);
    }
    return std::pow(value, 1.0 / n);
}

// Whether base^exponent, worked out the way the steps go (reciprocal, power of the numerator,
// root), stays a number the steps can show: a power beyond the double range would end in
// infinities or in infinity over infinity.
bool powerStaysFinite(Digit exponent, Digit base) {
    normalizeSign(exponent);
    if (!exponent.z || *exponent.z == 0.0) {
        return true;
    }
    if (*exponent.z < 0.0) {
        exponent.z = -*exponent.z;
        base.invert();
    }
    if (*exponent.z > 1.0) {
        base = raiseDigitToPower(base, *exponent.z);
    }
    if (!base.z) {
        return true;
    }
    // Magnitudes only: an even root of a negative number ends in "no solution", not in a value.
    const double z = rootOf(std::fabs(*base.z), exponent.n);
    const double n = rootOf(std::fabs(base.n), exponent.n);
    // Numerator and denominator are written on their own, so each must stay finite, not only
    // their quotient (1 over an infinite denominator is no value to show).
    return std::isfinite(*base.z) && std::isfinite(base.n) && base.n != 0.0 && std::isfinite(z) &&
           std::isfinite(n) && n != 0.0 && std::isfinite(z / n);
}

// The n-th root of a whole number that is an n-th power, exactly (the double of 64^(1/3) is
// 3.9999999999999996); absent for any other radicand: an n-th root of a whole number is whole or
// irrational, and of a part beyond 2^53 a double cannot tell.
std::optional<double> exactRootOf(double radicand, double root, double n) {
    constexpr double largestExactWhole = 9007199254740992.0; // 2^53
    const double whole = std::round(std::fabs(root));
    if (std::trunc(radicand) != radicand || std::fabs(radicand) > largestExactWhole ||
        std::trunc(n) != n || n < 1.0 || !std::isfinite(whole) || whole > largestExactWhole) {
        return std::nullopt;
    }
    const auto target = static_cast<WideWhole>(std::fabs(radicand));
    const auto base = static_cast<WideWhole>(whole);
    if (target == 0) {
        return 0.0;
    }
    WideWhole power = 1;
    for (double i = 0.0; i < n && power <= target; i += 1.0) {
        power *= base;
        if (base <= 1) {
            break;
        }
    }
    if (power != target) {
        return std::nullopt;
    }
    return radicand < 0 ? -whole : whole;
}

// A radicand as the steps write it: a negative one in parentheses.
std::string radicandText(const std::string& latex) {
    return latex.starts_with('-') ? "(" + latex + ")" : latex;
}

std::string replaceSlot(const std::string& wrapper, const std::string& inner) {
    std::string text = wrapper;
    if (const auto slot = text.find("§"); slot != std::string::npos) {
        text.replace(slot, std::string_view("§").size(), inner);
    }
    return text;
}

// One bracketed factor per whole unit of the exponent, at most kMaxWrittenFactors of them; the
// count stays a double so that no exponent is converted beyond what an integer holds.
std::string productLine(const std::string& base, double exponent) {
    const double count = std::floor(exponent);
    std::string line;
    for (double written = 0.0; written < count && written < kMaxWrittenFactors; written += 1.0) {
        line += "\\left( " + base + " \\right) ";
    }
    if (count > kMaxWrittenFactors) {
        line += "\\ldots";
    }
    return line;
}

} // namespace

KivoSimplePowerCalculator::KivoSimplePowerCalculator(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

CalculationResult KivoSimplePowerCalculator::calculate(const std::optional<std::string>& firstText,
                                                       const std::string& firstId,
                                                       const std::optional<std::string>& secondText,
                                                       const std::string& secondId,
                                                       std::int64_t mode) {
    allInputs_.reset();
    unheldBase_.reset();
    std::string first = firstText.value_or(std::string());
    if (first.empty() && mode == rootMode) {
        first = "2";
    }
    const std::string second = secondText.value_or(std::string());
    const std::string inputTemplate = mode == powerMode  ? "%1^{%0}"
                                      : mode == rootMode ? "\\sqrt[%0]{%1}"
                                                         : "";

    ParseInputsArguments arguments;
    arguments.texts = {first, second};
    arguments.ids = {firstId, secondId};
    arguments.inputFormat = {inputTemplate};
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = false;
    arguments.isDecimalEliminationForced = true;
    arguments.formatMode = FormatMode::formula;
    arguments.minimumFilled = 2;

    auto parsed = inputManager_.parseInputs(arguments);
    if (!parsed) {
        return parsed.error();
    }
    std::vector<Digit> digits;
    const std::vector<std::string> ids{firstId, secondId};
    for (std::size_t index = 0; index < 2; ++index) {
        const bool present =
            index < parsed->inputs.size() && parsed->inputs[index] && parsed->inputs[index]->z;
        if (!present) {
            return failure(InputError::notEnoughInputValues, {ids[index]});
        }
        if (holdsSymbol(*parsed->inputs[index])) {
            return failure(InputError::inputParameterError, {ids[index]});
        }
        digits.push_back(*parsed->inputs[index]);
        normalizeSign(digits.back());
    }
    // An exponent or index is worked with as its double: one that is not the typed value would
    // raise to another power.
    if (!holdsTypedDigits(digits[0], first)) {
        return failure(InputError::inputParameterError, {firstId});
    }
    if (!holdsTypedDigits(digits[1], second)) {
        unheldBase_ = UnheldValue{typedNumberLatex(second).value_or("?"),
                                  trigonometry::Ratio::ofTyped(second)};
    }
    const double firstValue = valueOf(digits[0]);
    const double secondValue = valueOf(digits[1]);
    // A reciprocal of zero, or an index whose reciprocal is the exponent, has no value.
    if (mode == rootMode && firstValue == 0.0) {
        return failure(InputError::inputZeroInDenominator, {firstId});
    }
    if ((mode == powerMode || mode == rootMode) && firstValue < 0.0 && secondValue == 0.0) {
        return failure(InputError::inputZeroInDenominator, {secondId});
    }

    Digit exponent = digits[0];
    if (mode == rootMode) {
        normalizeSign(exponent);
        exponent.invert(); // the k-th root is the power 1/k
    }
    if ((mode == powerMode || mode == rootMode) && !powerStaysFinite(exponent, digits[1])) {
        return failure(InputError::valuesToBig, {firstId, secondId});
    }

    allInputs_ = digits;
    operation_.setWithFraction(true);
    if (mode == powerMode) {
        writePowerSteps(digits[0], digits[1]);
    } else if (mode == rootMode) {
        writeRootSteps(digits[0], digits[1]);
    }
    Solution solution;
    solution.steps = output_.solutionSteps;
    solution.summary = inputLatex();
    return solution;
}

void KivoSimplePowerCalculator::writePowerSteps(Digit x, Digit a) {
    normalizeSign(x);
    const std::string in = inputLatex();
    if (valueOf(x) == 0.0) {
        addStep(LocalizedString::result(), in + " = 1");
        return;
    }
    if (valueOf(x) < 0.0) {
        x.z = std::fabs(x.z.value_or(0.0));
        x.n = std::fabs(x.n);
        addNumberedStep(LocalizedString::reciprocal(),
                        "=" + powerBase(baseText(a)) + "^{\\color{#ff3333}{-}" + latex(x) + "}");
        invertBase(a);
        addStep({}, "=" + powerBase(baseText(a)) + "^{" + latex(x) + "}");
    }
    if (valueOf(x) == 1.0) {
        addStep(LocalizedString::result(), in + " = " + baseText(a));
        return;
    }
    if (x.n != 1.0) {
        const double z = x.z.value_or(0.0);
        const double n = x.n;
        addNumberedStep(LocalizedString::convert(), "=" + powerBase(baseText(a)) +
                                                        "^{\\frac{\\color{#5774f7}{" + plain(z) +
                                                        "}}{\\color{#bf5afa}{" + plain(n) + "}}}");
        const std::string raised =
            z == 1.0 ? baseText(a)
                     : powerBase(baseText(a)) + "^{\\color{#5774f7}{" + plain(z) + "}}";
        addStep({}, n == 2.0 ? "=\\sqrt{" + raised + "}"
                             : "=\\sqrt[\\color{#bf5afa}{" + plain(n) + "}]{" + raised + "}");
    }
    writeExponentSteps(x, a);
}

void KivoSimplePowerCalculator::writeRootSteps(Digit k, Digit a) {
    normalizeSign(k);
    const std::string in = inputLatex();
    if (valueOf(k) < 0.0) {
        k.z = std::fabs(k.z.value_or(0.0));
        k.n = std::fabs(k.n);
        const std::string index = digitLatex(k, {}, BracketMode::never, false, true);
        addNumberedStep(LocalizedString::reciprocal(),
                        "=\\sqrt[\\color{#ff3333}{-}" + index + "]{" + baseText(a) + "}");
        invertBase(a);
        addStep({}, "=\\sqrt[" + index + "]{\\color{#009900}{" + baseText(a) + "}}");
    }
    if (valueOf(k) == 1.0) {
        addStep(LocalizedString::result(), in + " = " + baseText(a));
        return;
    }
    // An index of zero is refused before the steps; its reciprocal would divide by zero.
    if (valueOf(k) == 0.0) {
        return;
    }
    if (k.n != 1.0) {
        const double z = k.z.value_or(0.0);
        const double n = k.n;
        addNumberedStep(LocalizedString::convert(), "=\\sqrt[\\frac{\\color{#5774f7}{" + plain(z) +
                                                        "}}{\\color{#bf5afa}{" + plain(n) + "}}]{" +
                                                        baseText(a) + "}");
        const std::string power = powerBase(baseText(a)) + "^{\\color{#bf5afa}{" + plain(n) + "}}";
        addStep({}, z == 2.0 ? "=\\sqrt{" + power + "}"
                             : "=\\sqrt[\\color{#5774f7}{" + plain(z) + "}]{" + power + "}");
    }
    k.invert();
    writeExponentSteps(k, a);
}

void KivoSimplePowerCalculator::writeExponentSteps(Digit e, Digit b) {
    normalizeSign(e);
    const double z = e.z.value_or(0.0);
    const double n = e.n;
    const std::string wrapper = n == 1.0   ? "§"
                                : n == 2.0 ? "\\sqrt{§}"
                                           : "\\sqrt[" + plain(n) + "]{§}";
    const auto wrap = [&](const std::string& inner) { return replaceSlot(wrapper, inner); };
    // A whole power of a fraction of whole numbers, exactly: its doubles lose digits from 2^53
    // on and may round to a short decimal that the power is not.
    const auto exact = n == 1.0 ? exactPower(exactOf(b), z) : std::nullopt;
    bool rootIsExact = true;

    if (z > 1.0) {
        const std::string before = baseText(b);
        addNumberedStep(LocalizedString::calculatePower(),
                        wrap(powerBase(before) + "^{\\color{#ff3333}{" + plain(z) + "}}"));
        addStep({}, "=" + wrap(productLine(before, z)));
        b = raiseDigitToPower(b, z);
        if (unheldBase_) {
            const auto raised = exactPower(unheldBase_->exact, z);
            unheldBase_ =
                UnheldValue{raised ? exactRadicandLatex(*raised) : roundedLatex(latex(b)), raised};
        }
        addStep({}, "=" + wrap("\\color{#009900}{" + baseText(b) + "}"));
    }

    if (n != 1.0) {
        if (isEven(std::floor(n)) && valueOf(b) < 0.0) {
            addStep(LocalizedString::noSolution(), {});
            return;
        }
        if (unheldBase_) {
            rootIsExact = writeUnheldRoot(b, n, wrapper);
        }
    }
    if (n != 1.0 && !unheldBase_) {
        const std::string t = latex(b.z.value_or(0.0));
        const std::string u = latex(b.n);
        const bool fraction = b.n != 1.0;
        if (fraction) {
            addNumberedStep(LocalizedString::convert(),
                            "=\\frac{" + wrap(t) + "}{" + wrap(u) + "}");
        }
        const auto root = [&](const std::string& s) {
            return "\\sqrt[\\color{#ff3333}{" + plain(n) + "}]{" + s + "}";
        };
        addNumberedStep(LocalizedString::extractARoot(),
                        fraction ? "=\\frac{" + root(t) + "}{" + root(u) + "}" : "=" + root(t));
        const double radicandZ = b.z.value_or(0.0);
        const double radicandN = b.n;
        b.z = rootOf(radicandZ, n);
        b.n = rootOf(radicandN, n);
        const auto exactZ = exactRootOf(radicandZ, *b.z, n);
        const auto exactN = exactRootOf(radicandN, b.n, n);
        rootIsExact = exactZ && exactN;
        if (rootIsExact) {
            b.z = *exactZ;
            b.n = *exactN;
        }
        // A root that is not exact is no power of a number the steps could show.
        const auto rootLatex = [&](double value) {
            return rootIsExact ? latex(value) : roundedLatex(latex(value));
        };
        const std::string zText = rootLatex(*b.z);
        const std::string nText = rootLatex(b.n);
        const std::string asPower = "^{\\color{#5774f7}{" + plain(n) + "}}";
        const std::string unit = "^{\\frac{" + plain(n) + "}{" + plain(n) + "}}";
        if (!rootIsExact) {
            addStep({}, fraction ? "=\\color{#009900}{\\frac{" + zText + "}{" + nText + "}}"
                                 : "=\\color{#009900}{" + zText + "}");
        } else if (fraction) {
            addStep({}, "=\\frac{" + wrap(powerBase(zText) + asPower) + "}{" +
                            wrap(powerBase(nText) + asPower) + "}");
            addStep({},
                    "=\\frac{" + powerBase(zText) + unit + "}{" + powerBase(nText) + unit + "}");
            addStep({}, "=\\color{#009900}{\\frac{" + zText + "}{" + nText + "}}");
        } else {
            addStep({}, "=" + wrap(powerBase(zText) + asPower));
            addStep({}, "=" + powerBase(zText) + unit);
            addStep({}, "=\\color{#009900}{" + zText + "}");
        }
    }

    const std::string in = inputLatex();
    if (exact) {
        writeExactResult(*exact);
        return;
    }
    // The two roots of 0 are one.
    const bool twoRoots = std::fmod(n, 2.0) == 0.0 && valueOf(b) != 0.0;
    if (unheldBase_) {
        // A rounded value is marked, so the collector writes its "=" as "\approx".
        addStep(LocalizedString::result(), in + " = " + unheldBase_->latex);
        if (twoRoots) {
            addStep({}, in + " = " + negatedLatex(unheldBase_->latex));
        }
        return;
    }
    std::string last = rootIsExact ? latex(b) : roundedLatex(latex(b));
    auto shown = b.n != 1.0 ? digitValueNumber(b, kResultPlaces) : std::nullopt;
    if (shown) {
        shown->isExact = shown->isExact && rootIsExact;
        // The decimal of the fraction itself, not of its quotient's double, which may round to
        // a short decimal; a value too small for the places is a \cdot 10^{n}, never 0.
        const std::string relation(relationLatex(shown->isExact));
        const bool bracketed = shown->value < 0 && shown->latex.find("\\cdot") == std::string::npos;
        const std::string value = bracketed ? "(" + shown->latex + ")" : shown->latex;
        addStep(LocalizedString::result(), in + " = " + last + " " + relation + " " + value);
        if (twoRoots) {
            addStep({},
                    in + " = " + negatedLatex(last) + " " + relation + " " + negatedLatex(value));
        }
    } else {
        // A root written with the writer's ten places is rounded unless it ends there.
        const std::string relation =
            !rootIsExact || roundToDecimalPlaces(10, valueOf(b)).isApproximate ? " \\approx "
                                                                               : " = ";
        addStep(LocalizedString::result(), in + relation + last);
        if (twoRoots) {
            addStep({}, in + relation + negatedLatex(last));
        }
    }
}

bool KivoSimplePowerCalculator::writeUnheldRoot(Digit& radicand, double n,
                                                const std::string& wrapper) {
    addNumberedStep(LocalizedString::extractARoot(), "=\\sqrt[\\color{#ff3333}{" + plain(n) +
                                                         "}]{" + radicandText(unheldBase_->latex) +
                                                         "}");
    const double root = rootOf(valueOf(radicand), n);
    radicand = Digit(root, 1.0);
    const auto exact = exactRoot(unheldBase_->exact, root, n);
    if (!exact) {
        unheldBase_ = UnheldValue{roundedLatex(latex(radicand)), std::nullopt};
        addStep({}, "=\\color{#009900}{" + radicandText(unheldBase_->latex) + "}");
        return false;
    }
    unheldBase_ = UnheldValue{exactRadicandLatex(*exact), exact};
    const std::string text = powerBase(unheldBase_->latex);
    addStep({}, "=" + replaceSlot(wrapper, text + "^{\\color{#5774f7}{" + plain(n) + "}}"));
    addStep({}, "=" + text + "^{\\frac{" + plain(n) + "}{" + plain(n) + "}}");
    addStep({}, "=\\color{#009900}{" + unheldBase_->latex + "}");
    return true;
}

std::string KivoSimplePowerCalculator::baseText(const Digit& base) const {
    return unheldBase_ ? unheldBase_->latex : latex(base);
}

std::optional<trigonometry::Ratio> KivoSimplePowerCalculator::exactOf(const Digit& base) const {
    return unheldBase_ ? unheldBase_->exact : trigonometry::Ratio::ofDigit(base);
}

void KivoSimplePowerCalculator::invertBase(Digit& base) {
    base.invert();
    if (unheldBase_) {
        const std::string text = unheldBase_->latex;
        unheldBase_->latex = text.starts_with('-') ? "-\\frac{1}{" + text.substr(1) + "}"
                                                   : "\\frac{1}{" + text + "}";
        unheldBase_->exact = unheldBase_->exact
                                 ? trigonometry::dividedBy({1, 1}, *unheldBase_->exact)
                                 : std::nullopt;
    }
}

void KivoSimplePowerCalculator::writeExactResult(const trigonometry::Ratio& power) {
    const auto part = [](trigonometry::Whole whole) {
        return wideRatioNumber(whole, 1, NumberStyle::steps())
            .value_or(ShownNumber{"?", 0.0, false});
    };
    const std::string in = inputLatex();
    const bool negative = power.numerator < 0;
    const std::string sign = negative ? "-" : "";
    const auto top = part(negative ? -power.numerator : power.numerator);
    if (power.isWhole()) {
        addStep(LocalizedString::result(), in + " = " + sign + markedLatex(top));
        return;
    }
    const auto bottom = part(power.denominator);
    const auto shown =
        wideRatioNumber(power.numerator, power.denominator, NumberStyle::steps(kResultPlaces))
            .value_or(ShownNumber{"?", 0.0, false});
    const bool bracketed = negative && shown.latex.find("\\cdot") == std::string::npos;
    std::string value = markedLatex(shown);
    value = bracketed ? "(" + value + ")" : value;
    // The fraction only where its parts are written exactly: a rounded part says nothing the
    // rounded decimal does not.
    const std::string fraction = top.isExact && bottom.isExact
                                     ? sign + "\\frac{" + top.latex + "}{" + bottom.latex + "} = "
                                     : std::string();
    addStep(LocalizedString::result(), in + " = " + fraction + value);
}

void KivoSimplePowerCalculator::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

void KivoSimplePowerCalculator::addNumberedStep(const std::string& text, std::string latexString) {
    addStep(output_.nextStepTitle(text), std::move(latexString));
}

std::string KivoSimplePowerCalculator::inputLatex() const {
    return output_.firstLatexString();
}

} // namespace quarvel
