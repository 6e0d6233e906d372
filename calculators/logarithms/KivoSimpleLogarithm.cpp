/*
 * Solves an exponential or logarithmic equation for its one empty letter and records the algebra
 * as LaTeX steps. A calculate call blanks the letters the mode ignores, parses the rest, finds the
 * empty letter and checks the domain before solve picks a routine. The routines share three arrays
 * indexed by letter: the parsed Digit, the WorkedNumber used for arithmetic and the shown text
 * with its exactness flag. These must be filled before a routine runs. Several routines only
 * reduce their equation to a simpler form and hand over to the routine for that form, which adds
 * the result step.
 */
#include "calculators/logarithms/KivoSimpleLogarithm.h"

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

// Red marks the part of a line about to be transformed and green marks what it became. Several
// steps spell the same two values inline, so a colour change has to reach those strings as well.
constexpr const char* kRed = "#ff3333";
constexpr const char* kGreen = "#009900";

// The range matches the tables indexed by mode, such as minimumFilled in calculate, and has to
// grow together with them.
bool isKnownMode(std::int64_t mode) {
    return mode >= 0 && mode <= 3;
}

} // namespace

KivoSimpleLogarithm::KivoSimpleLogarithm(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

// x is off in mode 3 because it is the unknown there, so a text typed for it is dropped before
// parsing. An unknown mode reads no letter.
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

// Placeholders %0 to %4 follow the order a, b, c, d, x. Mode 3 is answered before the size check
// because its template does not depend on which text is empty. The result is empty for an unknown
// mode, for fewer than five texts and when no row qualifies.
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
    // Maps template rows to text positions and skips d, so the last row reads position 4. With
    // mode 1, a = 2, b = 8 and x empty, rows 0 and 1 have text, row 2 has no template, and row 3
    // yields the "x = ..." line.
    static const std::array<std::size_t, 4> rowEntries{0, 1, 2, 4};
    const auto column = static_cast<std::size_t>(mode);
    for (std::size_t row = 0; row < templates.size(); ++row) {
        const char* line = templates[row][column];
        // In modes 0 and 1 the text of c is empty too, so without the null test its row would be
        // chosen ahead of x and a string would be built from a null pointer.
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
    // Drops the digits of an earlier call, so a call that fails before parsing ends leaves no
    // stale ones behind.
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
        // An absent text and an empty one are treated alike from here on.
        texts.push_back(used[index] ? given[index]->value_or(std::string()) : std::string());
    }
    const std::vector<std::string> ids{aId, bId, cId, dId, xId};
    // Modes 0 to 2 need all but one of their letters. Mode 3 needs a, b, c and d, since x is not
    // among the letters it reads.
    static const std::array<std::int64_t, 4> minimumFilled{2, 2, 3, 4};

    auto parsed = parseFields(inputManager_, texts, ids, inputTemplate(mode, texts),
                              minimumFilled[static_cast<std::size_t>(mode)]);
    if (!parsed) {
        return parsed.error();
    }
    // Only the digits are moved out; parsed->shown and parsed->inputLatex are still read below.
    allInputs_ = std::move(parsed->digits);
    for (std::size_t index = 0; index < allInputs_->size() && index < worked_.size(); ++index) {
        // A typed value is shown as typed.
        worked_[index] = workedNumber((*allInputs_)[index]);
        // The true flag counts typed text as exact, so typed values alone leave a line at "=".
        // Only numbers worked out later can turn it into "\approx".
        shown_[index] = {parsed->shown[index], true};
    }

    // No missing letter means every field is filled, as with a = 2, b = 8 and x = 3 in mode 0, and
    // there is nothing left to solve.
    const auto missing = missingEntry(mode);
    if (!missing) {
        return InputFailure{InputError::nothingToCalculate, {}};
    }
    // Must come before solve, because the routines divide by x, c or a logarithm without testing
    // for zero themselves.
    if (auto refused = checkValues(mode, *missing, ids)) {
        allInputs_.reset();
        return *refused;
    }
    operation_.setWithFraction(true);
    solve(mode);
    // Passes the blanked texts rather than the raw arguments, so a failure over too large values
    // names only fields the mode uses.
    return finish(output_, parsed->inputLatex, texts, ids);
}

