/*
 * Finds the missing side of a right triangle from two typed sides and writes the solution as LaTeX
 * steps. calculate reads the texts into a_, b_ and c_, lets solve check them and write the steps,
 * then builds the summary from the same three sides, which solve may have changed by then. The
 * numbers under the root travel as Worked pairs: a double that is written and a wider value that
 * tells whether the written digits are exact. That test picks "=" or "\approx", and once a line is
 * approximate the later ones stay so.
 */
#include "calculators/plane_geometry/KivoPythagoras.h"

#include "core/Digit.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "core/StepNumberText.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace quarvel {

namespace {

// A refusal naming the field with this tag, or no field.
InputFailure refused(InputError error, std::optional<std::int64_t> tag = std::nullopt) {
    // An empty tag list means that no single field is at fault, as when all three sides are given
    // or fewer than two.
    return InputFailure::withTags(error, tag ? std::vector<std::int64_t>{*tag}
                                             : std::vector<std::int64_t>{});
}

// Writes the double alone, with no rounding mark; the overload for Worked adds the mark.
std::string num(double value) {
    return KivoPythagoras::numberText(value);
}

// A computed root or quotient: in full when it is exact, else rounded, which every neighbouring
// "=" then admits as "\approx".
struct Shown {
    std::string text;
    // The callers carry this forward: a root taken from an approximate quotient is approximate
    // too, even if the root itself comes out even.
    bool approximate = false;
};

// A number standing alone needs no braces ("{1.73205 \cdot 10^{-12}}" groups it for a power).
std::string unbraced(std::string text) {
    // Both ends are tested because an unbraced "2 \cdot 10^{5}" also ends in a brace, the one that
    // closes its exponent.
    if (text.size() > 1 && text.front() == '{' && text.back() == '}') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

Shown shown(double value, bool exact) {
    if (exact) {
        return {unbraced(num(value)), false};
    }
    // The rule's places, as every other step writes a rounded value.
    return {writtenNumber(value, NumberStyle::steps()).latex, true};
}

// fma rounds only once, so the remainder is 0 only when quotient times denominator really is the
// numerator. For 1/3 the plain product 0.333... * 3 rounds back to 1 and would pass as exact; fma
// still sees the small remainder.
bool isExactQuotient(double quotient, double numerator, double denominator) {
    return std::isfinite(quotient) && std::fma(quotient, denominator, -numerator) == 0.0;
}

// The same test for a root: 5 * 5 - 25 leaves 0, while the double nearest to the root of 2 leaves
// a remainder.
bool isExactRoot(double root, double square) {
    return std::isfinite(root) && std::fma(root, root, -square) == 0.0;
}

using Worked = KivoPythagoras::Worked;

// The decimal a double's shortest digits write: what a typed side stands for.
WideReal decimalOf(double value) {
    // Goes through the shortest text so that a typed 0.1 counts as the decimal 0.1, not as the
    // slightly larger binary value the double holds. The double itself is used only when that text
    // cannot be read.
    return wideNumberValue(platform::shortestPlain(value)).value_or(WideReal(value));
}

Worked given(double typed) {
    return {typed, decimalOf(typed)};
}

// The operators work out both halves side by side. The double picks up rounding at each operation
// while the wide half follows the typed decimals, so showsExactly can compare the two at any
// point.
Worked operator*(Worked x, Worked y) {
    return {x.value * y.value, x.exact * y.exact};
}
Worked operator+(Worked x, Worked y) {
    return {x.value + y.value, x.exact + y.exact};
}
Worked operator-(Worked x, Worked y) {
    return {x.value - y.value, x.exact - y.exact};
}

// The fifteen significant digits the steps write of a double (numberText).
double fifteenDigits(double value) {
    // Rounding to fifteen digits drops the binary noise of a product: 0.1 * 3 is
    // 0.30000000000000004 as a double and comes back as 0.3. If writing or reading the digits
    // fails, the value is returned unchanged.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, 15);
    if (error != std::errc()) {
        return value;
    }
    return platform::strictStrtod(std::string_view(buffer.data(), std::size_t(end - buffer.data())))
        .value_or(value);
}

// Whether the digits the steps write of a worked value are the value itself (within what 113
// bits hold of a sum or product of typed decimals).
bool showsExactly(const Worked& worked) {
    // The tolerance is relative, so an exact value of 0 allows none. Doubles that cancel to 0
    // while the wide value is not 0 also fail here, which marks the written 0 as rounded.
    const WideReal shown = decimalOf(fifteenDigits(worked.value));
    return wideAbs(shown - worked.exact) <= wideAbs(worked.exact) * WideReal(1e-30);
}

// A worked value as the steps write it, marked where it is rounded, so that "=" beside it
// becomes "\approx".
std::string num(const Worked& worked) {
    const std::string text = num(worked.value);
    return showsExactly(worked) ? text : roundedLatex(text);
}

// The blanks belong to the text: without the one after "\approx", a following "c" would run into
// the command name.
const char* relation(bool approximate) {
    return approximate ? " \\approx " : " = ";
}

// A side's number: digits with an optional point and exponent, read in full at double
// precision. Blanks, "inf", "nan" and hexadecimal forms are no numbers.
std::optional<double> readNumber(std::string_view text) {
    // The character filter runs first, so a blank, a comma or the x of "0x10" is refused before
    // any parsing. Texts that pass it but may still be malformed, such as "1e" or "--", are left
    // to strictStrtod.
    if (text.empty()) {
        return std::nullopt;
    }
    const bool plainCharacters = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    });
    if (!plainCharacters) {
        return std::nullopt;
    }
    return platform::strictStrtod(text);
}

