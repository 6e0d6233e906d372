/*
 * Solves the five power expressions and writes their steps. calculate parses the six texts, checks
 * those the mode uses and hands over to one solver; modes B and C fold their outer exponent into
 * the inputs and finish as mode A. The inputs live in allInputs_ and are told apart by their
 * address there, so helpers that name a field or look up its typed text need a reference to the
 * entry, not a copy. Values that a double does not hold as typed, or that came out rounded, are
 * tracked beside them.
 */
#include "calculators/powers/KivoAdvancedPowerCalculator.h"

#include "calculators/fractions/ExactValue.h"
#include "calculators/powers/KivoAdvancedPowerText.h"
#include "core/KivoMathOperation.h"
#include "core/LocalizedString.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarvel {

using namespace powertext;

namespace {

// The inputs each mode reads.
std::vector<KivoAdvancedPowerCalculator::Input> inputsOfMode(std::int64_t mode) {
    using C = KivoAdvancedPowerCalculator;
    // checkInputs goes through these lists in order and stops at the first problem, so the order
    // decides which field is reported. An unknown mode has no inputs to check, and calculate runs
    // no solver for it.
    switch (mode) {
    case C::modeA:
        return {C::a, C::c1, C::x};
    case C::modeB:
    case C::modeC:
        return {C::a, C::b, C::c1, C::x};
    case C::modeD:
        return {C::a, C::b, C::c1, C::c2, C::x};
    case C::modeE:
        return {C::a, C::b, C::c1, C::c2, C::x, C::y};
    default:
        return {};
    }
}

bool holdsConstant(const Digit& digit) {
    return !digit.zConstants.empty() || !digit.nConstants.empty();
}

// A base is a number or one bare letter; "3x", "-x" or "x/2" would be written and raised wrong.
bool isBareLetterOrNumber(const Digit& digit) {
    if (!hasVariable(digit)) {
        return true;
    }
    // The power and nVariable tests also keep out x^2 and a letter in the n part. A digit without
    // a variable has already passed above, even if it holds a constant.
    return digit.z == 1.0 && digit.n == 1.0 && digit.nVariable.empty() &&
           digit.powerOfZVariable == 1.0 && !holdsConstant(digit);
}

std::string bracketedTerm(const std::string& term) {
    return "\\left(" + term + "\\right)";
}

} // namespace

std::string PowerTermResult::text() const {
    // A ready-made text wins over the exact fraction, and the fraction over the double, so a
    // rounded number is written only when nothing better is known.
    if (latex) {
        return *latex;
    }
    if (exact) {
        return exactRatioNumberLatex(*exact, 10);
    }
    return number(value.value_or(0.0), rounded);
}

// The numbers after % are positions in the list of texts: %0 and %1 are the exponents a and b, %2
// and %3 the coefficients, %4 and %5 the bases x and y.
std::string advancedPowerInputTemplate(std::int64_t mode, OperatorType op) {
    switch (mode) {
    case KivoAdvancedPowerCalculator::modeA:
        return "%2 \\cdot %4^{%0}";
    case KivoAdvancedPowerCalculator::modeB:
        return "%2 \\cdot (%4^{%0})^{%1}";
    case KivoAdvancedPowerCalculator::modeC:
        return "(%2 \\cdot %4^{%0})^{%1}";
    case KivoAdvancedPowerCalculator::modeD:
    case KivoAdvancedPowerCalculator::modeE: {
        std::string first = "%2 \\cdot %4^{%0}";
        std::string second =
            mode == KivoAdvancedPowerCalculator::modeD ? "%3 \\cdot %4^{%1}" : "%3 \\cdot %5^{%1}";
        // Without brackets the division would take in only c2, and the power after it would read
        // as a factor of the whole. The other three operators read correctly without them.
        if (op == OperatorType::divide) {
            first = bracketedTerm(first);
            second = bracketedTerm(second);
        }
        return first + " " + std::string(latexSymbol(op)) + " " + second;
    }
    default:
        return {};
    }
}