// Goes by the digits, where an empty letter has no z, and reads allInputs_ unchecked, so calculate
// must have stored them first. The order a, b, c, x matches the rows of inputTemplate, so the
// input step and the solver agree on the unknown. The first empty letter wins. c is listed for
// mode 2 alone, since it is blank in modes 0 and 1 and would be mistaken for the unknown.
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
    // Guards each value test: valueOf falls back to 0 for a digit without a value, and 0 would be
    // refused as a base or an argument although the letter is merely the one sought.
    const auto given = [&](Entry entry) { return missing != entry && (*allInputs_)[entry].z; };
    const bool linear = mode == 3;
    // Row order decides which error is reported: a = 1 with b = -2 names the base, not the
    // argument. A zero c is refused only where a routine divides by it, in mode 3 and in mode 2
    // with b sought; with x sought it passes.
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

// Looks the missing letter up again, which works because no routine has replaced an entry yet. The
// last arm of each chain stands for x, the only letter left at that point.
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
    return shown_[entry].latex;
}

// Gives 0 for an entry without a value, so a caller that must tell empty from zero has to test z
// itself.
double KivoSimpleLogarithm::value(Entry entry) const {
    return valueOf((*allInputs_)[entry]);
}

// One rounded number among the entries or the others is enough for "\approx". Entries are looked
// up at call time, so a rounded value stored by replaceEntry affects the lines written after it.
std::string KivoSimpleLogarithm::relation(std::initializer_list<Entry> entries,
                                          std::initializer_list<ShownWorkedNumber> others) const {
    for (const Entry entry : entries) {
        if (!shown_[entry].isExact) {
            return "\\approx";
        }
    }
    return relationOf(others);
}

// Updates all three arrays together so that text, value, relation and the arithmetic keep
// describing the same number. The earlier entry is lost, so callers first take whatever they still
// need from it.
void KivoSimpleLogarithm::replaceEntry(Entry entry, const Digit& written,
                                       const WorkedNumber& number) {
    (*allInputs_)[entry] = written;
    worked_[entry] = number;
    shown_[entry] = shownNumber(written, number);
}

// The argument b goes first and the base a second; swapping them would give the reciprocal
// logarithm.
ShownWorkedNumber KivoSimpleLogarithm::logarithmOfBToA() const {
    return shownNumber(logarithmOf(worked_[b], worked_[a]));
}

void KivoSimpleLogarithm::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

// Turns a^x = b into a = b^(1/x). With x = 3 and b = 8 the exponent becomes 1/3 and the root is 2.
// It also finishes solveLogarithmBase, where b may already be a computed power. checkValues has
// ruled out x = 0.
void KivoSimpleLogarithm::solveExponentialBase() {
    const std::string X = text(x);
    const std::string B = text(b);
    const std::string given = " " + relation({x, b}) + " ";
    addStep(LocalizedString::convert(), "a^{\\color{#ff3333}{" + X + "}}" + given + B);
    // A copy, because invert changes the digit in place and the entry for x must stay as it was.
    Digit exponent = (*allInputs_)[x];
    exponent.invert();
    const WorkedNumber reciprocal = workedNumber(Digit(1.0, 1.0)) / worked_[x];
    addStep("", "a" + given + powerBase(B) + "^{\\color{" + std::string(kGreen) + "}{" +
                    shownNumber(exponent, reciprocal).latex + "}}");
    // The root is computed twice, as a Digit for its written form and as a WorkedNumber, and
    // shownNumber gets both.
    const auto root = shownNumber(raiseDigitToPower((*allInputs_)[b], valueOf(exponent)),
                                  powerOf(worked_[b], reciprocal));
    addStep(LocalizedString::result(), "a " + relation({x, b}, {root}) + " " + root.latex);
}