// Presence is what counts, not the value: a typed 0 is a given side.
bool isGiven(const Fraction& side) {
    return side.z.has_value();
}

double squareOf(double value) {
    return value * value;
}

// The side as the solution will use it: a zero over 1, decimals expanded in fraction mode.
Fraction expandedCopy(const Fraction& side, bool withFraction) {
    // Works on a copy, so checkSizes can measure the numbers as they will be after expandDecimals
    // without touching the sides. The zero over 1 comes from normalizeZeroNumerators, which solve
    // runs before either of them. A side with denominator 1 keeps its decimals, as it does in
    // expandDecimals.
    Fraction copy = side;
    if (copy.z && withFraction && copy.n != 1.0) {
        Digit digit(copy.z, copy.n);
        if (eliminateDecimals(digit)) {
            copy.z = digit.z;
            copy.n = digit.n;
        }
    }
    return copy;
}

bool allFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// One side squared inside the insert text: a fraction in brackets, a negative number in
// brackets; decimal numbers in braces where the leg's template has them.
std::string squaredSide(const Fraction& side, bool withFraction, bool bracedDecimal) {
    const double z = side.z.value_or(0.0);
    if (withFraction && side.n != 1.0) {
        return fillStepTemplate("\\left(\\frac{%g}{%g}\\right)^2", {num(z), num(side.n)});
    }
    if (withFraction) {
        return fillStepTemplate(z >= 0 ? "{%g}^2" : "\\left({%g}\\right)^2", {num(z)});
    }
    const std::string text = bracedDecimal ? "{" + num(z) + "}" : num(z);
    return z >= 0 ? text + "^2" : "(" + text + ")^2";
}

// The two sides put into the root, joined by the operator.
std::string insertText(const Fraction& first, const Fraction& second, bool withFraction,
                       std::string_view op, bool bracedDecimals) {
    // The order of the sides matters for the difference: calculateLeg passes the hypotenuse first
    // and the known leg second.
    return "\\sqrt{" + squaredSide(first, withFraction, bracedDecimals) + std::string(op) +
           squaredSide(second, withFraction, bracedDecimals) + "}";
}

} // namespace

KivoPythagoras::KivoPythagoras(KivoStringOutput& output) : outputHelper_(output) {}

