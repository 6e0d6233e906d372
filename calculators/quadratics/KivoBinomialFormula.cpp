/*
 * Works through a binomial formula for two typed terms and records every step. calculate() checks
 * and reads both texts into a_ and b_, writes the input, simplifies the terms if either holds a
 * fraction, and then expands the formula. The simplifying passes work on a_ and b_ themselves, so
 * the summary is read anew from the typed texts. The remaining functions print terms and do the
 * fraction arithmetic.
 */
#include "calculators/quadratics/KivoBinomialFormula.h"

#include "calculators/trigonometry/ExactAngle.h"
#include "core/KivoInputManager.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "core/StepFormulaBuilders.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace quarvel {
namespace {

using trigonometry::Ratio;

// Magnitudes a typed value may have. Beyond them the squares and the exact sums leave the range
// of doubles, and the steps would show infinities.
constexpr double largestMagnitude = 1e50;
constexpr double smallestMagnitude = 1e-50;
// Whole numbers above this are no longer exact in a double: cancelling them would divide
// rounded values.
constexpr double largestExactWhole = 9007199254740992.0; // 2^53

bool containsDecimalDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One "/" with something on both sides, or no "/" at all.
bool isWellFormedFraction(std::string_view text) {
    // "3/4" passes, while "/4", "3/" and "1/2/3" do not.
    const auto slashes = std::count(text.begin(), text.end(), '/');
    if (slashes == 0) {
        return true;
    }
    const auto slash = text.find('/');
    return slashes == 1 && slash > 0 && slash + 1 < text.size();
}

std::string withoutBrackets(std::string text) {
    std::erase_if(text, [](char c) { return c == '(' || c == ')'; });
    return text;
}

// The value as the normalisation will leave it (decimals of a fraction expanded away) must stay
// within the range; so squares and the sums over common denominators stay finite.
bool isWithinRange(const Digit& digit, bool withFraction) {
    // This also turns away a zero denominator before anything divides by it. The numerator has no
    // lower limit, so a term may be 0.
    if (std::fabs(digit.n) < smallestMagnitude) {
        return false;
    }
    // The expansion is tried on a copy, so the caller's term keeps its decimals for the input
    // step.
    Digit normalised = digit;
    if (withFraction) {
        eliminateDecimals(normalised);
    }
    return std::fabs(*normalised.z) <= largestMagnitude &&
           std::fabs(normalised.n) <= largestMagnitude;
}

// True for a bare number over 1, with no letters or constants above or below the line.
bool isPlainDecimal(const Digit& digit) {
    return digit.z && digit.n == 1.0 && digit.zConstants.empty() && digit.nConstants.empty() &&
           digit.zVariable.empty() && digit.nVariable.empty();
}

} // namespace

std::string KivoBinomialFormula::termLatex(const Digit& digit) {
    // A typed decimal with all its digits: -0.999999999999 is no (-1).
    if (isPlainDecimal(digit) && Ratio::ofDigits(*digit.z)) {
        if (const auto typed = typedNumberLatex(platform::shortestPlain(*digit.z))) {
            // Negative numbers get brackets here as in roundedTermLatex(), so both ways of
            // printing a term look alike inside a formula.
            return *digit.z < 0 ? "\\left(" + *typed + "\\right)" : *typed;
        }
    }
    return roundedTermLatex(digit);
}

std::string KivoBinomialFormula::roundedTermLatex(const Digit& digit) {
    return digitLatex(digit, {}, BracketMode::ifNegative, false, false, 10);
}