// Computes b = a^x, so a = 2 and x = 3 give 8, with the unknown on the right of the line. Naming a
// and x in the relation carries over any rounding of x from solvePowerLogarithmArgument.
void KivoSimpleLogarithm::solveExponentialValue() {
    const auto power =
        shownNumber(raiseDigitToPower((*allInputs_)[a], value(x)), powerOf(worked_[a], worked_[x]));
    addStep(LocalizedString::result(), power.latex + " " + relation({a, x}, {power}) + " b");
}

// Applies log_a to both sides, moves x in front and replaces log_a a by 1, which leaves x = log_a
// b. For 2^x = 8 that is log_2 8 = 3, worked out by solveLogarithmValue. Plain "=" is enough here
// because only mode 0 leads here, with a and b still as typed.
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
    solveLogarithmValue();
}

// Raises a to both sides, so x = log_a b becomes a^x = b, then continues as the exponential case.
// With x = 2 and b = 9 that gives a = 3.
void KivoSimpleLogarithm::solveLogarithmBase() {
    const std::string X = text(x);
    const std::string B = text(b);
    const std::string red = kRed;
    const std::string given = " " + relation({x, b}) + " ";
    addStep(LocalizedString::convert(), X + given + "\\log_a" + B + " \\quad |a^{\\square}");
    addStep("", "a^{" + X + "}" + given + "a^{\\log_a" + B + "}");
    addStep(LocalizedString::calculatePower(), "a^{" + X + "}" + given + "\\color{" + red +
                                                   "}{a}^{\\color{" + red + "}{\\log_a}" + B + "}");
    addStep("", "a^{" + X + "}" + given + "\\color{" + std::string(kGreen) + "}{" + B + "}");
    solveExponentialBase();
}

// Raises a to both sides to free b, leaving b = a^x for solveExponentialValue. When mode 2 leads
// here, x already holds the quotient x / c.
void KivoSimpleLogarithm::solveLogarithmArgument() {
    const std::string X = text(x);
    const std::string A = text(a);
    const std::string red = kRed;
    const std::string given = " " + relation({x, a}) + " ";
    addStep(LocalizedString::convert(),
            X + given + "\\log_{" + A + "}b \\quad |" + powerBase(A) + "^{\\square}");
    addStep("", powerBase(A) + "^{" + X + "}" + given + powerBase(A) + "^{\\log_{" + A + "}b}");
    addStep(LocalizedString::calculatePower(), powerBase(A) + "^{" + X + "}" + given + "\\color{" +
                                                   red + "}{" + A + "}^{\\color{" + red +
                                                   "}{\\log_{" + A + "}}b}");
    addStep("", powerBase(A) + "^{" + X + "}" + given + "\\color{" + std::string(kGreen) + "}{b}");
    solveExponentialValue();
}

// Adds only the result line, so it can close both mode 1 and the longer derivation of mode 0.
void KivoSimpleLogarithm::solveLogarithmValue() {
    const auto logarithm = logarithmOfBToA();
    addStep(LocalizedString::result(),
            "x " + relation({a, b}, {logarithm}) + " " + logarithm.latex);
}

// Folds b^c into b and carries on as in mode 1. For 2 = log_a 3^2, b becomes 9, the equation reads
// a^2 = 9 and a is 3.
void KivoSimpleLogarithm::solvePowerLogarithmBase() {
    const Digit written = raiseDigitToPower((*allInputs_)[b], value(c));
    const WorkedNumber power = powerOf(worked_[b], worked_[c]);
    const std::string X = text(x);
    addStep(LocalizedString::calculatePower(), X + " = \\log_{a}\\color{" + std::string(kRed) +
                                                   "}{" + powerBase(text(b)) + "^{" + text(c) +
                                                   "}}");
    // Comes after the step that shows b and c separately, since from here on text(b) is the
    // finished power.
    replaceEntry(b, written, power);
    addStep("", X + "  " + relation({x, b}) + " \\log_{a}\\color{" + std::string(kGreen) + "}{" +
                    text(b) + "}");
    solveLogarithmBase();
}

