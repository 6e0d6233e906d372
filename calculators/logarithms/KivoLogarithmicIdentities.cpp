/*
 * Works out both sides of one of six logarithm identities, picked by the mode, and writes the
 * steps that show them to agree. calculate blanks the fields the mode does not use, parses the
 * rest, refuses values outside the logarithm's domain and hands over to the rule's method. Each
 * rule takes the wording from shownInputs_ and the numbers from allInputs_, works out the left
 * side from the combined argument and the right side from the single logarithms, and then writes
 * formula, insertion and results. No input is solved for, so the entries stay as parsed.
 */
#include "calculators/logarithms/KivoLogarithmicIdentities.h"

#include "calculators/logarithms/LogarithmInputs.h"
#include "calculators/logarithms/WorkedNumber.h"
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

// The modes 0 to 5 index the templates and select the rules. A new mode has to be added here and
// in inputTemplate, usedLetters, checkValues and solve together.
bool isKnownMode(std::int64_t mode) {
    return mode >= 0 && mode <= 5;
}

} // namespace

// Holds references into the calculation's context, which must outlive this object.
KivoLogarithmicIdentities::KivoLogarithmicIdentities(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

// %0 to %3 stand for a, b, u and v in the order calculate passes the texts. In mode 4 %1 is the
// new base, in mode 5 the exponent of the base. An unknown mode gives an empty string.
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

// The flags are in the order a, b, u, v. b takes part only in modes 4 and 5, and v in all but mode
// 4.
std::vector<bool> KivoLogarithmicIdentities::usedLetters(std::int64_t mode) {
    if (!isKnownMode(mode)) {
        return {false, false, false, false};
    }
    if (mode == 4) {
        return {true, true, true, false};
    }
    return {true, mode == 5, true, true};
}

// Parses, checks, solves and finishes in that order. An unknown mode is refused at the start, so
// the later steps can rely on a mode from 0 to 5.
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
        // A text left over in a field the mode does not use is replaced by an empty one, so it
        // reaches neither the parser nor the finished result.
        texts.push_back(used[index] ? given[index]->value_or(std::string()) : std::string());
    }
    const std::vector<std::string> ids{aId, bId, uId, vId};

    // The last argument is the number of letters usedLetters marks: all four in mode 5, three in
    // the others.
    auto parsed = parseFields(inputManager_, texts, ids, inputTemplate(mode), mode == 5 ? 4 : 3);
    if (!parsed) {
        return parsed.error();
    }
    allInputs_ = std::move(parsed->digits);
    // Kept beside the digits because the steps quote the inputs from here, while the values come
    // from allInputs_.
    shownInputs_ = std::move(parsed->shown);
    // Has to precede solve, whose rules divide and take logarithms without checking again.
    if (auto refused = checkValues(mode, ids)) {
        allInputs_.reset();
        return *refused;
    }
    operation_.setWithFraction(true);
    solve(mode);
    return finish(output_, parsed->inputLatex, texts, ids);
}

// The conditions are all worked out before firstFailure sees them. Those on b and v test the mode
// first, so an unused entry's value is not read; a and u are used in every mode. b must be a base
// in mode 4 but only other than 0 in mode 5, where it divides v. v is a logarithm's argument in
// modes 0 and 1 and a root's index in mode 3; as the exponent in modes 2 and 5 it may also be 0 or
// negative.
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

// Falls back to the Digit's own LaTeX when there is no shown text at the entry's index.
std::string KivoLogarithmicIdentities::text(Entry entry) const {
    return entry < shownInputs_.size() ? shownInputs_[entry] : latex((*allInputs_)[entry]);
}

double KivoLogarithmicIdentities::value(Entry entry) const {
    return valueOf((*allInputs_)[entry]);
}

void KivoLogarithmicIdentities::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

// Reads the Digit anew at each call and keeps nothing, so the rules hold on to a number they need
// several times, such as the base.
WorkedNumber KivoLogarithmicIdentities::worked(Entry entry) const {
    return workedNumber((*allInputs_)[entry]);
}

// Both sides of an identity worked out: log_a of the one argument, and the other side's terms.
// Each line says "=" only where every number in it is shown exactly.
void KivoLogarithmicIdentities::applyProductRule() {
    // With a = 2, u = 8 and v = 4 the left side is log_2 32 = 5 and the right side 3 + 2 = 5.
    const std::string A = text(a), U = text(u), V = text(v);
    // Only the text of the multiplied argument comes from this Digit, with 0 standing in when
    // multiply gives no result; the logarithm below uses the worked numbers.
    const Digit product =
        operation_.multiply((*allInputs_)[u], (*allInputs_)[v]).result.value_or(Digit(0.0, 1.0));
    const WorkedNumber base = worked(a);
    const WorkedNumber logU = logarithmOf(worked(u), base);
    const WorkedNumber logV = logarithmOf(worked(v), base);
    // Taken from the product u · v and not from the sum of the logarithms, so the last line
    // compares two separate calculations.
    const auto left = shownNumber(logarithmOf(worked(u) * worked(v), base));
    const auto first = shownNumber(logU);
    const auto second = shownNumber(logV);
    // Adds the unrounded logarithms; adding the numbers as shown could differ in the last digit.
    const auto sum = shownNumber(logU + logV);
    const std::string rightSide = " = \\log_{" + A + "}" + U + " + \\log_{" + A + "}" + V;
    addStep(LocalizedString::choosenFormula(), "\\log_a(u\\cdot v) = \\log_au + \\log_av");
    addStep(LocalizedString::insert(), "\\log_{" + A + "}(" + U + "\\cdot " + V + ")" + rightSide);
    addStep(LocalizedString::multiplication(),
            "\\log_{" + A + "}(" + latex(product) + ")" + rightSide);
    // The sign depends on the numbers in this line only. With a = 10, u = 2 and v = 5 the two
    // terms are rounded, whatever the sign of the result line.
    addStep(LocalizedString::calculateLogarithm(), left.latex + " " +
                                                       relationOf({left, first, second}) + " " +
                                                       first.latex + " + " + second.latex);
    addStep(LocalizedString::result(),
            left.latex + " " + relationOf({left, sum}) + " " + sum.latex);
}

