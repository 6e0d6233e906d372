/*
 * Solves N(t) = N_0 · a^t for the field left empty and writes the worked steps and the curve. The
 * four texts are parsed into allInputs_, values without a solution are refused, and a table picks
 * the solver by missing entry and mode. Where the growth was given as a rate or percentage, r is
 * first kept in rate_ and the growth entry overwritten with a, so the factor solvers serve those
 * modes too. Results are worked out in long double beside the Digits that word the steps. The
 * chart comes last, since it reads what the solver has filled in.
 */
#include "calculators/logarithms/KivoExponentialGrowthAndDecay.h"

#include "calculators/logarithms/ExponentialSamples.h"
#include "calculators/logarithms/FunctionSampling.h"
#include "calculators/logarithms/LogarithmInputs.h"
#include "calculators/logarithms/WorkedNumber.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace quarvel {

using namespace logarithms;

namespace {

// The curve keeps at most this many points however long t is.
constexpr std::size_t kMaxChartPoints = 2000;

// A whole number the steps work with, exact.
WorkedNumber whole(long long value) {
    return {static_cast<long double>(value), Ratio{value, 1}, std::nullopt};
}

// An infinity equals its own trunc, so it has to be ruled out first; a NaN fails both tests. -3 is
// whole, 2.5 is not.
bool isWhole(double value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

// A check on the values that names every field at fault.
struct Refusal {
    InputError error;
    std::vector<KivoExponentialGrowthAndDecay::Entry> fields;
    // Worked out while the table is built, for every row, even when an earlier row already fails.
    bool fails;
};

} // namespace

// The members are references, so the calculation's operation, output and input manager must
// outlive this object.
KivoExponentialGrowthAndDecay::KivoExponentialGrowthAndDecay(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

// The placeholder %k stands for texts[k], in the order growth, N_0, N(t), t. When several texts
// are empty the first one decides, in the same order as missingEntry.
std::string KivoExponentialGrowthAndDecay::inputTemplate(std::int64_t mode,
                                                         const std::vector<std::string>& texts) {
    // mode becomes a column index and texts is read up to index 3, so both are checked before the
    // table is touched.
    if (mode < 0 || mode > 2 || texts.size() < 4) {
        return {};
    }
    // The row is the entry left empty, the column the mode. Row k has no %k and writes the symbol
    // instead: N_0 in row 1, t in row 3.
    static const std::array<std::array<const char*, 3>, 4> templates{{
        {"%2 = %1 \\cdot a^{%3}", "%2 = %1 \\cdot a^{%3} \\quad a = 1 + r",
         "%2 = %1 \\cdot a^{%3} \\quad a = 1 + \\frac{p}{100}"},
        {"%2 = N_0 \\cdot %0^{%3}", "%2 = N_0 \\cdot a^{%3} \\quad a = 1 + %0",
         "%2 = N_0 \\cdot a^{%3} \\quad a = 1 + \\frac{%0}{100}"},
        {"N(t) = %1 \\cdot %0^{%3}", "N(t) = %1 \\cdot a^{%3} \\quad a = 1 + %0",
         "N(t) = %1 \\cdot a^{%3} \\quad a = 1 + \\frac{%0}{100}"},
        {"%2 = %1 \\cdot %0^{t}", "%2 = %1 \\cdot a^{t} \\quad a = 1 + %0",
         "%2 = %1 \\cdot a^{t} \\quad a = 1 + \\frac{%0}{100}"},
    }};
    for (std::size_t row = 0; row < templates.size(); ++row) {
        if (texts[row].empty()) {
            std::string line = templates[row][static_cast<std::size_t>(mode)];
            // A negative rate is added in brackets: 1 + (-0.68), never 1 + -0.68.
            const std::string sum = "a = 1 + %0";
            // Both the ASCII hyphen and the minus sign U+2212 count as a sign. The search only
            // hits the rate templates: in the percentage ones %0 stands inside \frac, where -68
            // needs no brackets.
            if (const auto at = line.find(sum);
                at != std::string::npos &&
                (texts[0].starts_with('-') || texts[0].starts_with("−"))) {
                line.replace(at, sum.size(), "a = 1 + \\left(%0\\right)");
            }
            return line;
        }
    }
    return {};
}

// Runs in a fixed order: parse, check, solve, finish, chart. A refusal before solving leaves
// allInputs_ empty, and makeChartSteps then gives no chart.
CalculationResult KivoExponentialGrowthAndDecay::calculate(
    const std::optional<std::string>& arpText, const std::string& arpId,
    const std::optional<std::string>& n0Text, const std::string& n0Id,
    const std::optional<std::string>& nTText, const std::string& nTId,
    const std::optional<std::string>& tText, const std::string& tId, std::int64_t mode) {
    allInputs_.reset();
    if (mode < 0 || mode > 2) {
        return InputFailure{InputError::nothingToCalculate, {}};
    }
    // A field that was not passed counts as an empty one. texts and ids both keep the order of
    // Entry, because checkValues looks up ids[entry].
    const std::vector<std::string> texts{arpText.value_or(""), n0Text.value_or(""),
                                         nTText.value_or(""), tText.value_or("")};
    const std::vector<std::string> ids{arpId, n0Id, nTId, tId};
    auto parsed = parseFields(inputManager_, texts, ids, inputTemplate(mode, texts), 3);
    if (!parsed) {
        return parsed.error();
    }
    // Only the digits are moved out; parsed->inputLatex is still needed by finish below.
    allInputs_ = std::move(parsed->digits);
    // Worked numbers are read from the Digits once and kept, so those of earlier digits have to go
    // when new ones come in.
    worked_ = {};
    const auto missing = missingEntry();
    // With every value given there is nothing to solve for, and no field is at fault.
    if (!missing) {
        allInputs_.reset();
        return InputFailure{InputError::nothingToCalculate, {}};
    }
    // The solvers divide, take roots and take logarithms without checks of their own, so the
    // values must pass here first.
    if (auto refused = checkValues(mode, *missing, ids)) {
        allInputs_.reset();
        return std::move(*refused);
    }
    operation_.setWithFraction(true);
    solve(mode);
    auto result = finish(output_, parsed->inputLatex, texts, ids);
    if (result) {
        // Drawn after solve, because a missing a, N_0 or t has been stored by then. A missing N(t)
        // is not stored, and the curve does not need it.
        result->charts = makeChartSteps();
    }
    return result;
}

// An entry is missing when its Digit has no z. Needs allInputs_ to be set. The answer changes once
// a solver has stored its result, so ask before solving.
std::optional<KivoExponentialGrowthAndDecay::Entry>
KivoExponentialGrowthAndDecay::missingEntry() const {
    for (const Entry entry : {arp, n0, nT, t}) {
        if (!(*allInputs_)[entry].z) {
            return entry;
        }
    }
    return std::nullopt;
}

// Builds one table of conditions and reports the first row that fails, so the order of rows
// decides which error is shown. The missing entry's value is read too, but every row is tied to
// the cases where the values it tests were given.
std::optional<InputFailure>
KivoExponentialGrowthAndDecay::checkValues(std::int64_t mode, Entry missing,
                                           const std::vector<std::string>& ids) const {
    const double typed = value(arp);
    // The growth as a factor: 1.05 in mode 0, 0.05 in mode 1 and 5 in mode 2 all give about 1.05,
    // and a decay of -20 percent gives 0.8.
    const double factor = mode == 0 ? typed : mode == 1 ? 1 + typed : 1 + typed / 100;
    const double start = value(n0);
    const double time = value(t);
    // With N_0 = 0 this is infinite or NaN; the rows for a zero N_0 stand before those that test
    // the quotient, so they answer first.
    const double quotient = value(nT) / start;
    // fmod keeps the sign of t, hence the fabs: -3 leaves -1 and counts as odd. 4 leaves 0 and 2.5
    // leaves 0.5, so neither does. With t = 3 a quotient of -8 has the real root -2, with t = 2 it
    // has none.
    const bool oddWholeRoot = std::fabs(std::fmod(time, 2.0)) == 1.0;
    // (-2)^0.5 is not a real number, while (-2)^3 = -8 is.
    const bool fractionalPowerOfNegative = factor < 0 && !isWhole(time);
    // The row that tests the power for 0 catches a = 0 with a positive t, but also a power too
    // small for a double: 0.1^400 comes out as 0 and N(t) could not be divided by it.
    const std::vector<Refusal> checks{
        // a = (N(t) / N_0)^(1/t).
        {InputError::inputZeroInDenominator, {n0}, missing == arp && start == 0.0},
        {InputError::inputZeroInDenominator, {t}, missing == arp && time == 0.0},
        {InputError::noSolution, {nT, n0}, missing == arp && quotient < 0 && !oddWholeRoot},
        // N_0 = N(t) / a^t and N(t) = N_0 · a^t.
        {InputError::noSolution,
         {arp},
         (missing == n0 || missing == nT) && fractionalPowerOfNegative},
        {InputError::inputZeroInDenominator, {arp}, missing == n0 && std::pow(factor, time) == 0.0},
        // t = log_a (N(t) / N_0).
        {InputError::inputZeroInDenominator, {n0}, missing == t && start == 0.0},
        {InputError::logarithmBaseError, {arp}, missing == t && isBadBase(factor)},
        {InputError::logarithmArgumentError, {nT, n0}, missing == t && isBadArgument(quotient)},
    };
    for (const auto& check : checks) {
        if (check.fails) {
            std::vector<std::string> fieldIds;
            for (const Entry entry : check.fields) {
                fieldIds.push_back(ids[entry]);
            }
            return InputFailure::withIds(check.error, fieldIds);
        }
    }
    return std::nullopt;
}

// Looks up the missing entry again and runs the routine for it. Nothing happens when no entry is
// missing or the mode is out of range.
void KivoExponentialGrowthAndDecay::solve(std::int64_t mode) {
    const auto missing = missingEntry();
    if (!missing) {
        return;
    }
    using Routine = void (KivoExponentialGrowthAndDecay::*)();
    using K = KivoExponentialGrowthAndDecay;
    // Indexed by [entry][mode], so the rows must stay in the order of Entry and the columns in the
    // order factor, rate, percentage.
    static const std::array<std::array<Routine, 3>, 4> routines{{
        {&K::solveFactor, &K::solveRate, &K::solvePercentage},
        {&K::solveInitialValue, &K::solveInitialValueFromRate, &K::solveInitialValueFromPercentage},
        {&K::solveValueAtTime, &K::solveValueAtTimeFromRate, &K::solveValueAtTimeFromPercentage},
        {&K::solveTime, &K::solveTimeFromRate, &K::solveTimeFromPercentage},
    }};
    if (mode >= 0 && mode <= 2) {
        (this->*routines[*missing][static_cast<std::size_t>(mode)])();
    }
}

// Gives the entry as it stands now. The conversions overwrite the growth entry, so they take its
// text before calling setInput.
std::string KivoExponentialGrowthAndDecay::text(Entry entry) const {
    return latex((*allInputs_)[entry]);
}

double KivoExponentialGrowthAndDecay::value(Entry entry) const {
    return valueOf((*allInputs_)[entry]);
}

// Serves the wording of the steps only; the root and the logarithm are taken from workedQuotient.
// When divide gives no result the Digit is left without a value.
Digit KivoExponentialGrowthAndDecay::quotientOfValues() {
    return operation_.divide((*allInputs_)[nT], (*allInputs_)[n0], false)
        .result.value_or(Digit(std::nullopt, 1.0));
}

// Used where a or t is missing, and for both checkValues has refused N_0 = 0.
WorkedNumber KivoExponentialGrowthAndDecay::workedQuotient() const {
    return worked(nT) / worked(n0);
}

// Without rate_ the growth entry holds a itself, typed or solved for. With rate_ the sum is formed
// anew from r and not read from that entry, whose double may have lost digits of r.
WorkedNumber KivoExponentialGrowthAndDecay::factor() const {
    if (!rate_) {
        return worked(arp);
    }
    WorkedNumber growth = whole(1) + *rate_;
    // ln(1 + r) is real only for r > -1. At a rate of -1 or below, such as -100 percent with a =
    // 0, no logarithm is attached.
    if (rate_->value > -1) {
        growth.logarithm = std::log1p(rate_->value);
    }
    return growth;
}

WorkedNumber KivoExponentialGrowthAndDecay::powerOfFactor() const {
    return powerOf(factor(), worked(t));
}

// A typed factor, or one that is a fraction, is raised from its Digit. A decimal factor that came
// from a rate takes the power already worked out: 1 + r was rounded to a double, and a large t
// would multiply that error.
Digit KivoExponentialGrowthAndDecay::writtenPowerOfFactor(const WorkedNumber& power) const {
    const Digit& factor = (*allInputs_)[arp];
    // A fraction is raised as numerator and denominator, exactly.
    if (!rate_ || factor.n != 1.0) {
        return raiseDigitToPower(factor, value(t));
    }
    return Digit(static_cast<double>(power.value), 1.0);
}

// The reference points into worked_, and setInput on the same entry ends its life; copy the number
// before overwriting the entry, as the conversions do with rate_.
const WorkedNumber& KivoExponentialGrowthAndDecay::worked(Entry entry) const {
    auto& kept = worked_[entry];
    if (!kept) {
        kept = workedNumber((*allInputs_)[entry]);
    }
    return *kept;
}

// The Digit and its worked number change together; without the reset, worked would go on giving
// the number of the old Digit.
void KivoExponentialGrowthAndDecay::setInput(Entry entry, Digit digit) {
    (*allInputs_)[entry] = std::move(digit);
    worked_[entry].reset();
}

// Lines that carry on from the step before are passed with an empty title.
void KivoExponentialGrowthAndDecay::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

// The lines show the quotient as a Digit, but the root returned is (N(t) / N_0)^(1/t) from the
// worked numbers. N_0 = 2, N(t) = 16 and t = 3 give the quotient 8 and the root 2. Needs N_0 and t
// other than 0, which checkValues has seen to.
WorkedNumber KivoExponentialGrowthAndDecay::writeRootOfQuotient() {
    const std::string NT = text(nT);
    const std::string N0 = text(n0);
    const std::string T = text(t);
    const Digit Q = quotientOfValues();
    const std::string QT = latex(Q);
    addStep(LocalizedString::division(), NT + " = " + N0 + " \\cdot a^{" + T + "} \\quad| :" + N0);
    addStep("",
            "\\frac{" + NT + "}{" + N0 + "} = \\frac{" + N0 + "}{" + N0 + "} \\cdot a^{" + T + "}");
    addStep("", QT + " = a^{" + T + "}");
    addStep(LocalizedString::extractARoot(), QT + " = a^{" + T + "} \\quad| \\sqrt[" + T + "]{}");
    addStep("", "\\sqrt[" + T + "]{" + QT + "} = \\sqrt[" + T + "]{a^{" + T + "}}");
    addStep("", "\\sqrt[" + T + "]{" + QT + "} = a");
    // A negative quotient has a real root of odd whole order.
    return powerOf(workedQuotient(), whole(1) / worked(t));
}

// Storing the root is what lets the curve be drawn: rate_ is empty here, so factor() reads a from
// the growth entry.
void KivoExponentialGrowthAndDecay::solveFactor() {
    const WorkedNumber root = writeRootOfQuotient();
    const auto shown = shownNumber(root);
    addStep(LocalizedString::result(), shown.latex + " " + relationOf({shown}) + " a");
    setInput(arp, Digit(static_cast<double>(root.value), 1.0));
}

// N_0 = 100, N(t) = 121 and t = 2 give a = 1.1 and r = 0.1.
void KivoExponentialGrowthAndDecay::solveRate() {
    const WorkedNumber root = writeRootOfQuotient();
    const auto factor = shownNumber(root);
    const std::string AV = factor.latex;
    // A rounded root makes every line with it approximate.
    const std::string rounded = " " + relationOf({factor}) + " ";
    addStep("", AV + rounded + "a");
    addStep(LocalizedString::choosenFormula(), "a = 1 + r");
    addStep(LocalizedString::subtraction(), AV + rounded + "1 + r \\quad |-1");
    addStep("", AV + " - 1" + rounded + "1 - 1 + r");
    addStep("", AV + " - 1" + rounded + "r");
    // Taken from the unrounded root, not from the text shown for a, so the rounding of the shown
    // number does not carry over into r.
    const auto rate = shownNumber(root - whole(1));
    addStep(LocalizedString::result(), rate.latex + " " + relationOf({factor, rate}) + " r");
    // The growth entry receives a and not the rate asked for, since factor() takes it as a while
    // rate_ is empty.
    setInput(arp, Digit(static_cast<double>(root.value), 1.0));
}

// As solveRate, with one more step times 100: a = 1.1 gives the share 0.1 and p = 10. Share and
// percentage are each worked out from the unrounded root.
void KivoExponentialGrowthAndDecay::solvePercentage() {
    const WorkedNumber root = writeRootOfQuotient();
    const WorkedNumber one = whole(1);
    const auto factor = shownNumber(root);
    const auto share = shownNumber(root - one);
    const std::string AV = factor.latex;
    const std::string DV = share.latex;
    const std::string rounded = " " + relationOf({factor}) + " ";
    addStep("", AV + rounded + "a");
    addStep(LocalizedString::choosenFormula(), "a = 1 + \\frac{p}{100}");
    addStep(LocalizedString::subtraction(), AV + rounded + "1 + \\frac{p}{100} \\quad |-1");
    addStep("", AV + " - 1" + rounded + "1 - 1 + \\frac{p}{100}");
    addStep("", AV + " - 1" + rounded + "\\frac{p}{100}");
    addStep(LocalizedString::multiplication(), DV + rounded + "\\frac{p}{100} \\quad| \\cdot 100");
    addStep("", DV + " \\cdot 100" + rounded + "\\frac{p \\cdot100}{100}");
    addStep("", DV + " \\cdot 100" + rounded + "p \\cdot \\frac{100}{100}");
    addStep("", DV + " \\cdot 100" + rounded + "p");
    const auto percentage = shownNumber((root - one) * whole(100));
    addStep(LocalizedString::result(),
            percentage.latex + " " + relationOf({factor, percentage}) + " p");
    setInput(arp, Digit(static_cast<double>(root.value), 1.0));
}

// N(t) = 800, a = 2 and t = 3 give the power 8 and N_0 = 100. The power is worked out once, for
// the written lines as well as for the division.
void KivoExponentialGrowthAndDecay::solveInitialValue() {
    const std::string NT = text(nT);
    const std::string A = powerBase(text(arp));
    const std::string T = text(t);
    const WorkedNumber powerValue = powerOfFactor();
    const auto power = shownNumber(writtenPowerOfFactor(powerValue), powerValue);
    const std::string PT = power.latex;
    const std::string rounded = " " + relationOf({power}) + " ";
    addStep(LocalizedString::calculatePower(), NT + " = N_0 \\cdot " + A + "^{" + T + "}");
    addStep("", NT + rounded + "N_0 \\cdot " + PT);
    addStep(LocalizedString::division(), NT + rounded + "N_0 \\cdot " + PT + " \\quad| :" + PT);
    addStep("", "\\frac{" + NT + "}{" + PT + "}" + rounded + "N_0 \\cdot \\frac{" + PT + "}{" + PT +
                    "}");
    addStep("", "\\frac{" + NT + "}{" + PT + "}" + rounded + "N_0");
    // Divides by the full power and not by the rounded one shown; checkValues has refused a power
    // that is 0 as a double.
    const WorkedNumber start = worked(nT) / powerValue;
    const auto shown = shownNumber(start);
    addStep(LocalizedString::result(), shown.latex + " " + relationOf({shown}) + " N_0");
    setInput(n0, Digit(static_cast<double>(start.value), 1.0));
}

// N_0 = 100, a = 2 and t = 3 give 100 · 8 = 800. Unlike the other solvers this one stores nothing:
// the curve is drawn from a, N_0 and t, all known already.
void KivoExponentialGrowthAndDecay::solveValueAtTime() {
    const std::string N0 = text(n0);
    const std::string A = powerBase(text(arp));
    const std::string T = text(t);
    const WorkedNumber powerValue = powerOfFactor();
    const Digit writtenPower = writtenPowerOfFactor(powerValue);
    const auto power = shownNumber(writtenPower, powerValue);
    const WorkedNumber product = worked(n0) * powerValue;
    // The Digit product gives the wording, such as a fraction, and the long double product the
    // value behind it. When multiply has no result, the long double product is shown alone.
    const auto R = operation_.multiply((*allInputs_)[n0], writtenPower).result;
    const auto result = R ? shownNumber(*R, product) : shownNumber(product);
    addStep(LocalizedString::calculatePower(),
            "N(" + T + ") = " + N0 + " \\cdot " + A + "^{" + T + "}");
    addStep(LocalizedString::multiplication(),
            "N(" + T + ") " + relationOf({power}) + " " + N0 + " \\cdot " + power.latex);
    // The result is worked out from the factor itself, so only its own text decides: an exact
    // fraction is "=" even where the power on the way was shown rounded.
    std::string shownResult = "N(" + T + ") " + relationOf({result}) + " " + result.latex;
    // A fraction is followed by its decimal value, with "=" or "\approx" as its digits say.
    if (result.latex.find("\\frac") != std::string::npos) {
        shownResult += " " + relationAndNumber(decimalValue(product));
    }
    addStep(LocalizedString::result(), shownResult);
}

// N_0 = 100, N(t) = 800 and a = 2 give the quotient 8 and t = log_2 8 = 3. A quotient on the other
// side of 1 from a gives a negative t: 50 out of 100 with a = 2 is t = -1.
void KivoExponentialGrowthAndDecay::solveTime() {
    const std::string NT = text(nT);
    const std::string N0 = text(n0);
    const std::string A = text(arp);
    const Digit Q = quotientOfValues();
    const std::string QT = latex(Q);
    // factor() brings ln(1 + r) along for a rate, which the text A shown as the base cannot.
    const WorkedNumber time = logarithmOf(workedQuotient(), factor());
    const std::string logA = "\\log_{" + A + "}";
    const std::string power = powerBase(A) + "^t";
    addStep(LocalizedString::division(), NT + " = " + N0 + " \\cdot " + power + " \\quad| :" + N0);
    addStep("", "\\frac{" + NT + "}{" + N0 + "} = \\frac{" + N0 + "}{" + N0 + "} \\cdot " + power);
    addStep("", QT + " = " + power);
    addStep(LocalizedString::calculateLogarithm(), QT + " = " + power + " \\quad|" + logA);
    addStep("", logA + "(" + QT + ") = " + logA + "(" + power + ")");
    addStep("", logA + "(" + QT + ") = t \\cdot " + logA + "(" + A + ")");
    addStep("", logA + "(" + QT + ") = t");
    const auto shown = shownNumber(time);
    addStep(LocalizedString::result(), shown.latex + " " + relationOf({shown}) + " t");
    // The stored t is where the curve ends.
    setInput(t, Digit(static_cast<double>(time.value), 1.0));
}

// Turns the growth entry from r into a and keeps r in rate_: 0.05 becomes 1.05 there, with 0.05 in
// rate_.
void KivoExponentialGrowthAndDecay::convertRate() {
    // A negative rate is added in brackets: 1 + (-0.68), never 1 + -0.68.
    const std::string A = digitLatex((*allInputs_)[arp], {}, BracketMode::ifNegative);
    const auto S = operation_.add(Digit(1.0, 1.0), (*allInputs_)[arp]).result;
    const Digit factor = S.value_or(Digit(1.0 + value(arp), 1.0));
    // Must come before setInput below: after it the entry holds a, and factor() would add 1 to a
    // instead of to r.
    rate_ = worked(arp);
    addStep(LocalizedString::choosenFormula(), "a = 1 + r");
    addStep(LocalizedString::addition(), "a = 1 + " + A);
    addStep("", "a = " + latex(factor));
    addStep(LocalizedString::choosenFormula(), "N(t) = N_0 \\cdot a^t");
    setInput(arp, factor);
}

// Does the same for a percentage: p = 5 gives the share 0.05 and a = 1.05. rate_ is the typed p
// over 100 in worked numbers, not the share's Digit.
void KivoExponentialGrowthAndDecay::convertPercentage() {
    const std::string A = text(arp);
    const auto E = operation_.divide((*allInputs_)[arp], Digit(100.0, 1.0), false).result;
    const Digit share = E.value_or(Digit(value(arp) / 100, 1.0));
    rate_ = worked(arp) / whole(100);
    const auto S = operation_.add(Digit(1.0, 1.0), share).result;
    const Digit factor = S.value_or(Digit(1.0 + valueOf(share), 1.0));
    addStep(LocalizedString::choosenFormula(), "a = 1 + \\frac{p}{100}");
    addStep(LocalizedString::division(), "a = 1 + \\frac{" + A + "}{100}");
    addStep(LocalizedString::addition(),
            "a = 1 + " + digitLatex(share, {}, BracketMode::ifNegative));
    addStep("", "a = " + latex(factor));
    addStep(LocalizedString::choosenFormula(), "N(t) = N_0 \\cdot a^t");
    setInput(arp, factor);
}

// The conversion has to run first, because the solver reads the growth entry as a. The same holds
// for the other solvers that start from a rate or percentage.
void KivoExponentialGrowthAndDecay::solveInitialValueFromRate() {
    convertRate();
    solveInitialValue();
}

void KivoExponentialGrowthAndDecay::solveValueAtTimeFromRate() {
    convertRate();
    solveValueAtTime();
}

void KivoExponentialGrowthAndDecay::solveTimeFromRate() {
    convertRate();
    solveTime();
}

void KivoExponentialGrowthAndDecay::solveInitialValueFromPercentage() {
    convertPercentage();
    solveInitialValue();
}

// Share and factor are shown from worked numbers, so a rounded one gets its own relation sign. p =
// 5 and t = 2 give 0.05, 1.05 and the power 1.1025.
void KivoExponentialGrowthAndDecay::solveValueAtTimeFromPercentage() {
    // This path writes the conversion in decimals.
    const std::string A = text(arp);
    const double share = value(arp) / 100;
    const WorkedNumber exactShare = worked(arp) / whole(100);
    rate_ = exactShare;
    const auto shownShare = shownNumber(exactShare);
    const auto factor = shownNumber(exactShare + whole(1));
    addStep(LocalizedString::choosenFormula(), "a = 1 + \\frac{p}{100}");
    addStep(LocalizedString::division(), "a = 1 + \\frac{" + A + "}{100}");
    addStep(LocalizedString::addition(),
            "a " + relationOf({shownShare}) + " 1 + " + shownShare.latex);
    addStep("", "a " + relationOf({factor}) + " " + factor.latex);
    addStep(LocalizedString::choosenFormula(), "N(t) = N_0 \\cdot a^t");
    // This Digit has the denominator 1 and rate_ is set, so writtenPowerOfFactor takes the power
    // worked out from r and not this double.
    setInput(arp, Digit(share + 1, 1.0));
    solveValueAtTime();
}

void KivoExponentialGrowthAndDecay::solveTimeFromPercentage() {
    convertPercentage();
    solveTime();
}

// Usable only once the inputs are parsed and solved; before that, or after a refusal, there are no
// charts.
ChartRows KivoExponentialGrowthAndDecay::makeChartSteps() const {
    if (!allInputs_ || allInputs_->size() < 4) {
        return {};
    }
    const WorkedNumber growth = factor();
    // ln a as the steps take it: from the typed digits of a factor or a rate near 1.
    const std::optional<long double> lnA =
        growth.value > 0 ? std::optional(naturalLogarithm(growth)) : std::nullopt;
    const long double start = worked(n0).value;
    const double time = value(t);
    if (!std::isfinite(time)) {
        return {};
    }
    // The end t is not sampled. t = 5 gives about 50 points at step 0.1; t = 1000 would need
    // 10000, so the step widens to 0.5. For t <= 0 there are no samples and the chart has no
    // points.
    const SampleRange range{0, time};
    constexpr double step = 0.1;
    std::optional<ExponentialSamples> exponential;
    if (lnA) {
        // The count comes from the same range, step and cap as the loop below, which asks for the
        // samples once each and in order, as next requires.
        exponential.emplace(*lnA, start, sampleCount(range, step, kMaxChartPoints));
    }
    ChartPoints points;
    bool overflows = false;
    forEachSample(range, step, kMaxChartPoints, [&](double x) {
        // Without a logarithm, for a <= 0, each point takes its own pow. A negative a has no real
        // power at a fractional x, such as (-2)^0.5; those come out as NaN and are left out below.
        const double y = exponential ? exponential->next(x)
                                     : static_cast<double>(std::pow(growth.value, x) * start);
        // One value of +∞ stops the sampling and drops the whole chart, not just this point.
        if (std::isinf(y) && y > 0) {
            overflows = true;
            return false;
        }
        if (!std::isnan(y)) {
            points.push_back({x, y});
        }
        return true;
    });
    if (overflows) {
        return {};
    }
    auto chart = std::make_shared<CommonSplineChartData>();
    chart->frameRatio = 1.0;
    chart->dataName = "N(t)"; // the curve of N(t) = N_0 · a^t
    chart->chartColorHexCode = "#123456";
    chart->dataSet = std::move(points);
    chart->lengthOfGraph = 2 * time;
    return {{chart}};
}

} // namespace quarvel