// Moves c in front of the logarithm and divides by it, leaving log_a b = x / c. With a = 2, c = 2
// and x = 6 the quotient is 3 and b is 8.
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
        // Storing the quotient as x lets solveLogarithmArgument run unchanged. X still holds the
        // earlier text for the fraction lines above.
        replaceEntry(x, *quotient, worked_[x] / worked_[c]);
    }
    addStep("", text(x) + " " + relation({x}) + " " + logA);
    solveLogarithmArgument();
}

// Finds c as x / log_a b: a = 2, b = 8 and x = 6 give 6 / 3 = 2. checkValues refuses b = 1 in this
// case, since its logarithm 0 would be the divisor.
void KivoSimpleLogarithm::solvePowerLogarithmExponent() {
    const std::string X = text(x);
    const std::string A = text(a);
    const std::string B = text(b);
    const WorkedNumber logarithm = logarithmOf(worked_[b], worked_[a]);
    const ShownWorkedNumber shown = shownNumber(logarithm);
    const std::string LT = shown.latex;
    const std::string rounded = " " + relation({}, {shown}) + " ";
    addStep(LocalizedString::convert(),
            X + " = \\log_{" + A + "}" + powerBase(B) + "^{\\color{" + std::string(kRed) + "}{c}}");
    addStep("", X + " = \\color{" + std::string(kGreen) + "}{c} \\cdot \\log_{" + A + "}" + B);
    addStep(LocalizedString::calculateLogarithm(),
            X + " = c \\cdot \\color{" + std::string(kRed) + "}{\\log_{" + A + "}" + B + "}");
    addStep("", X + rounded + "c \\cdot \\color{" + std::string(kGreen) + "}{" + LT + "}");
    // With b equal to a the logarithm is 1 and x is already c, so the division steps are left out.
    if (logarithm.value == 1.0) {
        addStep(LocalizedString::result(), X + rounded + "c");
        return;
    }
    addStep(LocalizedString::division(), X + rounded + "c \\cdot " + LT + " \\quad| :" + LT);
    addStep("",
            "\\frac{" + X + "}{" + LT + "}" + rounded + "c \\cdot \\frac{" + LT + "}{" + LT + "}");
    addStep("", "\\frac{" + X + "}{" + LT + "}" + rounded + "c \\cdot 1");
    // Divides by the worked logarithm rather than by its displayed text, so the display of one
    // does not feed into the other.
    const auto exponent = shownNumber(worked_[x] / logarithm);
    addStep(LocalizedString::result(),
            exponent.latex + " " + relation({}, {shown, exponent}) + " c");
}

void KivoSimpleLogarithm::solvePowerLogarithmValue() {
    const Digit written = raiseDigitToPower((*allInputs_)[b], value(c));
    const WorkedNumber power = powerOf(worked_[b], worked_[c]);
    const std::string A = text(a);
    addStep(LocalizedString::calculatePower(), "x = \\log_{" + A + "}\\color{" + std::string(kRed) +
                                                   "}{" + powerBase(text(b)) + "^{" + text(c) +
                                                   "}}");
    // log_a(b^c) = c · log_a(b): exact wherever log_a(b) is, though b^c be rounded.
    const auto logarithm = shownNumber(worked_[c] * logarithmOf(worked_[b], worked_[a]));
    // Must follow the logarithm above. Taken from the replaced b, the factor c would count twice:
    // for a = 2, b = 4 and c = 3 the result is 3 · 2 = 6, but 3 · log_2 64 would be 18.
    replaceEntry(b, written, power);
    addStep("", "x " + relation({b}) + " \\log_{" + A + "}\\color{" + std::string(kGreen) + "}{" +
                    text(b) + "}");
    // Names a but not b, because the result does not come from the possibly rounded power.
    addStep(LocalizedString::result(), "x " + relation({a}, {logarithm}) + " " + logarithm.latex);
}