// Computes the result of two plain decimals as a ratio of integers, which avoids the rounding of
// binary doubles. It gives nothing when a term is not a plain decimal or a step of the ratio
// arithmetic has no result.
std::optional<std::string> KivoBinomialFormula::exactDecimalResult(const Digit& a, const Digit& b,
                                                                   std::int64_t formula) {
    if (!isPlainDecimal(a) || !isPlainDecimal(b)) {
        return std::nullopt;
    }
    const auto x = Ratio::ofDigits(*a.z);
    const auto y = Ratio::ofDigits(*b.z);
    if (!x || !y) {
        return std::nullopt;
    }
    const auto sum = trigonometry::plus(*x, *y);
    const auto difference = trigonometry::plus(*x, Ratio{-y->numerator, y->denominator});
    // Formula 0 multiplies the sum by itself, 1 the difference by itself, and 2 the sum by the
    // difference. For a = 0.3 and b = 0.1 formula 2 gives 0.4·0.2 = 0.08.
    const auto& first = formula == 1 ? difference : sum;
    const auto& second = formula == 0 ? sum : difference;
    const auto value = first && second ? trigonometry::times(*first, *second) : std::nullopt;
    if (!value) {
        return std::nullopt;
    }
    const auto shown = wideRatioNumber(value->numerator, value->denominator, NumberStyle::steps());
    if (!shown) {
        return std::nullopt;
    }
    const std::string text = markedLatex(*shown);
    return value->numerator < 0 ? "\\left(" + text + "\\right)" : text;
}

std::string KivoBinomialFormula::computedTermLatex(const Digit& digit) {
    // Beyond 2^53 the fraction arithmetic in doubles may have lost digits: the value, rounded.
    const bool beyondExact = std::fabs(digit.z.value_or(0.0)) > largestExactWhole ||
                             std::fabs(digit.n) > largestExactWhole;
    // If no single value can be given, the term is printed as a fraction after all.
    const auto value = beyondExact ? digitValueNumber(digit) : std::nullopt;
    if (!value) {
        return roundedTermLatex(digit);
    }
    const std::string text = markedLatex({value->latex, value->value, false});
    return value->value < 0 ? "\\left(" + text + "\\right)" : text;
}

// Reads one field's text: brackets go when the term holds its letter, a text without letter
// needs a digit, and the value must lie in the usable range.
DigitPtr KivoBinomialFormula::readTerm(std::string text, char letter, bool withFraction,
                                       const KivoInputManager& inputManager) {
    // A term with its letter may come as "(3/4)x" and is parsed as "3/4x". It needs no digit, so a
    // lone "x" is accepted, whereas a lone "-" is refused below.
    if (text.find(letter) != std::string::npos) {
        text = withoutBrackets(std::move(text));
    } else if (!containsDecimalDigit(text)) {
        return nullptr;
    }
    // Each parse gives a new Digit, apart from the manager's working values.
    const auto parsed = inputManager.parseSingleInput(text, withFraction);
    // The numerator has to be checked first, because isWithinRange() reads it without asking.
    if (!parsed || !(*parsed)->z || !isWithinRange(**parsed, withFraction)) {
        return nullptr;
    }
    return *parsed;
}

std::string KivoBinomialFormula::summaryLatex(const std::string& aText, const std::string& bText,
                                              const KivoInputManager& inputManager) {
    // One fraction is enough to have both texts read as fractions, the same rule as in
    // validateInputs().
    const bool withFraction =
        aText.find('/') != std::string::npos || bText.find('/') != std::string::npos;
    const auto a = readTerm(aText, 'x', withFraction, inputManager);
    const auto b = readTerm(bText, 'y', withFraction, inputManager);
    if (!a || !b) {
        // If either text cannot be read, both are shown just as they were typed.
        return "a = " + aText + " \\quad b = " + bText;
    }
    const auto written = [](const Digit& digit) {
        return digitLatex(digit, {}, BracketMode::never, false, false, 10);
    };
    return "a = " + written(*a) + " \\quad b = " + written(*b);
}

KivoBinomialFormula::KivoBinomialFormula(CalculationContext& context)
    : outputHelper_(context.output), mathOperation_(context.operation),
      inputManager_(context.inputManager) {}

CalculationResult KivoBinomialFormula::calculate(std::optional<std::string> aText,
                                                 std::int64_t aTag,
                                                 std::optional<std::string> bText,
                                                 std::int64_t bTag, std::int64_t choosenFormula) {
    inputAText_ = aText.value_or("");
    inputBText_ = bText.value_or("");
    inputATag_ = aTag;
    inputBTag_ = bTag;
    choosenFormula_ = choosenFormula;

    // Past this point a_ and b_ are set, and the steps below use them without checking.
    if (auto failure = validateInputs()) {
        return std::move(*failure);
    }
    addChosenFormulaStep();
    addInputStep(false);
    // Decimals without any "/" skip the passes and stay as typed, so 0.5 is not turned into a
    // fraction.
    if (withFraction_) {
        normalizeInputs();
    }
    // The input is written a second time only when a pass has changed a term.
    if (isAnyNumberChanged_) {
        addInputStep(true);
    }
    expandFormula();

    Solution solution;
    solution.steps = outputHelper_.solutionSteps;
    solution.summary = summaryLatex(inputAText_, inputBText_, inputManager_);
    return solution;
}