std::string KivoPythagoras::numberText(double value) {
    // A whole number a double holds exactly stays in full (2^53 has sixteen digits).
    const bool wholeInFull = std::fabs(value) <= 0x1p53 && value == std::trunc(value);
    if (std::isfinite(value) && !wholeInFull) {
        // Fifteen significant digits: every typed number as typed, and a product such as
        // 5.76 \cdot 9 without the binary noise of its last digit.
        value = fifteenDigits(value);
    }
    // This also catches a negative zero, which compares equal to 0 and would otherwise reach the
    // writers below with its sign.
    if (value == 0.0) {
        return "0";
    }
    std::string text;
    if (std::isfinite(value) && std::fabs(value) < 1e-10) {
        // Below the number writer's zero limit: the shortest exact digits in scientific form.
        std::array<char, 64> buffer{};
        // With no precision given, to_chars writes the shortest digits that read back as the same
        // double: 2.5e-12 gives "2.5e-12", which becomes "2.5 \cdot 10^{-12}" and is then put in
        // braces.
        const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                std::chars_format::scientific);
        // A failed conversion gives an empty view, so the search for 'e' finds nothing and formatG
        // writes the number instead.
        const std::string_view digits(buffer.data(),
                                      error == std::errc() ? std::size_t(end - buffer.data()) : 0);
        const auto e = digits.find('e');
        if (e == std::string_view::npos) {
            return platform::formatG(value);
        }
        int exponent = 0;
        const auto exponentText = digits.substr(e + 1);
        // from_chars accepts a minus sign but no plus sign, so a plus is stepped over; otherwise
        // the exponent would stay 0.
        std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                        exponentText.data() + exponentText.size(), exponent);
        text = std::string(digits.substr(0, e)) + " \\cdot 10^{" + std::to_string(exponent) + "}";
    } else {
        text = numberLatex(value, {}, {}, {}, 20, true, true);
    }
    // A scientific form stands in braces, so that a following "^2" squares all of it.
    if (text.find("\\cdot") != std::string::npos) {
        text = "{" + text + "}";
    }
    return text;
}

std::string KivoPythagoras::sideText(const Fraction& side, bool withFraction,
                                     std::string_view missing) {
    if (!side.z) {
        return std::string(missing);
    }
    // A denominator of 1 is left out even in fraction mode, so a typed "3/1" reads as 3.
    if (withFraction && side.n != 1.0) {
        return fillStepTemplate("\\frac{%g}{%g}", {num(*side.z), num(side.n)});
    }
    return num(*side.z);
}

// An absent text counts as an empty one. solve runs only when all the texts could be read, and the
// steps and the summary are collected only when neither stage refused, so a refusal returns no
// partial solution.
CalculationResult
KivoPythagoras::calculate(const std::optional<std::string>& aText, std::int64_t aTag,
                          const std::optional<std::string>& bText, std::int64_t bTag,
                          const std::optional<std::string>& cText, std::int64_t cTag) {
    auto failure =
        parseInputs(aText.value_or(""), aTag, bText.value_or(""), bTag, cText.value_or(""), cTag);
    if (!failure) {
        failure = solve();
    }
    if (failure) {
        return std::move(*failure);
    }
    Solution solution;
    solution.steps = outputHelper_.solutionSteps;
    solution.summary = summary();
    return solution;
}

// Must run after solve: it shows the sides as solve left them, with decimals expanded. The side
// that was worked out is not stored in its field, so it stays "?": for legs 3 and 4 the text is "a
// = 3 \quad b = 4 \quad c = ?".
std::string KivoPythagoras::summary() const {
    const std::pair<const char*, const Fraction*> sides[] = {{"a", &a_}, {"b", &b_}, {"c", &c_}};
    std::string text;
    for (const auto& [name, side] : sides) {
        if (!text.empty()) {
            text += " \\quad ";
        }
        text += std::string(name) + " = " + sideText(*side, withFraction_, "?");
    }
    return text;
}