namespace powertext {

// The context is a step with § where the part being worked on belongs: "§ + 5" filled with "8"
// gives "8 + 5". Every § in it is replaced.
std::string fillSlot(std::string_view context, std::string_view inner) {
    return replacingAll(std::string(context), "§", inner);
}

// Takes the denominator out of a reciprocal: \frac{1}{8} loses its front and becomes "8}", then
// the closing brace goes and "8" is left. The last character is dropped whether or not the front
// was found, so the text passed in must be such a fraction.
std::string innerPart(std::string_view power) {
    std::string text = replacingAll(std::string(power), "\\frac{1}{", "");
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

} // namespace powertext

KivoAdvancedPowerCalculator::KivoAdvancedPowerCalculator(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

CalculationResult KivoAdvancedPowerCalculator::calculate(
    const std::optional<std::string>& aText, const std::string& aId,
    const std::optional<std::string>& bText, const std::string& bId,
    const std::optional<std::string>& c1Text, const std::string& c1Id,
    const std::optional<std::string>& c2Text, const std::string& c2Id,
    const std::optional<std::string>& xText, const std::string& xId,
    const std::optional<std::string>& yText, const std::string& yId, std::int64_t mode,
    OperatorType op, const std::vector<std::string>& requiredIds) {
    allInputs_.reset();
    failure_.reset();
    joinedBaseOrigin_.reset();
    // Empty coefficients count as 1 and empty bases as their own letter, so a = 3 alone in mode A
    // is worked as 1 · x^3. Exponents get no default and stay empty.
    const auto orDefault = [](const std::optional<std::string>& text, const char* fallback) {
        return text && !text->empty() ? *text : std::string(fallback);
    };
    // This order is also that of the texts, of the % numbers in the template and of the Input
    // values used as indexes; the four must change together.
    fieldIds_ = {aId, bId, c1Id, c2Id, xId, yId};

    ParseInputsArguments arguments;
    arguments.texts = {orDefault(aText, ""),   orDefault(bText, ""),  orDefault(c1Text, "1"),
                       orDefault(c2Text, "1"), orDefault(xText, "x"), orDefault(yText, "y")};
    arguments.ids = {fieldIds_.begin(), fieldIds_.end()};
    arguments.inputFormat = {advancedPowerInputTemplate(mode, op)};
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = false;
    arguments.isDecimalEliminationForced = true;
    arguments.formatMode = FormatMode::formula;
    arguments.minimumFilled = 0;
    arguments.requiredIds = requiredIds;
    // Coefficients and bases are worked with from their typed digits; an exponent is worked
    // with as its double and refused where that is not the typed value.
    arguments.longNumberIds = {c1Id, c2Id, xId, yId};

    // Noted before parsing, because the input steps are written there too. A later refusal can
    // then take back those steps along with the solver's.
    const std::size_t stepsBefore = output_.solutionSteps.size();
    const std::int64_t counterBefore = output_.solutionStepCounter;
    auto parsed = inputManager_.parseInputs(arguments);
    if (!parsed) {
        return parsed.error();
    }
    std::vector<Digit> digits;
    for (std::size_t index = 0; index < fieldIds_.size(); ++index) {
        const bool present = index < parsed->inputs.size() && parsed->inputs[index];
        // An input that was not parsed still takes its place as a digit without a value, so that
        // the indexes hold. checkInputs refuses it if the mode needs it.
        digits.push_back(present ? *parsed->inputs[index] : Digit(std::nullopt, 1.0));
    }
    allInputs_ = std::move(digits);
    typedInputs_ = {};
    roundedValues_.clear();
    for (std::size_t index = 0; index < fieldIds_.size(); ++index) {
        const Digit& digit = (*allInputs_)[index];
        const auto typed = typedNumberLatex(arguments.texts[index]);
        const auto exact = trigonometry::Ratio::ofTyped(arguments.texts[index]);
        // Kept only where the parsed digit is not the number typed, for example when it has more
        // digits than a double can hold. From then on the steps show the typed text, and exact
        // work uses its fraction if there is one.
        if (typed && digit.z && (!exact || trigonometry::Ratio::ofDigit(digit) != exact)) {
            typedInputs_[index] = TypedInput{*typed, exact};
        }
    }

    // A refused input leaves no steps behind, and the counter goes back with them so that the next
    // numbering does not skip.
    if (auto refused = checkInputs(mode, op)) {
        allInputs_.reset();
        output_.solutionSteps.resize(stepsBefore);
        output_.solutionStepCounter = counterBefore;
        return InputFailure::withIds(refused->error, {refused->fieldId});
    }

    operation_.setWithFraction(true);
    switch (mode) {
    case modeA:
        solveModeA();
        break;
    case modeB:
        solveModeB();
        break;
    case modeC:
        solveModeC();
        break;
    case modeD:
        solveModeD(op);
        break;
    case modeE:
        solveModeE(op);
        break;
    default:
        break;
    }
    // The solvers return nothing; they record a problem through fail, and it is looked at once,
    // after they end.
    if (failure_) {
        // The steps up to the failure would show a division by zero or a missing root.
        allInputs_.reset();
        output_.solutionSteps.resize(stepsBefore);
        output_.solutionStepCounter = counterBefore;
        return InputFailure::withIds(failure_->error, {failure_->fieldId});
    }

    Solution solution;
    solution.steps = output_.solutionSteps;
    solution.summary = inputLatex();
    // The operator is recorded beside the mode.
    solution.setupEntries["inputCalculationSelection2"] = static_cast<std::int64_t>(rawValue(op));
    return solution;
}

std::optional<KivoAdvancedPowerCalculator::Failure>
KivoAdvancedPowerCalculator::checkInputs(std::int64_t mode, OperatorType op) const {
    const auto& inputs = *allInputs_;
    for (const Input index : inputsOfMode(mode)) {
        const Digit& digit = inputs[index];
        if (!digit.z) {
            return Failure{InputError::notEnoughInputValues, fieldIds_[index]};
        }
        // Exponents must be plain numbers, without letters or constants. Coefficients may hold
        // constants but no letters. Bases may be a number or one bare letter.
        const bool refused = (index == a || index == b) ? hasVariable(digit) || holdsConstant(digit)
                             : (index == c1 || index == c2) ? hasVariable(digit)
                                                            : !isBareLetterOrNumber(digit);
        // An exponent is worked with as its double: one that is not the typed value would
        // raise to another power.
        if (refused || ((index == a || index == b) && typedInputs_[index])) {
            return Failure{InputError::inputParameterError, fieldIds_[index]};
        }
    }
    // Divisors the two-term modes would divide by. A zero base under a negative exponent is
    // found where the exponent is converted.
    if (op == OperatorType::divide && (mode == modeD || mode == modeE)) {
        if (isZeroNumber(inputs[c2])) {
            return Failure{InputError::inputZeroInDenominator, fieldIds_[c2]};
        }
        // Only mode E has y as a base of its own. With x = 3 and y = 0 the input is refused here;
        // a zero y equal to x is left to the solver.
        if (mode == modeE && isZeroNumber(inputs[y]) && !inputs[y].isEqualTo(inputs[x])) {
            return Failure{InputError::inputZeroInDenominator, fieldIds_[y]};
        }
    }
    return std::nullopt;
}

void KivoAdvancedPowerCalculator::fail(InputError error, const Digit& culprit) {
    // The first failure is kept, since later ones may only follow from it. The culprit should be
    // an entry of allInputs_, because a copy is reported as the field of x.
    if (!failure_) {
        failure_ = Failure{error, fieldIdOf(culprit)};
    }
}

std::optional<std::size_t> KivoAdvancedPowerCalculator::inputIndexOf(const Digit& digit) const {
    if (!allInputs_) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < allInputs_->size(); ++index) {
        // Compared by address and not by value, so that a = 2 and b = 2 are still two different
        // inputs. A copy or a worked-out digit gives none.
        if (&(*allInputs_)[index] == &digit) {
            return index;
        }
    }
    return std::nullopt;
}

std::string KivoAdvancedPowerCalculator::fieldIdOf(const Digit& digit) const {
    const auto index = inputIndexOf(digit);
    if (!index) {
        return fieldIds_[x];
    }
    // When joinedBaseOrigin_ is set, a problem with the digit in the x place is reported at the
    // field it names instead of at x.
    return fieldIds_[*index == x && joinedBaseOrigin_ ? *joinedBaseOrigin_ : *index];
}

KivoAdvancedPowerCalculator::InputTexts KivoAdvancedPowerCalculator::inputTexts() {
    return {inputLatex(),     latex(input(a)), latex(input(b)), latex(input(c1)),
            latex(input(c2)), latex(input(x)), latex(input(y))};
}

// MARK: - Modes A, B and C

void KivoAdvancedPowerCalculator::solveModeA() {
    // The first LaTeX string of the output is the expression as entered, so when modes B and C end
    // here the last line still sets the whole entered expression equal to the result. The bare §
    // means that the term stands alone in its steps.
    const std::string in = inputLatex();
    const auto term = evaluateTerm(input(c1), input(x), input(a), "§", exactCoefficient_);
    addNumberedStep(LocalizedString::result(),
                    in + " = " + (term.exact ? exactRatioLatex(*term.exact, 10) : term.text()));
}

void KivoAdvancedPowerCalculator::solveModeB() {
    const Digit& cOne = input(c1);
    // A base whose n is neither 1 nor -1 gets brackets, so that the exponent is read as raising
    // all of it.
    const Digit& base = input(x);
    const std::string xB =
        std::fabs(base.n) != 1.0 ? "\\left(" + latex(base) + "\\right)" : latex(base);
    const std::string c = latex(cOne);
    const std::string aText = latex(input(a));
    const std::string bText = latex(input(b));
    addNumberedStep(LocalizedString::convert(), c + " \\cdot \\left(" + powerBase(xB) + "^{" +
                                                    colored(blue, aText) + "}\\right)^{" +
                                                    colored(violet, bText) + "}");
    addStep({}, c + " \\cdot \\left(" + xB + "\\right)^{" + colored(blue, aText) + " \\cdot " +
                    colored(violet, latexBracketedIfNegative(input(b))) + "}");
    // (x^a)^b is x^(a·b). For 2 · (3^2)^2 the product is 4, which takes the place of a, and mode A
    // then works out 2 · 3^4 = 162.
    const Digit product = orMissing(operation_.multiply(input(a), input(b)).result);
    addStep(LocalizedString::multiplication(),
            c + " \\cdot " + powerBase(xB) + "^{" + latex(product) + "}");
    replaceInput(a, product);
    solveModeA();
}

void KivoAdvancedPowerCalculator::solveModeC() {
    const std::string xC = latexBracketedIfFraction(input(x));
    const std::string cC = latexBracketedIfFraction(input(c1));
    const std::string aText = latex(input(a));
    const std::string bText = latex(input(b));
    addNumberedStep(LocalizedString::convert(), "\\left(" + latex(input(c1)) + " \\cdot " + xC +
                                                    "^{" + colored(blue, aText) + "}\\right)^{" +
                                                    colored(violet, bText) + "}");
    addStep({}, powerBase(cC) + "^{" + colored(violet, bText) + "} \\cdot " + powerBase(xC) + "^{" +
                    colored(blue, aText) + " \\cdot " +
                    colored(violet, latexBracketedIfNegative(input(b))) + "}");
    // (c1 · x^a)^b becomes c1^b · x^(a·b). For (2 · 3^2)^2 the product is 4 and the coefficient
    // 2^2 = 4, and mode A ends with 4 · 3^4 = 324.
    const Digit product = orMissing(operation_.multiply(input(a), input(b)).result);
    const std::string power = powerBase(xC) + "^{" + latex(product) + "}";
    addStep(LocalizedString::multiplication(), powerBase(cC) + "^{" + bText + "} \\cdot " + power);
    // Has to run before c1 is replaced, as it raises the entered coefficient. The context keeps
    // the power of x beside it in the steps.
    const auto coefficient = evaluatePower(input(c1), input(b), "§ \\cdot " + power);
    replaceInput(a, product);
    replaceInput(c1, Digit(coefficient.value, 1.0));
    // Marked after the replacement, so that the digit now in the c1 place is the one known as
    // rounded. The exact coefficient, where there is one, must be set before mode A reads it.
    if (coefficient.rounded) {
        roundedValues_.push_back(input(c1));
    }
    exactCoefficient_ = coefficient.exact;
    solveModeA();
}

// MARK: - Typed and rounded values

const KivoAdvancedPowerCalculator::TypedInput*
KivoAdvancedPowerCalculator::typedInputOf(const Digit& digit) const {
    // Works for the entries of allInputs_ only; for any other digit the result is null, even if it
    // has the same value.
    const auto index = inputIndexOf(digit);
    return index && typedInputs_[*index] ? &*typedInputs_[*index] : nullptr;
}

bool KivoAdvancedPowerCalculator::isRounded(const Digit& digit) const {
    // An input counts by its own typed entry, a worked-out value by comparison. The comparison is
    // by value because worked-out digits are passed on as copies, so a digit equal to a rounded
    // one counts as rounded too.
    return typedInputOf(digit) != nullptr ||
           std::ranges::any_of(roundedValues_,
                               [&digit](const Digit& rounded) { return rounded.isEqualTo(digit); });
}

std::optional<trigonometry::Ratio> KivoAdvancedPowerCalculator::exactOf(const Digit& digit) const {
    if (const auto* typed = typedInputOf(digit)) {
        // May be empty: a typed number can have no fraction. A rounded value gives none either, so
        // that no exact result is built on it.
        return typed->exact;
    }
    return isRounded(digit) ? std::nullopt : trigonometry::Ratio::ofDigit(digit);
}

std::string KivoAdvancedPowerCalculator::latex(const Digit& digit, bool inBrackets) const {
    if (const auto* typed = typedInputOf(digit)) {
        return inBrackets ? "\\left(" + typed->latex + "\\right)" : typed->latex;
    }
    // The namespace is needed: without it the name would find this method again and the call would
    // never end.
    std::string text = powertext::latex(digit, inBrackets);
    return isRounded(digit) ? roundedLatex(std::move(text)) : text;
}

std::string KivoAdvancedPowerCalculator::latexBracketedIfFraction(const Digit& digit) const {
    return powerBase(latex(digit, std::fabs(digit.n) != 1.0));
}

std::string KivoAdvancedPowerCalculator::latexBracketedIfNegative(const Digit& digit) const {
    return latex(digit, isNegative(digit));
}

void KivoAdvancedPowerCalculator::replaceInput(Input index, const Digit& digit) {
    // Written into the same place, so the address still leads to the same field. The typed text
    // belonged to the old value and would otherwise be shown and calculated with instead of the
    // new one.
    input(index) = digit;
    typedInputs_[index].reset();
}

Digit KivoAdvancedPowerCalculator::workedOut(const std::optional<Digit>& result, const Digit& left,
                                             const Digit& right) {
    Digit value = orMissing(result);
    // Rounding is passed on: a result of a rounded operand is itself recorded as rounded, and so
    // are results built on it through this method.
    if (isRounded(left) || isRounded(right)) {
        roundedValues_.push_back(value);
    }
    return value;
}

// MARK: - Steps

void KivoAdvancedPowerCalculator::addStep(std::string title, std::string latexString) {
    output_.addStep(std::move(title), std::move(latexString));
}

void KivoAdvancedPowerCalculator::addNumberedStep(const std::string& text,
                                                  std::string latexString) {
    // Asks the output for the next numbered title; steps added through addStep with an empty title
    // carry no number.
    addStep(output_.nextStepTitle(text), std::move(latexString));
}

std::string KivoAdvancedPowerCalculator::inputLatex() const {
    // Relies on the parser having written the entered expression as the first step, so it is of
    // use only after parsing. It gives both the summary and the left side of mode A's last line.
    return output_.firstLatexString();
}

} // namespace quarvel