std::optional<InputFailure> KivoBinomialFormula::validateInputs() {
    const auto fault = [](std::int64_t tag) {
        return InputFailure{InputError::inputParameterError, {InputField::tagged(tag)}};
    };
    // With a text missing no field is named. The later checks name the field at fault, and a is
    // looked at before b.
    if (inputAText_.empty() || inputBText_.empty()) {
        return InputFailure{InputError::notEnoughInputValues, {}};
    }
    // Decided from both texts before either is read, so both are read alike.
    for (const auto& [text, tag] :
         {std::pair{&inputAText_, inputATag_}, {&inputBText_, inputBTag_}}) {
        if (text->find('/') != std::string::npos) {
            withFraction_ = true;
            if (!isWellFormedFraction(*text)) {
                return fault(tag);
            }
        }
    }
    // Both pointers share one Digit until a pass puts a new one into a_, so a change made in place
    // is seen through aHistory_ too.
    a_ = aHistory_ = readTerm(inputAText_, 'x', withFraction_, inputManager_);
    if (!a_) {
        return fault(inputATag_);
    }
    b_ = bHistory_ = readTerm(inputBText_, 'y', withFraction_, inputManager_);
    if (!b_) {
        return fault(inputBTag_);
    }
    return std::nullopt;
}

void KivoBinomialFormula::addChosenFormulaStep() {
    outputHelper_.addStep(outputHelper_.nextStepTitle(LocalizedString::choosenFormula()),
                          formulaLatex(nullptr, nullptr, choosenFormula_, false));
}

void KivoBinomialFormula::addInputStep(bool modified) {
    const auto title = modified ? LocalizedString::modifiedInput() : LocalizedString::yourInput();
    outputHelper_.addStep(outputHelper_.nextStepTitle(title),
                          "a = " + termLatex(*a_) + " \\quad b = " + termLatex(*b_));
}

void KivoBinomialFormula::normalizeInputs() {
    using Operation = std::function<std::optional<DigitChange>(const DigitPtr&)>;
    struct Pass {
        Operation operation;
        std::optional<std::string> title; // passes without a title change silently
    };
    // The order matters. The sign goes first, so later passes meet a positive denominator, and
    // decimals are expanded before cancelling, which needs whole numbers: 15/20 left by the
    // expansion then becomes 3/4.
    const Pass passes[] = {
        {&KivoBinomialFormula::moveSignToNumerator, std::nullopt},
        {&KivoBinomialFormula::resolveEqualFraction, std::nullopt},
        {&KivoBinomialFormula::removeDecimals, LocalizedString::expandMath()},
        {[this](const DigitPtr& digit) { return cancelFraction(*digit); },
         LocalizedString::cancelMath()},
    };
    for (const auto& pass : passes) {
        // Both texts start as the unchanged terms, so a step shows a and b together even when only
        // one of them changed.
        std::string aText = termLatex(*a_);
        std::string bText = termLatex(*b_);
        bool changed = false;
        // The pairs hold pointers, so the assignments reach a_, b_ and the two texts and not
        // copies of them.
        for (auto [digit, text] : {std::pair{&a_, &aText}, {&b_, &bText}}) {
            if (auto change = pass.operation(*digit)) {
                *digit = std::move(change->digit);
                *text = std::move(change->string);
                changed = true;
            }
        }
        if (!changed) {
            continue;
        }
        isAnyNumberChanged_ = true;
        if (pass.title) {
            outputHelper_.addStep(outputHelper_.nextStepTitle(*pass.title),
                                  "a = " + aText + " \\quad b = " + bText);
        }
    }
}