std::optional<InputFailure> KivoPythagoras::parseInputs(const std::string& aText, std::int64_t aTag,
                                                        const std::string& bText, std::int64_t bTag,
                                                        const std::string& cText,
                                                        std::int64_t cTag) {
    // The tags are kept for later refusals: solve names the hypotenuse's field and checkSizes the
    // field of the side that is too large.
    aTag_ = aTag;
    bTag_ = bTag;
    cTag_ = cTag;
    const std::array<const std::string*, 3> texts{&aText, &bText, &cText};
    const std::array<std::int64_t, 3> tags{aTag, bTag, cTag};
    const std::array<Fraction*, 3> sides{&a_, &b_, &c_};

    // One slash in any text puts the whole solution into fraction mode; the sides typed without
    // one then count as fractions over 1.
    withFraction_ = std::any_of(texts.begin(), texts.end(), [](const std::string* text) {
        return text->find('/') != std::string::npos;
    });
    if (withFraction_) {
        // Every text's "/" count before any text is read.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Because this pass comes first, a "1/2/3" in the last field is reported even when an
            // earlier field holds an unreadable number.
            if (std::count(texts[i]->begin(), texts[i]->end(), '/') > 1) {
                return refused(InputError::inputParameterError, tags[i]);
            }
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = *texts[i];
        // An empty text is no error at this point; solve decides whether the right number of sides
        // is there.
        if (text.empty()) {
            continue;
        }
        std::string_view numerator = text;
        std::string_view denominator = "1";
        if (const auto slash = text.find('/'); slash != std::string::npos) {
            numerator = std::string_view(text).substr(0, slash);
            denominator = std::string_view(text).substr(slash + 1);
            // A lone "/" is a wrong entry, while "3/" or "/4" is a fraction with one part still to
            // be typed.
            if (numerator.empty() && denominator.empty()) {
                return refused(InputError::inputParameterError, tags[i]);
            }
            if (numerator.empty() || denominator.empty()) {
                return refused(InputError::fractionIncomplete, tags[i]);
            }
        }
        const auto z = readNumber(numerator);
        if (!z) {
            return refused(InputError::inputParameterError, tags[i]);
        }
        const auto n = readNumber(denominator);
        if (!n) {
            return refused(InputError::inputParameterError, tags[i]);
        }
        // Tested before the sign check below, which divides by this number.
        if (*n == 0.0) {
            return refused(InputError::inputZeroInDenominator, tags[i]);
        }
        // A side is a length; its square would hide the sign.
        if (*z / *n < 0.0) {
            return refused(InputError::mustNotBeNegative, tags[i]);
        }
        // A typed 1e200 is a finite number, but its square is beyond a double's range. Checking
        // here lets the refusal name the field; checkSizes later tests the values that arise from
        // two sides together.
        if (!allFinite({squareOf(*z), squareOf(*n)})) {
            return refused(InputError::valuesToBig, tags[i]);
        }
        sides[i]->z = *z;
        sides[i]->n = *n;
    }
    return std::nullopt;
}

// Every refusal comes before the first step is written, so the order of the checks matters: count
// the sides, compare the lengths, reduce the zeros, test the sizes, and only then write.
std::optional<InputFailure> KivoPythagoras::solve() {
    const bool hasA = isGiven(a_);
    const bool hasB = isGiven(b_);
    const bool hasC = isGiven(c_);
    if (hasA && hasB && hasC) {
        return refused(InputError::nothingToCalculate);
    }
    char searched = 0;
    if (!hasA && hasB && hasC) {
        searched = 'A';
    } else if (hasA && !hasB && hasC) {
        searched = 'B';
    } else if (hasA && hasB && !hasC) {
        searched = 'C';
    } else {
        return refused(InputError::notEnoughInputValues);
    }
    // When a leg is searched, the hypotenuse and the other leg are both given, so reading their
    // values is valid. Equal lengths are let through and give a leg of 0.
    if (searched != 'C') {
        const Fraction& known = searched == 'A' ? b_ : a_;
        if (std::fabs(*c_.z / c_.n) < std::fabs(*known.z / known.n)) {
            return refused(InputError::hypotenuseTooShort, cTag_);
        }
    }
    normalizeZeroNumerators();
    if (auto failure = checkSizes()) {
        return failure;
    }
    addInputStep();
    expandDecimals();
    // The flag set by expandDecimals makes addInputStep use the title for modified input. It is
    // cleared again at once, because the same method with the flag down writes the original input.
    if (isAnyNumberChanged_) {
        addInputStep();
        isAnyNumberChanged_ = false;
    }
    if (searched == 'C') {
        calculateHypotenuse();
    } else {
        calculateLeg(searched);
    }
    return std::nullopt;
}

// Every square, product and sum the solution will form must be finite; the side with the
// largest square is named otherwise.
std::optional<InputFailure> KivoPythagoras::checkSizes() const {
    const std::array<std::pair<Fraction, std::int64_t>, 3> sides{{
        {expandedCopy(a_, withFraction_), aTag_},
        {expandedCopy(b_, withFraction_), bTag_},
        {expandedCopy(c_, withFraction_), cTag_},
    }};
    // Two slots are enough: solve gets here only with exactly two sides given.
    std::array<double, 2> numerators{};
    std::array<double, 2> denominators{};
    std::size_t count = 0;
    double largest = -1;
    std::int64_t largestTag = -1;
    for (const auto& [side, tag] : sides) {
        if (!side.z) {
            continue;
        }
        const double zz = squareOf(*side.z);
        const double nn = squareOf(side.n);
        if (!allFinite({zz, nn})) {
            return refused(InputError::valuesToBig, tag);
        }
        // On a tie the earlier side keeps its place, so the field named is the same each time.
        if (std::max(zz, nn) > largest) {
            largest = std::max(zz, nn);
            largestTag = tag;
        }
        numerators[count] = zz;
        denominators[count] = nn;
        ++count;
    }
    // These are the numerators over the common denominator. For 1e120/3 and 1/1e120 each square is
    // finite, but the first product would be about 1e480, so the input is refused here and not
    // halfway through the steps. The sum also bounds the difference a leg needs.
    const double crossA = numerators[0] * denominators[1];
    const double crossB = numerators[1] * denominators[0];
    if (!allFinite({crossA, crossB, denominators[0] * denominators[1], crossA + crossB})) {
        return refused(InputError::valuesToBig, largestTag);
    }
    return std::nullopt;
}

