/*
 * Brings a quotient of two typed numbers or simple fractions to lowest terms and records the steps
 * as titles with LaTeX. calculate() parses and checks both texts; solve() then writes the input
 * step, multiplies decimals up to whole numbers, verifies that the doubles still hold these
 * exactly, and only then divides, drops a common minus and cancels. Values travel as doubles, so
 * exactness beyond 2^53 is verified separately in wide whole numbers. withFraction_, set while
 * checking, selects the path of the later stages. Steps, counter and flags carry over between
 * calls.
 */
#include "calculators/fractions/KivoReduceFraction.h"

#include "calculators/trigonometry/ExactAngle.h"
#include "core/InputGrammar.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "core/WideNumber.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

namespace quarvel {

namespace {

// 2^63 is exact as a double, while the largest 64-bit value, 2^63 - 1, would round up to it. The
// comparison with this bound therefore has to be strict.
constexpr double kTwoToThe63 = 9223372036854775808.0;

// The error on the one field at fault.
InputFailure fieldFailure(InputError error, std::int64_t tag) {
    return InputFailure{error, {InputField::tagged(tag)}};
}

bool isBeyondInt64(double value) {
    return !(std::fabs(value) < kTwoToThe63); // NaN counts as beyond
}

// The pieces of a text at its "/" (one piece without "/").
std::vector<std::string_view> numberPieces(std::string_view text) {
    // Only the first slash splits: "1/2/3" would give "1" and "2/3", which is why checkInputs()
    // refuses a second slash before readText() runs. The pieces are views, so the text must
    // outlive them.
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        return {text};
    }
    return {text.substr(0, slash), text.substr(slash + 1)};
}

// Decimal places are limited per number: "1.123456789/2" has nine.
bool hasTooManyDecimals(std::string_view text) {
    // maxDecimalPlaces takes two texts; passing the piece twice gives the count of that piece
    // alone.
    const auto pieces = numberPieces(text);
    return std::any_of(pieces.begin(), pieces.end(), [](std::string_view piece) {
        return maxDecimalPlaces(piece, piece) > KivoReduceFraction::maximumFractionDigits;
    });
}

// What a step shows of a number, read back: the expansion multiplies what the user sees.
double readBack(double value) {
    return platform::strictStrtod(KivoReduceFraction::format(value)).value_or(value);
}

// Beyond 2^53 a product of doubles may miss the whole number it stands for by its last digits:
// whether it is the exact product of the two whole numbers, and within 64 bits.
bool isExactProduct(double first, double second) {
    // Both factors must be whole and in range before the casts, which checkMagnitude() sees to
    // first. Example: 94906267 · 94906267 is 9007199515875289, an odd number above 2^53 that no
    // double can hold, so the rounded product differs from the exact one and the answer is false.
    const WideWhole exact = static_cast<WideWhole>(first) * static_cast<WideWhole>(second);
    const double product = first * second;
    return !isBeyondInt64(product) && static_cast<WideWhole>(product) == exact;
}

// Whether a decimal text times its factor (±10^k) is the whole number a step computed for it.
bool isExactExpansion(const std::string& text, double factor, double computed) {
    // The typed digits are multiplied as an exact ratio, without going through a double: "0.25"
    // times 100 must be the whole number 25 and equal the computed 25. If a ratio or the product
    // can't be formed, the answer is false, so an unproven number counts as inexact. The range
    // test stands before the cast of the computed value.
    const auto typed = trigonometry::Ratio::ofTyped(text);
    const auto scale = trigonometry::Ratio::ofDigits(factor);
    const auto exact = typed && scale ? trigonometry::times(*typed, *scale) : std::nullopt;
    return exact && exact->isWhole() && !isBeyondInt64(computed) &&
           static_cast<WideWhole>(computed) == exact->numerator;
}

// The larger count of the two decides, so that one power of ten makes both numbers whole: "0.5"
// and "0.25" need 2 places, hence 100.
double countDecimalPlaces(const std::string& text1, const std::string& text2) {
    return maxDecimalPlaces(text1, text2);
}

// The sign is removed in unsigned arithmetic, where 0 - bits wraps in a defined way; negating the
// smallest 64-bit value as a signed number would overflow.
std::uint64_t magnitude(double wholeValue) {
    const auto whole = static_cast<std::int64_t>(wholeValue); // in range: checked by the caller
    const auto bits = static_cast<std::uint64_t>(whole);
    return whole < 0 ? 0 - bits : bits;
}

} // namespace