// Follows the product rule with a difference: a = 2, u = 8 and v = 4 give log_2 2 = 1 and 3 - 2 =
// 1. The quotient's Digit is again for the text alone.
void KivoLogarithmicIdentities::applyQuotientRule() {
    const std::string A = text(a), U = text(u), V = text(v);
    const Digit quotient = operation_.divide((*allInputs_)[u], (*allInputs_)[v], false)
                               .result.value_or(Digit(0.0, 1.0));
    const WorkedNumber base = worked(a);
    const WorkedNumber logU = logarithmOf(worked(u), base);
    const WorkedNumber logV = logarithmOf(worked(v), base);
    const auto left = shownNumber(logarithmOf(worked(u) / worked(v), base));
    const auto first = shownNumber(logU);
    const auto second = shownNumber(logV);
    const auto difference = shownNumber(logU - logV);
    const std::string rightSide = " = \\log_{" + A + "}" + U + " - \\log_{" + A + "}" + V;
    addStep(LocalizedString::choosenFormula(), "\\log_a(\\frac{u}{v}) = \\log_au - \\log_av");
    addStep(LocalizedString::insert(),
            "\\log_{" + A + "}(\\frac{" + U + "}{" + V + "})" + rightSide);
    addStep(LocalizedString::division(), "\\log_{" + A + "}(" + latex(quotient) + ")" + rightSide);
    addStep(LocalizedString::calculateLogarithm(), left.latex + " " +
                                                       relationOf({left, first, second}) + " " +
                                                       first.latex + " - " + second.latex);
    addStep(LocalizedString::result(),
            left.latex + " " + relationOf({left, difference}) + " " + difference.latex);
}

// With a = 2, u = 8 and v = 2 the left side is log_2 64 = 6 and the right side 2 · 3 = 6.
void KivoLogarithmicIdentities::applyPowerRule() {
    const std::string A = text(a), U = text(u), V = text(v);
    const WorkedNumber base = worked(a);
    const WorkedNumber power = powerOf(worked(u), worked(v));
    // The Digit raised to the power gives the wording, the worked power the value it is held
    // against.
    const auto shownPower = shownNumber(raiseDigitToPower((*allInputs_)[u], value(v)), power);
    const WorkedNumber logU = logarithmOf(worked(u), base);
    const auto left = shownNumber(logarithmOf(power, base));
    const auto right = shownNumber(logU);
    const auto product = shownNumber(worked(v) * logU);
    const std::string rightSide = " = " + V + "\\cdot \\log_{" + A + "}" + U;
    addStep(LocalizedString::choosenFormula(), "\\log_a(u^v) = v\\cdot \\log_au");
    addStep(LocalizedString::insert(),
            "\\log_{" + A + "}(" + powerBase(U) + "^{" + V + "})" + rightSide);
    // rightSide begins with " = "; substr(2) cuts the space and the sign and keeps the second
    // space, so that the relation of the shown power can take their place. A change to that prefix
    // has to be made here too.
    addStep(LocalizedString::calculatePower(), "\\log_{" + A + "}(" + shownPower.latex + ") " +
                                                   relationOf({shownPower}) + rightSide.substr(2));
    addStep(LocalizedString::calculateLogarithm(),
            left.latex + " " + relationOf({left, right}) + " " + V + "\\cdot " + right.latex);
    addStep(LocalizedString::result(),
            left.latex + " " + relationOf({left, product}) + " " + product.latex);
}