// Turns 0/7 into 0 over 1, so the denominator of a zero side plays no part in the size check or in
// the common denominator.
void KivoPythagoras::normalizeZeroNumerators() {
    for (Fraction* side : {&a_, &b_, &c_}) {
        if (side->z && *side->z == 0.0) {
            side->n = 1.0;
        }
    }
}

void KivoPythagoras::addNumberedStep(std::string_view title, std::string latex) {
    outputHelper_.addStep(outputHelper_.nextStepTitle(title), std::move(latex));
}

void KivoPythagoras::addInputStep() {
    std::string latex = "a = " + sideText(a_, withFraction_) +
                        " \\quad b = " + sideText(b_, withFraction_) +
                        " \\quad c = " + sideText(c_, withFraction_);
    if (isAnyNumberChanged_) {
        addNumberedStep(LocalizedString::modifiedInput(), std::move(latex));
    } else {
        outputHelper_.addStep(LocalizedString::yourInput(), std::move(latex));
    }
}

void KivoPythagoras::expandDecimals() {
    isAnyNumberChanged_ = false;
    std::array<std::string, 3> texts;
    std::array<Fraction*, 3> sides{&a_, &b_, &c_};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        Fraction& side = *sides[i];
        // Taken before any change, so a side that needs no expansion still appears as it is in the
        // step that expands another.
        texts[i] = sideText(side, withFraction_);
        if (!side.z || !withFraction_ || side.n == 1.0) {
            continue;
        }
        // The larger count of decimal places of the two parts sets the factor: 1.25/0.5 has two
        // places at most, so both parts are shown multiplied by 100.
        const double places =
            maxDecimalPlaces(platform::shortestPlain(*side.z), platform::shortestPlain(side.n));
        if (places <= 0) {
            continue;
        }
        const double factor = std::pow(10.0, places);
        Digit digit(side.z, side.n);
        if (!eliminateDecimals(digit)) {
            continue;
        }
        // Must be written before the side is overwritten, since it shows the old parts next to the
        // factor. The factor serves only this text; the new parts come from eliminateDecimals.
        texts[i] = fillStepTemplate("\\frac{%g \\cdot %g}{%g \\cdot %g}",
                                    {num(*side.z), num(factor), num(side.n), num(factor)});
        side.z = digit.z;
        side.n = digit.n;
        isAnyNumberChanged_ = true;
    }
    if (isAnyNumberChanged_) {
        addNumberedStep(LocalizedString::expand(),
                        "a = " + texts[0] + " \\quad b = " + texts[1] + " \\quad c = " + texts[2]);
    }
}