std::string KivoReduceFraction::format(double value) {
    // A whole number beyond 2^53 is exact here (typed, or a product and expansion checked to be
    // exact): all its digits, not the double's shortest ones (2^60 is no ...847000).
    constexpr double largestExactWhole = 9007199254740992.0;
    // trunc leaves infinity unchanged too, so the 64-bit bound is needed before the cast. Whatever
    // fails one of the tests is written by decimalText with at most ten places.
    if (std::trunc(value) == value && std::fabs(value) > largestExactWhole &&
        !isBeyondInt64(value)) {
        return trigonometry::wholeText(static_cast<WideWhole>(value));
    }
    return platform::decimalText(value, maximumFractionDigits);
}

std::string KivoReduceFraction::numberedTitle(const std::string& text) {
    // Counts up before use, so the first numbered step is 1. Each call uses up a number, so call
    // it only for a step that is really appended, and in the order of the steps. The input and
    // result steps carry no number.
    ++solutionStepCounter_;
    return LocalizedString::step() + " " + std::to_string(solutionStepCounter_) + "    " + text;
}

void KivoReduceFraction::appendStep(std::string title, std::string latex) {
    steps_.push_back({{std::string(solutionStepKey::title), std::move(title)},
                      {std::string(solutionStepKey::latexString), std::move(latex)}});
}

// A negative number is put in parentheses and a denominator of 1 is left out: -0.5 over 2/3
// becomes \frac{(-0.5)}{\frac{2}{3}}, and a typed "4/1" appears as 4.
std::string KivoReduceFraction::summaryLatex(const Fraction& a, const Fraction& b) {
    const auto input = [](const Fraction& x) {
        // As the input step writes it: every digit typed (at most ten places are taken).
        const auto number = [](double value) {
            const std::string text = format(value);
            return text.starts_with('-') ? "(" + text + ")" : text;
        };
        const std::string z = number(x.z.value_or(0.0));
        return x.n == 1.0 ? z : "\\frac{" + z + "}{" + number(x.n) + "}";
    };
    return "\\frac{" + input(a) + "}{" + input(b) + "}";
}

CalculationResult KivoReduceFraction::calculate(const std::optional<std::string>& numeratorText,
                                                std::int64_t numeratorTag,
                                                const std::optional<std::string>& denominatorText,
                                                std::int64_t denominatorTag) {
    auto checked = checkInputs(numeratorText, numeratorTag, denominatorText, denominatorTag);
    if (!checked) {
        return std::move(checked).error();
    }
    inputStringA_ = numeratorText.value_or(std::string());
    inputStringB_ = denominatorText.value_or(std::string());
    const auto [a, b] = checked.value();
    // solve() takes the fractions by value and expands its own copies, so a and b still hold the
    // inputs as read for the members and the summary below.
    auto solved = solve(a, numeratorTag, b, denominatorTag);
    if (!solved) {
        return std::move(solved).error();
    }
    fractionA_ = a;
    fractionB_ = b;
    Solution solution;
    solution.steps = std::move(solved.value());
    solution.summary = summaryLatex(a, b);
    return solution;
}