// Takes log_a of both sides, then removes d and divides by c, so x = (log_a b - d) / c. For a = 2,
// b = 32, c = 2 and d = 1 the logarithm is 5, the rest 4 and x is 2.
void KivoSimpleLogarithm::solveLinearExponent() {
    const std::string A = text(a);
    const std::string B = text(b);
    const std::string C = text(c);
    const std::string D = text(d);
    const Digit& summand = (*allInputs_)[d];
    // A zero d adds no summand, which matches the skipped subtraction steps further down.
    const std::string DP = summand.z && *summand.z != 0.0 ? "+ " + D : std::string();
    const std::string E = C + "x " + DP;
    const std::string logA = "\\log_{" + A + "}";
    const std::string red = kRed;
    const std::string green = kGreen;
    const WorkedNumber logarithm = logarithmOf(worked_[b], worked_[a]);
    const ShownWorkedNumber shownLogarithm = shownNumber(logarithm);
    const std::string LT = shownLogarithm.latex;
    // From the logarithm on, a rounded one makes every line approximate.
    const std::string rounded = " " + relation({}, {shownLogarithm}) + " ";

    addStep(LocalizedString::convert(), powerBase(A) + "^{" + E + "} = " + B + " \\quad |" + logA);
    addStep("", logA + powerBase(A) + "^{" + E + "} = " + logA + B);
    addStep(LocalizedString::convert(),
            logA + powerBase(A) + "^{\\color{" + red + "}{{" + E + "}}} = " + logA + B);
    addStep("", "\\color{" + green + "}{{(" + E + ")}} \\cdot " + logA + A + " = " + logA + B);
    addStep(LocalizedString::calculateLogarithm(),
            "(" + E + ") \\cdot \\color{" + red + "}{" + logA + A + "} = " + logA + B);
    addStep("", "(" + E + ") \\cdot \\color{" + green + "}{1} = " + logA + B);
    addStep(LocalizedString::calculateLogarithm(), E + " = \\color{" + red + "}{" + logA + B + "}");
    addStep("", E + rounded + "\\color{" + green + "}{" + LT + "}");

    const double vD = value(d);
    const WorkedNumber rest = logarithm - worked_[d];
    // With d = 0 nothing is taken away, so the logarithm's own text is reused.
    const std::string RT = vD == 0.0 ? LT : shownNumber(rest).latex;
    // The sign of d picks the move: a positive d is subtracted, a negative one is cancelled by
    // adding its opposite, and zero needs no step. With a logarithm of 5 and d = -3, 3 is added
    // and the rest is 8.
    if (vD > 0.0) {
        addStep(LocalizedString::convert(), C + "x + " + D + rounded + LT + " \\quad| - " + D);
        addStep(LocalizedString::subtraction(),
                C + "x + " + D + " - " + D + rounded + LT + " - " + D);
        addStep("", C + "x" + rounded + RT);
    } else if (vD < 0.0) {
        const std::string P = latex(negated(summand));
        addStep(LocalizedString::convert(), C + "x + " + D + rounded + LT + " \\quad| + " + P);
        addStep(LocalizedString::addition(), C + "x + " + D + " + " + P + rounded + LT + " + " + P);
        addStep("", C + "x" + rounded + RT);
    }
    addStep(LocalizedString::convert(), C + "x" + rounded + RT + " \\quad| :" + C);
    addStep(LocalizedString::division(),
            "\\frac{" + C + "}{" + C + "}x" + rounded + "\\frac{" + RT + "}{" + C + "}");
    addStep("", "x" + rounded + "\\frac{" + RT + "}{" + C + "}");
    // Works from the unrounded rest, not from RT, and a rounded logarithm or solution makes the
    // final line approximate.
    const auto solution = shownNumber(rest / worked_[c]);
    addStep(LocalizedString::result(),
            "x " + relation({}, {shownLogarithm, solution}) + " " + solution.latex);
}

} // namespace quarvel