std::optional<DigitChange> KivoBinomialFormula::moveSignToNumerator(const DigitPtr& digit) {
    if (!digit->z || !(digit->n < 0.0)) {
        return std::nullopt;
    }
    // The text has to be built before the signs flip, because it shows the old fraction. For
    // 3/(-4) the term afterwards holds -3 and 4.
    std::string text = expansionLatex(*digit, -1.0);
    digit->z = -*digit->z;
    digit->n = -digit->n;
    return DigitChange{text + " = " + termLatex(*digit), digit};
}

std::optional<DigitChange> KivoBinomialFormula::resolveEqualFraction(const DigitPtr& digit) {
    // 3/3 becomes 1 and -3/3 becomes -1. A numerator of 1 is left alone, which is why 1/(-1)
    // depends on the sign pass having made it -1/1 before.
    if (!digit->z || std::fabs(*digit->z) != std::fabs(digit->n) || *digit->z == 1.0) {
        return std::nullopt;
    }
    std::string text = termLatex(*digit);
    digit->z = std::round(*digit->z / digit->n);
    digit->n = 1.0;
    return DigitChange{text + " = " + termLatex(*digit), digit};
}

std::optional<DigitChange> KivoBinomialFormula::removeDecimals(const DigitPtr& digit) {
    // From every digit of the value, not a rounded print of it.
    auto text = eliminateDecimals(*digit);
    if (!text) {
        return std::nullopt;
    }
    return DigitChange{std::move(*text), digit};
}

std::optional<DigitChange> KivoBinomialFormula::cancelFraction(const Digit& digit) {
    if (!digit.z) {
        return std::nullopt;
    }
    const double z = std::fabs(*digit.z);
    const double n = std::fabs(digit.n);
    // A 0 or 1 on either side leaves nothing to cancel.
    if (!(z > 1.0 && n > 1.0 && z <= largestExactWhole && n <= largestExactWhole)) {
        return std::nullopt;
    }
    // Euclid's greatest common divisor: the divisor a search from the smaller value down finds.
    auto reduction = mathOperation_.cancelDown(digit);
    if (!reduction.result || !reduction.step) {
        return std::nullopt;
    }
    // Unlike the passes before, this one leaves its input as it is and returns a new Digit.
    return DigitChange{std::move(*reduction.step),
                       std::make_shared<Digit>(std::move(*reduction.result))};
}

// Multiplies numerators, denominators and numerator letters without cancelling. If either
// numerator is missing, the product has none either.
Digit KivoBinomialFormula::multiplyDigits(const Digit& first, const Digit& second) {
    Digit product(std::nullopt, first.n * second.n);
    if (first.z && second.z) {
        product.z = *first.z * *second.z;
    }
    if (first.zVariable == second.zVariable) {
        // Equal letters add their powers, so x·x becomes x with power 2. Different letters are
        // joined below, so x and y give "xy" with power 1.
        product.zVariable = first.zVariable;
        product.powerOfZVariable = first.powerOfZVariable + second.powerOfZVariable;
    } else {
        product.zVariable = first.zVariable + second.zVariable;
        product.powerOfZVariable = 1.0;
    }
    if (product.z && *product.z == 0.0) {
        // A zero product is stored as 0/1, so no leftover denominator such as in 0/12 is shown.
        product.n = 1.0;
    }
    return product;
}

Digit KivoBinomialFormula::addDigits(const Digit& first, const Digit& second) const {
    // The sum takes the first value's letter whatever the second holds.
    Digit alike = second;
    alike.zVariable = first.zVariable;
    alike.powerOfZVariable = first.powerOfZVariable;
    alike.nVariable = first.nVariable;
    alike.powerOfNVariable = first.powerOfNVariable;
    auto sum = mathOperation_.add(first, alike);
    // A failed addition comes back as a Digit without a numerator, not as zero.
    return sum.result ? std::move(*sum.result) : Digit(std::nullopt, 1.0);
}

// Multiplies and cancels in one go: 2/3·3/4 gives 6/12 and then 1/2. When nothing cancels, the
// plain product is returned.
Digit KivoBinomialFormula::cancelledProduct(const Digit& first, const Digit& second) {
    Digit product = multiplyDigits(first, second);
    if (auto cancelled = cancelFraction(product)) {
        return *cancelled->digit;
    }
    return product;
}

} // namespace quarvel