platform::Expected<Fraction, InputFailure> KivoReduceFraction::readText(const std::string& text,
                                                                        std::int64_t tag) const {
    const auto pieces = numberPieces(text);
    // True when exactly one side is empty, as in "3/" or "/5". A lone "/" has two empty pieces and
    // is left to readTypedNumber.
    if (pieces.size() == 2 && (pieces[0].empty() != pieces[1].empty())) {
        return fieldFailure(InputError::fractionIncomplete, tag);
    }
    std::vector<double> values;
    for (const auto piece : pieces) {
        // Of the reader's errors only valuesToBig is passed on as it is; the others are reported
        // as inputParameterError.
        const auto value = readTypedNumber(piece);
        if (!value) {
            return fieldFailure(value.error() == InputError::valuesToBig
                                    ? InputError::valuesToBig
                                    : InputError::inputParameterError,
                                tag);
        }
        // A typed decimal whose digits its double lost would be reduced as another number (a
        // whole one is judged by readTypedNumber).
        const auto typed =
            piece.find('.') != std::string_view::npos ? wideNumberValue(piece) : std::nullopt;
        // The shortest text that identifies the double is compared with the typed digits. 0.1
        // comes back as 0.1 and passes; 0.1234567890123456789 has more digits than a double keeps
        // and is refused as too big. The comparison needs a wide value for both texts and is
        // skipped otherwise.
        const auto held = wideNumberValue(platform::shortestPlain(*value));
        if (typed && held && *typed != *held) {
            return fieldFailure(InputError::valuesToBig, tag);
        }
        values.push_back(*value);
    }
    // A number without a slash gets the denominator 1, which the LaTeX writers take as the sign to
    // leave out the inner fraction line.
    return Fraction{values.front(), values.size() == 2 ? values.back() : 1.0};
}

platform::Expected<std::pair<Fraction, Fraction>, InputFailure> KivoReduceFraction::checkInputs(
    const std::optional<std::string>& numeratorText, std::int64_t numeratorTag,
    const std::optional<std::string>& denominatorText, std::int64_t denominatorTag) {
    const std::string numerator = numeratorText.value_or(std::string());
    const std::string denominator = denominatorText.value_or(std::string());
    if (numerator.empty()) {
        return fieldFailure(InputError::notEnoughInputValues, numeratorTag);
    }
    if (denominator.empty()) {
        return fieldFailure(InputError::notEnoughInputValues, denominatorTag);
    }
    // One slash in either field puts both inputs on the double fraction path; the other one then
    // counts as a number over 1. The flag is set here and not cleared again.
    if (countSlashes(numerator) > 0 || countSlashes(denominator) > 0) {
        withFraction_ = true;
        if (countSlashes(numerator) >= 2) {
            return fieldFailure(InputError::inputParameterError, numeratorTag);
        }
        if (countSlashes(denominator) >= 2) {
            return fieldFailure(InputError::inputParameterError, denominatorTag);
        }
    }
    auto a = readText(numerator, numeratorTag);
    if (!a) {
        return a.error();
    }
    auto b = readText(denominator, denominatorTag);
    if (!b) {
        return b.error();
    }
    // The zero is reported on the field that contains it: here the inner denominator of the upper
    // input. An upper input of 0 itself is valid and solve() answers it with 0.
    if (a.value().n == 0.0) {
        return fieldFailure(InputError::inputZeroInDenominator, numeratorTag);
    }
    // The lower input must be neither something over 0 nor 0 itself, since it is the divisor of
    // the whole fraction.
    if (b.value().n == 0.0 || b.value().z == 0.0) {
        return fieldFailure(InputError::inputZeroInDenominator, denominatorTag);
    }
    // format() writes at most ten places and the expansion multiplies what format() wrote, so an
    // eleventh place would drop out of the calculation unnoticed.
    if (hasTooManyDecimals(numerator)) {
        return fieldFailure(InputError::tooLongDivisonDigits, numeratorTag);
    }
    if (hasTooManyDecimals(denominator)) {
        return fieldFailure(InputError::tooLongDivisonDigits, denominatorTag);
    }
    return std::pair{a.value(), b.value()};
}