void KivoPythagoras::calculateHypotenuse() {
    // Typed fractions such as 3/1 and 4/1 need no fraction steps. The flag is a member, so this
    // also switches addUnderRoot and the summary to plain numbers.
    if (a_.n == 1.0 && b_.n == 1.0) {
        withFraction_ = false;
    }
    addNumberedStep(LocalizedString::pythagorasTheorem(), "a^2 + b^2 = c^2 \\quad | \\sqrt{...}");
    addNumberedStep(LocalizedString::extractARoot(), "\\sqrt{a^2 + b^2} = \\sqrt{c^2} ");
    addNumberedStep("", "\\sqrt{a^2 + b^2} = c ");

    const Worked az = given(*a_.z);
    const Worked bz = given(*b_.z);
    const Worked an = given(a_.n);
    const Worked bn = given(b_.n);
    const std::string insert = insertText(a_, b_, withFraction_, " + ", false);
    addNumberedStep(LocalizedString::insert(), insert + " = c");

    // The squares are A/P and B/Q. For a = 3/4 and b = 1/2 they are 9/16 and 1/4; addUnderRoot
    // makes them 36/64 and 16/64 and returns 52 and 64, so v becomes 0.8125 and the root is about
    // 0.9014.
    const Worked A = az * az;
    const Worked P = an * an;
    const Worked B = bz * bz;
    const Worked Q = bn * bn;
    std::string squares;
    if (!withFraction_) {
        // The cases test the squared denominator, so a denominator of -1, typed as in -3/-1, is
        // left out as well.
        squares = fillStepTemplate("\\sqrt{%g + %g}", {num(A), num(B)});
    } else if (P.value == 1.0) {
        squares = fillStepTemplate("\\sqrt{{%g} + \\frac{%g}{%g}}", {num(A), num(B), num(Q)});
    } else if (Q.value == 1.0) {
        squares = fillStepTemplate("\\sqrt{\\frac{%g}{%g} + {%g}}", {num(A), num(P), num(B)});
    } else {
        squares = fillStepTemplate("\\sqrt{\\frac{%g}{%g} + \\frac{%g}{%g}}",
                                   {num(A), num(P), num(B), num(Q)});
    }
    addNumberedStep(LocalizedString::square(), insert + " = " + squares + " = c");

    const auto [s, D] = addUnderRoot(P, Q, A, B);
    // A sum or square the doubles rounded: what follows is worked out from a rounded value.
    const bool lossy = !showsExactly(s) || !showsExactly(D);
    double v = s.value;
    bool approximate = lossy;
    std::string rootText;
    if (withFraction_) {
        v = s.value / D.value;
        // The quotient's text may be rounded, but the root below is taken from v itself, so
        // rounding for display does not add up.
        const Shown quotient = shown(v, isExactQuotient(v, s.value, D.value));
        approximate = approximate || quotient.approximate;
        addNumberedStep(LocalizedString::calculateVerb(),
                        fillStepTemplate("\\sqrt{\\frac{%g}{%g}}", {num(s), num(D)}) +
                            relation(approximate) + "\\sqrt{{" + quotient.text + "}}" +
                            relation(approximate) + "c");
        rootText = "\\sqrt{{" + quotient.text + "}}";
    } else {
        rootText = "\\sqrt{" + num(s) + "}";
    }
    const double root = std::sqrt(v);
    // A root can fit v evenly and still be wrong for the true sum when v was already rounded, so
    // exactness also needs lossy to be false. For legs 3 and 4, v is 25, the root is 5 and the
    // line keeps its "=".
    const Shown rootShown = shown(root, !lossy && isExactRoot(root, v));
    approximate = approximate || rootShown.approximate;
    addNumberedStep(LocalizedString::extractARoot(), rootText + relation(approximate) +
                                                         rootShown.text + relation(approximate) +
                                                         "c");
    outputHelper_.addStep(LocalizedString::result(), rootShown.text + relation(approximate) + "c ");
}

// Writes the steps that add A/P and B/Q under the root and returns the sum's numerator and
// denominator. Outside fraction mode both denominators are 1, so the common-denominator part is
// skipped.
std::pair<Worked, Worked> KivoPythagoras::addUnderRoot(Worked P, Worked Q, Worked A, Worked B) {
    if (P.value != Q.value) {
        addNumberedStep(LocalizedString::bringToACommonDenominator(),
                        fillStepTemplate("\\sqrt{\\frac{%g}{%g} + \\frac{%g}{%g}} = "
                                         "\\sqrt{\\frac{%g \\cdot %g}{%g  \\cdot %g} + "
                                         "\\frac{%g \\cdot %g}{%g  \\cdot %g}} = c",
                                         {num(A), num(P), num(B), num(Q), num(A), num(Q), num(P),
                                          num(Q), num(B), num(P), num(Q), num(P)}));
        addNumberedStep("",
                        fillStepTemplate("\\sqrt{\\frac{%g \\cdot %g}{%g  \\cdot %g} + "
                                         "\\frac{%g \\cdot %g}{%g  \\cdot %g}} = "
                                         "\\sqrt{\\frac{%g}{%g} + \\frac{%g}{%g}} = c",
                                         {num(A), num(Q), num(P), num(Q), num(B), num(P), num(Q),
                                          num(P), num(A * Q), num(P * Q), num(B * P), num(P * Q)}));
        // The order matters: A and B need the old P and Q, and Q takes the product only after P
        // holds it.
        A = A * Q;
        B = B * P;
        P = P * Q;
        Q = P;
    }
    const Worked s = A + B;
    if (withFraction_) {
        addNumberedStep(
            LocalizedString::addition(),
            fillStepTemplate("\\sqrt{\\frac{%g}{%g} + \\frac{%g}{%g}} = \\sqrt{\\frac{%g}{%g}} = c",
                             {num(A), num(P), num(B), num(Q), num(s), num(P)}));
    } else {
        addNumberedStep(
            LocalizedString::addition(),
            fillStepTemplate("\\sqrt{{%g} + {%g}} = \\sqrt{{%g}} = c", {num(A), num(B), num(s)}));
    }
    // A sum of 0 is handed back over 1, whatever the common denominator was. Very small legs get
    // here too when their squares underflow to 0.
    if (s.value == 0.0) {
        // Kept with its exact value: a difference the doubles cancel is no 0.
        return {s, given(1.0)};
    }
    return {s, P};
}

