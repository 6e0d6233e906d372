/*
 * Turns four typed texts and an operator into a list of solution steps for a/b op c/d. calculate
 * has the texts parsed, refuses zeros that would have to be divided by, lets formPair build ab_
 * and cd_, and passes these to addSumSteps or addProductSteps. Beside that Digit arithmetic,
 * exactResult works the same task in whole-number ratios, which the final fraction and decimal
 * prefer. typed_ carries the parts to be written as typed from formPair to the later steps.
 * addResultStep closes the list by reusing its first entry, so the input step has to be there
 * before it. The two summary functions are static and use none of this state.
 */
#include "calculators/fractions/KivoSimpleFractionCalculator.h"

#include "calculators/fractions/ExactValue.h"
#include "core/InputGrammar.h"
#include "core/KivoInputManager.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "core/StepNumberText.h"
#include "platform/foundation/NumberText.h"

#include <cmath>

namespace quarvel {

namespace {

// Shared by the fraction texts and the decimal after the result, so that both stop at the same
// number of places.
constexpr int kMaxFractionDigits = 10;

// Also the yardstick of typedPart: a typed text that comes out equal to this one needs no special
// treatment.
std::string plainLatex(const Digit& digit) {
    return digitLatex(digit, {}, BracketMode::never, false, false, kMaxFractionDigits);
}

// The result as a fraction; rounded where its parts passed 2^53, beyond which the arithmetic
// in doubles may have lost digits.
std::string fractionFormLatex(const Digit& digit) {
    constexpr double largestExactWhole = 9007199254740992.0;
    std::string latex = digitLatex(digit, {}, BracketMode::never, true, false, kMaxFractionDigits);
    // An absent numerator counts as 0 here, so the denominator alone decides. The limit itself
    // still passes: 9007199254740992 is written plainly, 9007199254740994 as rounded.
    const bool beyond = std::fabs(digit.z.value_or(0.0)) > largestExactWhole ||
                        std::fabs(digit.n) > largestExactWhole;
    return beyond ? roundedLatex(std::move(latex)) : latex;
}

// A typed part's text where a step would not write it as typed; notes a Digit that holds only a
// rounding of its typed value.
std::optional<std::string> typedPart(const Digit& digit, std::string_view typed, bool& lostDigits) {
    const std::string latex = plainLatex(digit);
    std::string text = typedTermLatex(digit, typed, latex);
    // Equal texts return nothing, which leaves the writing to the step itself, and the flag stays
    // as it was.
    if (text == latex) {
        return std::nullopt;
    }
    // The flag accumulates: formPair passes the same one for all parts, so a part that holds its
    // digits must not clear what an earlier part has set.
    lostDigits = lostDigits || !holdsTypedDigits(digit, typed);
    return text;
}

// The input step's template: "\frac{%0}{%1} + \frac{%2}{%3} = ?".
std::string inputTemplate(OperatorType op) {
    // The placeholders follow the order in which calculate pushes the texts: a, b, c, d. The
    // closing "?" is what addResultStep later replaces, so it has to stay.
    return "\\frac{%0}{%1} " + std::string(latexSymbol(op)) + " \\frac{%2}{%3} = ?";
}

// Looks at the denominator side alone. A term with a constant or letter above the line still
// passes, and formPair relies on that when it moves these parts.
bool isWholeTerm(const Digit& digit) {
    return digit.n == 1.0 && digit.nConstants.empty() && digit.nVariable.empty();
}

// A Digit without a value counts as not zero, so a letter in a denominator is not refused.
bool isZero(const Digit& digit) {
    const auto value = digit.value();
    return value && *value == 0.0;
}

std::string replacingAll(std::string text, std::string_view what, std::string_view with) {
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again. The searched text must not be empty, as an empty one is
    // found at every position and the loop would not end.
    for (auto at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

} // namespace

// Keeps references to the context's objects and copies none of them, so these have to outlive the
// calculator.
KivoSimpleFractionCalculator::KivoSimpleFractionCalculator(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

std::string KivoSimpleFractionCalculator::numberedTitle(const std::string& text) {
    return output_.nextStepTitle(text);
}

CalculationResult KivoSimpleFractionCalculator::calculate(const SimpleFractionField& a,
                                                          const SimpleFractionField& b,
                                                          const SimpleFractionField& c,
                                                          const SimpleFractionField& d,
                                                          OperatorType op) {
    ParseInputsArguments arguments;
    for (const auto* field : {&a, &b, &c, &d}) {
        // An absent text still takes its place as an empty one; texts, tags and parsed inputs thus
        // keep the same index for the same field.
        arguments.texts.push_back(field->text.value_or(std::string()));
        arguments.tags.push_back(field->tag);
    }
    arguments.inputFormat = {inputTemplate(op)};
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = false;
    arguments.isDecimalEliminationForced = true;
    arguments.formatMode = FormatMode::formula;

    auto parsed = inputManager_.parseInputs(arguments);
    if (!parsed) {
        return parsed.error();
    }
    const auto& inputs = parsed.value().inputs;
    a_.copyValues(*inputs.at(0));
    b_.copyValues(*inputs.at(1));
    c_.copyValues(*inputs.at(2));
    d_.copyValues(*inputs.at(3));

    // A zero denominator, or a division by zero, has no value: refused on the field at fault.
    std::vector<std::int64_t> zeroTags;
    if (isZero(b_)) {
        zeroTags.push_back(b.tag);
    }
    // c is the numerator of the divisor: 1/2 divided by 0/5 divides by zero although d is 5. With
    // the other three operators a zero c is an ordinary input. The tags are collected before
    // returning, so several fields can be reported at once.
    if (op == OperatorType::divide && isZero(c_)) {
        zeroTags.push_back(c.tag);
    }
    if (isZero(d_)) {
        zeroTags.push_back(d.tag);
    }
    if (!zeroTags.empty()) {
        return InputFailure::withTags(InputError::inputZeroInDenominator, zeroTags);
    }

    withFraction_ = parsed.value().withFraction;
    operation_.setWithFraction(withFraction_);
    // Reads a_ to d_, so it has to follow the copies above. It starts from the four terms and not
    // from ab_ and cd_, which may already be quotients worked in doubles.
    exact_ = exactResult(op, {&a, &b, &c, &d});

    bool firstDivided = false;
    bool secondDivided = false;
    // Also resets lostDigits, which the two formPair calls then build up together.
    typed_ = {};
    // The second pair is not formed when the first fails. The calculation then goes straight to
    // the solution below, which holds whatever steps were written up to that point.
    if (formPair({&a_, &b_}, {arguments.texts[0], arguments.texts[1]}, ab_, typed_.a,
                 firstDivided) &&
        formPair({&c_, &d_}, {arguments.texts[2], arguments.texts[3]}, cd_, typed_.b,
                 secondDivided)) {
        // Pairs merely set over each other look just like the input step, so the rewritten task is
        // shown only after a division has changed one.
        if (firstDivided || secondDivided) {
            output_.addStep(numberedTitle(LocalizedString::modifiedInput()),
                            pairLatex(ab_, typed_.a) + std::string(latexSymbol(op)) +
                                pairLatex(cd_, typed_.b) + " = ?");
        }
        // The mode is decided anew from the formed pairs and must be set before the operation
        // runs. 6/1 + 3/1 is worked without fractions whatever the parser reported, while 3/4 +
        // 2/1 has a denominator of 4 and is worked with them.
        withFraction_ = ab_.n != 1.0 || cd_.n != 1.0;
        operation_.setWithFraction(withFraction_);

        if (op == OperatorType::add || op == OperatorType::subtract) {
            addSumSteps(op);
        } else {
            addProductSteps(op);
        }
    }

    Solution solution;
    solution.steps = output_.solutionSteps;
    solution.summary = summaryLatex(
        {arguments.texts[0], arguments.texts[1], arguments.texts[2], arguments.texts[3]}, op);
    return solution;
}

// Whole parts are set over each other without arithmetic or a step: 3 and 4 become 3/4. Other
// parts, such as 1/2 over 3, go through operation_.divide, which adds a division step and perhaps
// a cancelling one. On failure pair and dividedPair keep their values, but typed_.lostDigits may
// already be set.
bool KivoSimpleFractionCalculator::formPair(std::array<const Digit*, 2> parts,
                                            std::array<std::string_view, 2> typed, Digit& pair,
                                            TypedOperand& pairTyped, bool& dividedPair) {
    const Digit& numerator = *parts[0];
    const Digit& denominator = *parts[1];
    if (isWholeTerm(numerator) && isWholeTerm(denominator)) {
        // Two whole terms: their constants and letters go above and below the fraction line.
        pair = Digit(numerator.z, denominator.z.value_or(1.0));
        pair.zConstants = numerator.zConstants;
        pair.zVariable = numerator.zVariable;
        pair.powerOfZVariable = numerator.powerOfZVariable;
        // The denominator's own upper side becomes the lower side of the pair, so a letter typed
        // there moves from zVariable to nVariable together with its power.
        pair.nConstants = denominator.zConstants;
        pair.nVariable = denominator.zVariable;
        pair.powerOfNVariable = denominator.powerOfZVariable;
        pairTyped = {typedPart(numerator, typed[0], typed_.lostDigits),
                     typedPart(denominator, typed[1], typed_.lostDigits)};
        return true;
    }
    // A typed text stands for its whole part, so it takes the upper slot and the lower one stays
    // empty.
    TypedOperands operands{{typedPart(numerator, typed[0], typed_.lostDigits), std::nullopt},
                           {typedPart(denominator, typed[1], typed_.lostDigits), std::nullopt},
                           typed_.lostDigits};
    auto quotient = operation_.divide(numerator, denominator, false, operands);
    if (!quotient.result) {
        return false;
    }
    pair = std::move(*quotient.result);
    // pairTyped is left empty on this path, because the quotient is a new number that nobody
    // typed.
    dividedPair = true;
    output_.addStep(numberedTitle(LocalizedString::division()),
                    "\\frac{" + typedTermLatex(numerator, typed[0], plainLatex(numerator)) + "}{" +
                        typedTermLatex(denominator, typed[1], plainLatex(denominator)) +
                        "} = " + quotient.step.value_or(std::string()));
    if (quotient.cancelStep) {
        output_.addStep(numberedTitle(LocalizedString::cancelMath()), *quotient.cancelStep);
    }
    return true;
}

// Ends in one of three ways: terms that do not combine are repeated as the result, a sum with a
// symbolic form is shown in that form with its decimal, and a plain sum goes through common
// denominator, addition and cancelling.
void KivoSimpleFractionCalculator::addSumSteps(OperatorType op) {
    const bool isSum = op == OperatorType::add;
    auto sum = isSum ? operation_.add(ab_, cd_, typed_) : operation_.subtract(ab_, cd_, typed_);
    if (!sum.result) {
        // Unlike terms do not combine: the task is answered by the sum as it stands.
        addResultStep(fractionFormLatex(ab_) + " " + std::string(latexSymbol(op)) + " " +
                          fractionFormLatex(cd_),
                      std::nullopt);
        return;
    }
    if (sum.symbolicResult) {
        // π and e stay in the sum up to the step that evaluates them.
        output_.addStep(
            numberedTitle(isSum ? LocalizedString::addition() : LocalizedString::subtraction()),
            sum.step.value_or(std::string()));
        addResultStep(*sum.symbolicResult, decimalValue(*sum.result));
        return;
    }
    if (sum.commonDenominatorStep) {
        output_.addStep(numberedTitle(LocalizedString::bringToACommonDenominator()),
                        *sum.commonDenominatorStep);
    }
    output_.addStep(
        numberedTitle(isSum ? LocalizedString::addition() : LocalizedString::subtraction()),
        sum.step.value_or(std::string()));
    const Digit& unreduced = *sum.result;
    // Both branches take the decimal from the unreduced sum, since cancelling does not change the
    // value: 2/4 and 1/2 are both 0.5.
    auto reduced = operation_.cancelDown(unreduced);
    if (reduced.result && reduced.step) {
        output_.addStep(numberedTitle(LocalizedString::cancelMath()), *reduced.step);
        addResultStep(resultFractionLatex(*reduced.result), decimalValue(unreduced));
    } else {
        addResultStep(resultFractionLatex(unreduced), decimalValue(unreduced));
    }
}

// Unlike the sum, this needs no cancelDown call, as the operation delivers its cancelling step
// along with the result. Without a result no step is written at all, not even a closing one.
void KivoSimpleFractionCalculator::addProductSteps(OperatorType op) {
    const bool isProduct = op == OperatorType::multiply;
    auto product = isProduct ? operation_.multiply(ab_, cd_, typed_)
                             : operation_.divide(ab_, cd_, false, typed_);
    if (!product.result) {
        return;
    }
    output_.addStep(
        numberedTitle(isProduct ? LocalizedString::multiplication() : LocalizedString::division()),
        product.step.value_or(std::string()));
    if (product.cancelStep) {
        output_.addStep(numberedTitle(LocalizedString::cancelMath()), *product.cancelStep);
    }
    addResultStep(resultFractionLatex(*product.result), decimalValue(*product.result));
}

std::string KivoSimpleFractionCalculator::pairLatex(const Digit& pair, const TypedOperand& typed) {
    const bool plain = pair.zConstants.empty() && pair.nConstants.empty() &&
                       pair.zVariable.empty() && pair.nVariable.empty();
    // The lines below write nothing but the two numbers, so a pair with constants or letters must
    // leave here or it would lose them. If just one part has a typed text, the other is written
    // from the Digit.
    if (!plain || !pair.z || (!typed.z && !typed.n)) {
        return fractionFormLatex(pair);
    }
    return "\\frac{" + typed.z.value_or(stepNumber(*pair.z)) + "}{" +
           typed.n.value_or(stepNumber(pair.n)) + "}";
}

std::optional<trigonometry::Ratio> KivoSimpleFractionCalculator::exactResult(
    OperatorType op, const std::array<const SimpleFractionField*, 4>& fields) const {
    using trigonometry::Ratio;
    const auto exact = [](const Digit& digit, const SimpleFractionField* field) {
        return exactFieldValue(digit, field->text.value_or(std::string()));
    };
    const auto a = exact(a_, fields[0]);
    const auto b = exact(b_, fields[1]);
    const auto c = exact(c_, fields[2]);
    const auto d = exact(d_, fields[3]);
    const auto ab = a && b ? trigonometry::dividedBy(*a, *b) : std::nullopt;
    const auto cd = c && d ? trigonometry::dividedBy(*c, *d) : std::nullopt;
    // Checked again because dividedBy may itself give nothing. An absent ratio makes the final
    // texts fall back on the Digit.
    if (!ab || !cd) {
        return std::nullopt;
    }
    switch (op) {
    case OperatorType::add:
        return trigonometry::plus(*ab, *cd);
    case OperatorType::subtract:
        // Subtraction is addition of the negated fraction: 1/2 - 1/3 becomes 1/2 + (-1/3) = 1/6.
        return trigonometry::plus(*ab, Ratio{-cd->numerator, cd->denominator});
    case OperatorType::multiply:
        return trigonometry::times(*ab, *cd);
    case OperatorType::divide:
        return trigonometry::dividedBy(*ab, *cd);
    }
    return std::nullopt;
}

// exact_ is the value of the whole task, so this and decimalValue suit the final result, reduced
// or not, but no intermediate value such as ab_.
std::string KivoSimpleFractionCalculator::resultFractionLatex(const Digit& result) const {
    return exactFractionLatex(result, exact_, fractionFormLatex(result));
}

// The decimal value that follows the result; none for a result with a variable (it has no single
// value) or one that is not a finite number.
std::optional<ShownNumber> KivoSimpleFractionCalculator::decimalValue(const Digit& result) const {
    return exactDigitValueNumber(result, exact_, kMaxFractionDigits);
}

void KivoSimpleFractionCalculator::addResultStep(const std::string& finalLatex,
                                                 const std::optional<ShownNumber>& value) {
    if (output_.solutionSteps.empty()) {
        return;
    }
    // The front entry is taken to be the input step, which showInputSteps asks the parser for.
    // Without its LaTeX text there is no pattern to fill, and the result step is left out.
    const auto& first = output_.solutionSteps.front();
    const auto input = first.find(std::string(solutionStepKey::latexString));
    if (input == first.end()) {
        return;
    }
    // "\frac{1}{2} + \frac{1}{3} = ?" becomes "\frac{1}{2} + \frac{1}{3} = \frac{5}{6}". The text
    // is a copy, so the stored input step keeps its "?".
    std::string latex = replacingAll(input->second, "?", finalLatex);
    // The decimal value with the usual ten places, "\\approx" where they round it (27/35).
    if (value) {
        latex += " " + relationAndNumber(*value);
    }
    // The title is passed without numberedTitle, so the result stands outside the numbering of the
    // other steps.
    output_.addStep(LocalizedString::result(), std::move(latex));
}

std::string KivoSimpleFractionCalculator::summaryLatex(const std::array<std::string, 4>& texts,
                                                       OperatorType op) {
    // Every text a fraction once one holds "/", as the pipeline reads them.
    std::vector<DigitPtr> digits;
    // One unreadable text costs all four their values: a partly filled list is dropped for four
    // empty Digits, so that part can index 0 to 3.
    if (readFieldTexts({texts.begin(), texts.end()}, true, digits, {}) || digits.size() != 4) {
        digits.clear();
        for (int i = 0; i < 4; ++i) {
            digits.push_back(Digit::make());
        }
    }
    // A typed decimal with more places than a step shows as typed.
    const auto part = [&](std::size_t i) {
        return typedTermLatex(*digits[i], texts[i], plainLatex(*digits[i]));
    };
    return "\\frac{" + part(0) + "}{" + part(1) + "} " + std::string(latexSymbol(op)) + " \\frac{" +
           part(2) + "}{" + part(3) + "} = ?";
}

std::optional<OperatorType>
KivoSimpleFractionCalculator::operatorFromSummary(std::string_view latex) {
    // In "\frac{1}{2} + \frac{3}{4} = ?" the first brace followed by a blank closes the first
    // fraction, and the "+" lies between it and the next " \frac{".
    const auto afterFirst = latex.find("} ");
    if (afterFirst == std::string_view::npos) {
        return std::nullopt;
    }
    const auto symbolStart = afterFirst + 2;
    const auto second = latex.find(" \\frac{", symbolStart);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto symbol = latex.substr(symbolStart, second - symbolStart);
    for (std::size_t index = 0; index < operatorLatexSymbols.size(); ++index) {
        if (operatorLatexSymbols[index] == symbol) {
            // The position in the symbol table serves as the raw value of the operator, so the
            // table must keep the order of the enum.
            return operatorTypeFromRawValue(static_cast<long long>(index));
        }
    }
    return std::nullopt;
}

} // namespace quarvel