std::optional<InputFailure> KivoReduceFraction::checkMagnitude(const Fraction& a, std::int64_t aTag,
                                                               const Fraction& b,
                                                               std::int64_t bTag) const {
    // The range is tested first because isExactProduct() below casts these values to whole
    // numbers. When both inputs are at fault, the upper one is reported.
    if (isBeyondInt64(a.z.value_or(0.0)) || isBeyondInt64(a.n)) {
        return fieldFailure(InputError::valuesToBig, aTag);
    }
    if (isBeyondInt64(b.z.value_or(0.0)) || isBeyondInt64(b.n)) {
        return fieldFailure(InputError::valuesToBig, bTag);
    }
    if (inexactExpansion_) {
        return fieldFailure(InputError::valuesToBig, *inexactExpansion_ == 0 ? aTag : bTag);
    }
    if (withFraction_) {
        // The division multiplies crosswise; its products must be the exact whole 64-bit
        // numbers too.
        if (!isExactProduct(a.z.value_or(0.0), b.n)) {
            return fieldFailure(InputError::valuesToBig, aTag);
        }
        if (!isExactProduct(b.z.value_or(0.0), a.n)) {
            return fieldFailure(InputError::valuesToBig, bTag);
        }
    }
    return std::nullopt;
}

platform::Expected<SolutionSteps, InputFailure>
KivoReduceFraction::solve(Fraction a, std::int64_t aTag, Fraction b, std::int64_t bTag) {
    addInputStep(a, b);
    // A zero numerator ends here with "= 0" and no numbered steps, so the stages below can count
    // on a numerator other than 0.
    if (a.z.value_or(0.0) == 0.0 || b.n == 0.0) {
        appendStep(LocalizedString::result(), inputString_.value_or(std::string()) + " = 0");
        return steps_;
    }
    // Has to run before checkMagnitude(): it changes a and b in place and sets inexactExpansion_,
    // and the check judges both.
    expandDecimals(a, b);
    if (auto tooBig = checkMagnitude(a, aTag, b, bTag)) {
        // The input step is already in the list; clearing it keeps a failed calculation from
        // leaving steps behind.
        steps_.clear();
        return std::move(*tooBig);
    }
    completeReduction(a, b);
    return steps_;
}

std::string KivoReduceFraction::inputFractionLatex(const Fraction& x) const {
    const double z = x.z.value_or(0.0);
    // Also used for the right side of the expansion step, where x already holds the expanded
    // values. For 3/4 over 2 the upper input gives \frac{3}{4} and the lower one just 2.
    if (!withFraction_ || x.n == 1.0) {
        return format(z);
    }
    return "\\frac{" + format(z) + "}{" + format(x.n) + "}";
}

void KivoReduceFraction::addInputStep(const Fraction& a, const Fraction& b) {
    // Kept from before the expansion, because the result step sets the input as typed equal to the
    // reduced fraction.
    inputString_ = "\\frac{" + inputFractionLatex(a) + "}{" + inputFractionLatex(b) + "}";
    appendStep(LocalizedString::yourInput(), *inputString_);
}