// Handles both legs with one flow: k is the known leg, and the texts switch on which one is
// searched. The sides are only read here, but withFraction_ may change for the steps and the
// summary that follow.
void KivoPythagoras::calculateLeg(char leg) {
    const bool searchingA = leg == 'A';
    const Fraction& k = searchingA ? b_ : a_;
    if (c_.n == 1.0 && k.n == 1.0) {
        withFraction_ = false;
    }
    addNumberedStep(LocalizedString::pythagorasTheorem(), searchingA
                                                              ? "a^2 + b^2 = c^2 \\quad | - b^2"
                                                              : "a^2 + b^2 = c^2 \\quad | - a^2");
    addNumberedStep(LocalizedString::subtraction(), searchingA
                                                        ? "a^2 = c^2 - b^2 \\quad | \\sqrt{...}"
                                                        : "b^2 = c^2 - a^2 \\quad | \\sqrt{...}");
    addNumberedStep(LocalizedString::extractARoot(), searchingA
                                                         ? "\\sqrt{a^2} = \\sqrt{c^2 - b^2}"
                                                         : "\\sqrt{b^2} = \\sqrt{c^2 - a^2}");
    addNumberedStep("", searchingA ? "a = \\sqrt{c^2 - b^2}" : "b = \\sqrt{c^2 - a^2}");

    const std::string X = searchingA ? "a" : "b";
    const Worked cz = given(*c_.z);
    const Worked kz = given(*k.z);
    const Worked cn = given(c_.n);
    const Worked kn = given(k.n);
    std::string insert = insertText(c_, k, withFraction_, " - ", true);
    insert = X + " = " + insert;
    addNumberedStep(LocalizedString::insert(), insert);

    const Worked C = cz * cz;
    const Worked P = cn * cn;
    const Worked K = kz * kz;
    const Worked Q = kn * kn;
    std::string squares;
    if (!withFraction_) {
        squares = fillStepTemplate("\\sqrt{{%g} - {%g}}", {num(C), num(K)});
    } else if (P.value == 1.0) {
        squares = fillStepTemplate(searchingA ? "\\sqrt{ {%g} - \\frac{%g}{%g}}"
                                              : "\\sqrt{{%g} - \\frac{%g}{%g}}",
                                   {num(C), num(K), num(Q)});
    } else if (Q.value == 1.0) {
        squares = fillStepTemplate("\\sqrt{ \\frac{%g}{%g} - {%g}}", {num(C), num(P), num(K)});
    } else {
        squares = fillStepTemplate("\\sqrt{ \\frac{%g}{%g} - \\frac{%g}{%g}}",
                                   {num(C), num(P), num(K), num(Q)});
    }
    addNumberedStep(LocalizedString::square(), insert + " = " + squares);

    // The difference of the squares as a product of roots: c^2 - b^2 loses all its digits
    // where the leg is all but the hypotenuse.
    const bool common = withFraction_ && P.value != Q.value;
    // The last two arguments are the roots of both numerators over the shared denominator. For c =
    // 3/4 and b = 1/2 they are 3 * 2 = 6 and 1 * 4 = 4, and (6 - 4) * (6 + 4) = 20 over 64 equals
    // 36/64 - 16/64. With equal denominators the plain numerators do.
    const auto [t, D] =
        subtractUnderRoot(P, Q, C, K, leg, common ? cz * kn : cz, common ? kz * cn : kz);
    const bool lossy = !showsExactly(t) || !showsExactly(D);
    double v = t.value;
    bool approximate = lossy;
    std::string valueText = num(t);
    if (withFraction_) {
        v = t.value / D.value;
        const Shown quotient = shown(v, isExactQuotient(v, t.value, D.value));
        approximate = approximate || quotient.approximate;
        valueText = quotient.text;
        addNumberedStep(LocalizedString::calculateVerb(),
                        X + " = " + fillStepTemplate("\\sqrt{ \\frac{%g}{%g} }", {num(t), num(D)}) +
                            relation(approximate) + "\\sqrt{{" + valueText + "}}");
    }
    if (v < 0) {
        // Only when rounding hid that the hypotenuse is shorter: the root stays unresolved.
        negativeSqrt_ = true;
    }
    if (!negativeSqrt_) {
        const double root = std::sqrt(v);
        const Shown rootShown = shown(root, !lossy && isExactRoot(root, v));
        // The two relations can differ: for c = 2 and b = 1 the line reads a = root of 3, exact,
        // then "\approx" before the decimals. The result line drops the root and so takes the
        // combined mark.
        addNumberedStep(LocalizedString::extractARoot(),
                        X + relation(approximate) + "\\sqrt{{" + valueText + "}}" +
                            relation(approximate || rootShown.approximate) + rootShown.text);
        approximate = approximate || rootShown.approximate;
        addNumberedStep(LocalizedString::result(), X + relation(approximate) + rootShown.text);
    } else {
        addNumberedStep(LocalizedString::result(),
                        X + relation(approximate) + "\\sqrt{{" + valueText + "}}");
        // Lowered again after use, because the branch above is chosen by this member and not by v.
        negativeSqrt_ = false;
    }
}