// The root is worked out as u^(1/v). With a = 2, u = 64 and v = 3 it is 4, so the left side is
// log_2 4 = 2 and the right side 1/3 · 6 = 2.
void KivoLogarithmicIdentities::applyRootRule() {
    const std::string A = text(a), U = text(u), V = text(v);
    const WorkedNumber base = worked(a);
    // v is not 0 here, since checkValues refuses that in mode 3.
    const WorkedNumber reciprocal = workedNumber(Digit(1.0, 1.0)) / worked(v);
    const auto root = shownNumber(powerOf(worked(u), reciprocal));
    const WorkedNumber logU = logarithmOf(worked(u), base);
    const auto left = shownNumber(logarithmOf(powerOf(worked(u), reciprocal), base));
    const auto right = shownNumber(logU);
    const auto product = shownNumber(reciprocal * logU);
    // Holds no relation sign, unlike in the power rule, so each line puts its own in front.
    const std::string rightSide = "\\frac{1}{" + V + "}\\cdot \\log_{" + A + "}" + U;
    addStep(LocalizedString::choosenFormula(),
            "\\log_a(\\sqrt[v]{u}) = \\frac{1}{v}\\cdot \\log_au");
    addStep(LocalizedString::insert(),
            "\\log_{" + A + "}(\\sqrt[" + V + "]{" + U + "}) = " + rightSide);
    addStep(LocalizedString::extractARoot(),
            "\\log_{" + A + "}(" + root.latex + ") " + relationOf({root}) + " " + rightSide);
    addStep(LocalizedString::calculateLogarithm(), left.latex + " " + relationOf({left, right}) +
                                                       " \\frac{1}{" + V + "}\\cdot " +
                                                       right.latex);
    addStep(LocalizedString::result(),
            left.latex + " " + relationOf({left, product}) + " " + product.latex);
}

// With a = 4, b = 2 and u = 8 the left side is log_4 8 = 1.5 and the right side 3/2.
void KivoLogarithmicIdentities::applyChangeOfBase() {
    const std::string A = text(a), B = text(b), U = text(u);
    const WorkedNumber logBU = logarithmOf(worked(u), worked(b));
    const WorkedNumber logBA = logarithmOf(worked(a), worked(b));
    const auto left = shownNumber(logarithmOf(worked(u), worked(a)));
    const auto numerator = shownNumber(logBU);
    const auto denominator = shownNumber(logBA);
    // Divides the unrounded logarithms. log_b a is 0 only for a = 1, which is no base for the left
    // side either.
    const auto quotient = shownNumber(logBU / logBA);
    addStep(LocalizedString::choosenFormula(), "\\log_au = \\frac{\\log_bu}{\\log_ba}");
    addStep(LocalizedString::insert(), "\\log_{" + A + "}" + U + " = \\frac{\\log_{" + B + "}" + U +
                                           "}{\\log_{" + B + "}" + A + "}");
    addStep(LocalizedString::calculateLogarithm(),
            left.latex + " " + relationOf({left, numerator, denominator}) + " \\frac{" +
                numerator.latex + "}{" + denominator.latex + "}");
    addStep(LocalizedString::result(),
            left.latex + " " + relationOf({left, quotient}) + " " + quotient.latex);
}

// With a = 2, b = 2, u = 8 and v = 4 the base is 4 and the argument 4096, so the left side is
// log_4 4096 = 6 and the right side 4/2 · 3 = 6.
void KivoLogarithmicIdentities::applyPowerBaseRule() {
    const std::string A = text(a), B = text(b), U = text(u), V = text(v);
    const WorkedNumber power = powerOf(worked(u), worked(v));
    const WorkedNumber base = powerOf(worked(a), worked(b));
    const auto shownPower = shownNumber(raiseDigitToPower((*allInputs_)[u], value(v)), power);
    const auto shownBase = shownNumber(raiseDigitToPower((*allInputs_)[a], value(b)), base);
    const WorkedNumber logU = logarithmOf(worked(u), worked(a));
    const auto left = shownNumber(logarithmOf(power, base));
    const auto right = shownNumber(logU);
    // The division by b relies on checkValues, which refuses b = 0 in mode 5; a^0 = 1 would be no
    // base either.
    const auto product = shownNumber(worked(v) / worked(b) * logU);
    const std::string rightSide = "\\frac{" + V + "}{" + B + "}\\cdot \\log_{" + A + "}" + U;
    addStep(LocalizedString::choosenFormula(), "\\log_{a^b}(u^v) = \\frac{v}{b}\\cdot \\log_au");
    // Braced exponents: "8^12" would raise 8 to the 1 only; a base in brackets where the
    // exponent would read as part of it.
    const std::string baseAB = powerBase(A) + "^{" + B + "}";
    addStep(LocalizedString::insert(),
            "\\log_{" + baseAB + "}(" + powerBase(U) + "^{" + V + "}) = " + rightSide);
    // Only the argument is worked out in this line, and the base still stands as a power, so the
    // sign depends on the argument alone. The next line puts in the base as well and counts both.
    addStep(LocalizedString::calculatePower(), "\\log_{" + baseAB + "}(" + shownPower.latex + ") " +
                                                   relationOf({shownPower}) + " " + rightSide);
    addStep("", "\\log_{" + shownBase.latex + "}(" + shownPower.latex + ") " +
                    relationOf({shownPower, shownBase}) + " " + rightSide);
    addStep(LocalizedString::calculateLogarithm(), left.latex + " " + relationOf({left, right}) +
                                                       " \\frac{" + V + "}{" + B + "}\\cdot " +
                                                       right.latex);
    addStep(LocalizedString::result(),
            left.latex + " " + relationOf({left, product}) + " " + product.latex);
}

} // namespace quarvel