void KivoReduceFraction::expandDecimals(Fraction& a, Fraction& b) {
    // Two plain numbers form a single fraction, so both are multiplied by the same factor: 0.5
    // over 0.25 has at most 2 places, the factor is 100 and the result is 50 over 25.
    if (!withFraction_) {
        const std::string sa = format(a.z.value_or(0.0));
        const std::string sb = format(b.z.value_or(0.0));
        const double k = countDecimalPlaces(sa, sb);
        // Both numbers are whole already: no step is written and no step number is used up.
        if (k == 0) {
            return;
        }
        const double power = std::pow(10.0, k);
        const std::string powerText = format(power);
        const double av = readBack(a.z.value_or(0.0));
        const double bv = readBack(b.z.value_or(0.0));
        const bool bothNegative = a.z.value_or(0.0) < 0 && b.z.value_or(0.0) < 0;
        // A negative factor clears both minus signs in the same step: -0.5 over -0.25 times -100
        // is 50 over 25, so completeReduction() finds no common minus afterwards.
        const double m = bothNegative ? -power : power;
        const std::string factor =
            bothNegative ? " \\cdot (-" + powerText + ")" : " \\cdot " + powerText;
        // Whole numbers: the product of a decimal's double and its power of ten may miss one
        // by its last bit (70.6 · 100000).
        a.z = std::round(m * av);
        b.z = std::round(m * bv);
        // The upper number is examined first, and only the first inexact side is kept, so the
        // error goes to its field if both are inexact.
        noteInexactExpansion(0, sa, m, *a.z);
        noteInexactExpansion(1, sb, m, *b.z);
        appendStep(numberedTitle(LocalizedString::expandMath()),
                   "\\frac{" + sa + factor + "}{" + sb + factor + "} = \\frac{" + format(*a.z) +
                       "}{" + format(*b.z) + "}");
        return;
    }

    // With a slash involved, each input is expanded on its own with its own power of ten: 1.5/2
    // becomes 15/20, and a plain 0.5, held as 0.5/1, becomes 5/10. The lambda changes x and
    // returns the LaTeX for the left side of the step, or the unchanged input if there is nothing
    // to expand. Signs stay as they are.
    const auto expand = [this](Fraction& x, int side, bool& expanded) {
        const std::string zText = format(x.z.value_or(0.0));
        const std::string nText = format(x.n);
        const double k = countDecimalPlaces(zText, nText);
        if (k == 0) {
            return inputFractionLatex(x);
        }
        expanded = true;
        const double power = std::pow(10.0, k);
        const std::string powerText = format(power);
        const std::string part = "\\frac{" + zText + " \\cdot " + powerText + "}{" + nText +
                                 " \\cdot " + powerText + "}";
        x.z = std::round(power * readBack(x.z.value_or(0.0)));
        x.n = std::round(power * readBack(x.n));
        noteInexactExpansion(side, zText, power, *x.z);
        noteInexactExpansion(side, nText, power, x.n);
        return part;
    };
    bool expanded = false;
    // Both parts are built before the step is appended, because the right side of the step formats
    // a and b in their expanded state.
    const std::string partA = expand(a, 0, expanded);
    const std::string partB = expand(b, 1, expanded);
    if (!expanded) {
        return;
    }
    appendStep(numberedTitle(LocalizedString::expandMath()),
               "\\frac{" + partA + "}{" + partB + "} = \\frac{" + inputFractionLatex(a) + "}{" +
                   inputFractionLatex(b) + "}");
}

void KivoReduceFraction::noteInexactExpansion(int side, const std::string& text, double factor,
                                              double computed) {
    if (!inexactExpansion_ && !isExactExpansion(text, factor, computed)) {
        inexactExpansion_ = side;
    }
}

void KivoReduceFraction::completeReduction(const Fraction& a, const Fraction& b) {
    // Plain numbers already form one fraction, A over B, so only the path with a slash needs a
    // division step.
    Fraction current = withFraction_ ? divideFractions(a, b) : Fraction{a.z, b.z.value_or(1.0)};
    double z = current.z.value_or(0.0);
    double n = current.n;
    // Done before cancelling, so that the cancel step works with positive numbers.
    // divideFractions() returns a positive denominator, so this concerns plain inputs.
    if (z < 0 && n < 0) {
        current = removeCommonMinus(z, n);
        z = current.z.value_or(0.0);
        n = current.n;
    }
    current = reduce(z, n);
    z = current.z.value_or(0.0);
    n = current.n;

    const std::string input = inputString_.value_or(std::string());
    // At most one of the two is still negative here. Its minus is written in front of the
    // fraction: 3 over -2 gives -\frac{3}{2}.
    const bool negative = z < 0 || n < 0;
    const std::string fraction =
        negative ? "-\\frac{" + format(std::fabs(z)) + "}{" + format(std::fabs(n)) + "}"
                 : "\\frac{" + format(z) + "}{" + format(n) + "}";
    appendStep(LocalizedString::result(), input + " = " + (n == 1.0 ? format(z) : fraction));
    // A denominator of 1 has already been written as a plain number above, so no decimal line
    // follows it.
    if (n != 1.0) {
        // The decimal value from the fraction's own digits: 1/30000000000 is no 0.
        const auto value = wholePartsNumber(z, n).value_or(writtenNumber(z / n));
        appendStep(std::string(), fraction + " " + relationAndNumber(value));
    }
}