// C and K serve the written steps, while the difference itself comes from x and y. These must be
// the square roots of C and K as they stand after the common denominator is applied, or the steps
// would contradict the result.
std::pair<Worked, Worked> KivoPythagoras::subtractUnderRoot(Worked P, Worked Q, Worked C, Worked K,
                                                            char leg, Worked x, Worked y) {
    const std::string X = leg == 'A' ? "a = " : "b = ";
    if (P.value != Q.value && withFraction_) {
        addNumberedStep(LocalizedString::bringToACommonDenominator(),
                        X + fillStepTemplate("\\sqrt{\\frac{%g}{%g} - \\frac{%g}{%g}} = "
                                             "\\sqrt{\\frac{%g \\cdot %g}{%g  \\cdot %g} - "
                                             "\\frac{%g \\cdot %g}{%g  \\cdot %g}}",
                                             {num(C), num(P), num(K), num(Q), num(C), num(Q),
                                              num(P), num(Q), num(K), num(P), num(Q), num(P)}));
        addNumberedStep(
            "", X + fillStepTemplate("\\sqrt{\\frac{%g \\cdot %g}{%g  \\cdot %g} - "
                                     "\\frac{%g \\cdot %g}{%g  \\cdot %g}} = "
                                     "\\sqrt{\\frac{%g}{%g} - \\frac{%g}{%g}}",
                                     {num(C), num(Q), num(P), num(Q), num(K), num(P), num(Q),
                                      num(P), num(C * Q), num(P * Q), num(K * P), num(P * Q)}));
        // As in addUnderRoot, both numerators are scaled before P and Q change.
        C = C * Q;
        K = K * P;
        P = P * Q;
        Q = P;
    }
    // For 100000001 and 100000000 the first square needs one digit more than a double holds, and
    // subtracting the squares gives 200000000. The product 1 * 200000001 gives the true
    // difference.
    const Worked t = (x - y) * (x + y);
    if (withFraction_) {
        addNumberedStep(
            LocalizedString::subtraction(),
            X + fillStepTemplate("\\sqrt{\\frac{%g}{%g} - \\frac{%g}{%g}} = \\sqrt{\\frac{%g}{%g}}",
                                 {num(C), num(P), num(K), num(Q), num(t), num(P)}));
    } else {
        addNumberedStep(
            LocalizedString::subtraction(),
            X + fillStepTemplate("\\sqrt{{%g} - {%g}} = \\sqrt{{%g}}", {num(C), num(K), num(t)}));
    }
    // Equal hypotenuse and leg end here: 0 over 1 makes the quotient 0 and the searched leg 0.
    if (t.value == 0.0) {
        // Kept with its exact value: a difference the doubles cancel is no 0.
        return {t, given(1.0)};
    }
    return {t, P};
}

} // namespace quarvel