// Multiplies by the reciprocal of the lower fraction: 3/4 over 9/2 gives 3 · 2 = 6 above and 9 · 4
// = 36 below. The result isn't cancelled here; reduce() turns 6/36 into 1/6 later.
Fraction KivoReduceFraction::divideFractions(const Fraction& a, const Fraction& b) {
    const double av = a.z.value_or(0.0);
    const double bv = a.n;
    const double cv = b.z.value_or(0.0);
    const double dv = b.n;
    double numerator = av * dv;
    if (numerator == 0.0) {
        return Fraction{0.0, 1.0};
    }
    double denominator = cv * bv;
    // Moves a minus from the denominator to the numerator, which also cancels two of them: 1/2
    // over -3/4 gives 4 over -6 and continues as -4 over 6.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const std::string aText = format(av);
    const std::string bText = format(bv);
    const std::string cText = format(cv);
    const std::string dText = format(dv);
    const std::string product =
        "\\frac{" + aText + "}{" + bText + "} \\cdot \\frac{" + dText + "}{" + cText + "}";
    appendStep(numberedTitle(LocalizedString::division()),
               "\\frac{\\frac{" + aText + "}{" + bText + "}}{\\frac{" + cText + "}{" + dText +
                   "}} = \\frac{" + aText + "}{" + bText + "} : \\frac{" + cText + "}{" + dText +
                   "} = " + product);
    appendStep(numberedTitle(std::string()),
               product + " = \\frac{" + format(numerator) + "}{" + format(denominator) + "}");
    return Fraction{numerator, denominator};
}

// Expects both values negative: -6 over -4 becomes 6 over 4. Plain decimals with two minus signs
// lose them during the expansion, so this step appears for whole inputs.
Fraction KivoReduceFraction::removeCommonMinus(double z, double n) {
    appendStep(numberedTitle(LocalizedString::expandMath()),
               "\\frac{" + format(z) + "}{" + format(n) + "} = \\frac{" + format(z) +
                   " \\cdot -1}{" + format(n) + " \\cdot -1} = \\frac{" + format(-z) + "}{" +
                   format(-n) + "}");
    return Fraction{-z, -n};
}

Fraction KivoReduceFraction::reduce(double z, double n) {
    // 1 stands for "nothing cancelled"; addCancelStep() reads it and then writes no step.
    divisor_ = 1.0;
    const bool whole = std::trunc(z) == z && std::trunc(n) == n;
    // With 0, 1 or -1 on either side there is no cancelling to do. The range test protects the
    // cast in magnitude().
    if (whole && std::fabs(n) > 1 && std::fabs(z) > 1 && !isBeyondInt64(z) && !isBeyondInt64(n)) {
        // Euclid finds the greatest common divisor at once, also for large coprime values.
        const auto k = static_cast<double>(std::gcd(magnitude(z), magnitude(n)));
        if (k > 1) {
            divisor_ = k;
            z /= k;
            n /= k;
        }
    }
    addCancelStep(z, n);
    return Fraction{z, n};
}

void KivoReduceFraction::addCancelStep(double z, double n) {
    // z and n arrive already reduced, and the left side is rebuilt by multiplying them with the
    // divisor: -3, 2 and divisor 2 give \frac{-6 : 2}{4 : 2} = \frac{-3}{2}.
    const double k = divisor_.value_or(1.0);
    if (k <= 1) {
        return;
    }
    const std::string kText = format(k);
    appendStep(numberedTitle(LocalizedString::cancelMath()),
               "\\frac{" + format(k * z) + " : " + kText + "}{" + format(k * n) + " : " + kText +
                   "} = \\frac{" + format(z) + "}{" + format(n) + "}");
}

} // namespace quarvel
