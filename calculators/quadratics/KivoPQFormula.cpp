/*
 * Solves x² + p·x + q = 0 with the pq formula and writes the steps. calculate reads both texts
 * into p_ and q_; prepareAndSolve writes the input and normalises the fractions in place;
 * writeSolution then carries half of p as v/w and the q part as e/fq through cancelling, squaring
 * and the root to the result. Inputs with more digits than a double holds go to
 * writeTypedPQSolution instead. The change and cancel flags are members shared by these methods
 * and must be reset at the right point. p_, q_ and the steps are not cleared between calls, so one
 * object serves one calculation.
 */
#include "calculators/quadratics/KivoPQFormula.h"

#include "calculators/quadratics/PQTypedSolution.h"
#include "calculators/trigonometry/ExactAngle.h"
#include "core/InputGrammar.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace quarvel {
namespace {

// Coefficients beyond this (after decimals are expanded) are refused: their squares and products
// would leave the range where the steps still show whole numbers.
constexpr double largestPart = 1e50;
// Whole numbers up to 2^53 are exact doubles and safe to cancel as integers.
constexpr double largestExactWhole = 9007199254740992.0;

// N(x): the number as LaTeX, negative values in parentheses.
std::string num(double value) {
    return numberLatex(value);
}
// The number without parentheses.
std::string plain(double value) {
    return numberLatex(value, {}, {}, {}, 10, true, true);
}
// The shortest digits of a value that holds them all, past the places a step rounds to: the
// typed 0.99999999999999 is not 1.
std::string digitsOf(double value) {
    return typedNumberLatex(platform::shortestPlain(value)).value_or(plain(value));
}
// F(a, b): the fraction, or the numerator alone over 1.
std::string frac(double a, double b) {
    // Just a denominator of exactly 1 is dropped. 6/2 or 3/-4 is written as it stands, so moving
    // signs and cancelling have to happen separately.
    if (b == 1.0) {
        return num(a);
    }
    return "\\frac{" + num(a) + "}{" + num(b) + "}";
}
// B(a, b): the fraction in brackets, or the numerator alone over 1; it is always squared, so a
// numerator in scientific form gets brackets too.
std::string bracketed(double a, double b) {
    return powerBase(fractionLatex(Fraction{a, b}, true));
}

bool contains(const std::string& text, char c) {
    return text.find(c) != std::string::npos;
}

// A decimal fraction made whole: its numerator and denominator times 10^k, k the larger number
// of fraction digits of their exact shortest texts. Scaling works on the digits, so no rounding
// error of the multiplication enters.
struct Expansion {
    int places = 0;
    double z = 0;
    double n = 1;
};

// Drops the point and pads with zeros: 0.25 with three places becomes 0250, that is 250, and a
// leading minus is carried along. places must be at least the text's own number of fraction
// digits, since digits are not cut off.
double scaledWhole(const std::string& text, int places) {
    std::string digits;
    int fractionDigits = 0;
    bool afterPoint = false;
    for (const char c : text) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        digits += c;
        fractionDigits += afterPoint ? 1 : 0;
    }
    digits.append(static_cast<std::size_t>(std::max(0, places - fractionDigits)), '0');
    // Digits that cannot be read as a number become infinite, which the range check then refuses.
    return platform::strictStrtod(digits).value_or(HUGE_VAL);
}

// Both parts are scaled by the same power, so the quotient is unchanged: 1.5 over 0.25 has two
// places and becomes 150 over 25.
Expansion expansionOf(double z, double n) {
    const auto zText = platform::shortestPlain(z);
    const auto nText = platform::shortestPlain(n);
    const int places = static_cast<int>(maxDecimalPlaces(zText, nText));
    if (places <= 0) {
        return {0, z, n};
    }
    return {places, scaledWhole(zText, places), scaledWhole(nText, places)};
}

// The limit applies to the expanded parts, so 1e49 over 0.01 is refused although 1e49 itself is
// below it: the numerator would grow to 1e51. An absent numerator counts as 0.
bool isWithinRange(const Fraction& value) {
    const auto expanded = expansionOf(value.z.value_or(0), value.n);
    return std::abs(expanded.z) <= largestPart && std::abs(expanded.n) <= largestPart;
}

// Infinity equals its own truncation, so it has to be excluded explicitly.
bool isWhole(double value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

// The radicand k / d: its decimal where that is exact, else the reduced fraction of whole
// numbers (-67/75, not -0.8933333333).
std::string radicandLatex(double k, double d) {
    const auto decimal = ratioNumber(k, d);
    if (decimal && decimal->isExact) {
        return num(k / d);
    }
    if (decimal && d > 0) {
        const auto divisor =
            std::gcd(static_cast<std::int64_t>(std::abs(k)), static_cast<std::int64_t>(d));
        // For -268/300 the divisor is 4 and the result -67/75; the sign stays with k because the
        // divisor is taken from magnitudes.
        if (divisor > 1) {
            k /= static_cast<double>(divisor);
            d /= static_cast<double>(divisor);
        }
        return d == 1 ? num(k)
                      : "\\frac{" + numberLatex(k, {}, {}, {}, 10, true, true) + "}{" +
                            numberLatex(d) + "}";
    }
    return num(k / d);
}

// Whether the root of the radicand (v / w)^2 - e / fq (e / fq for p = 0, where e is -q
// already) is a fraction at all (else both solutions are irrational). Decided on the fractions,
// since a double's root of a radicand it rounded can look exact (the root of 2^104 - 1/7 is
// 2^52 in doubles).
bool hasRationalRoot(double v, double w, double e, double fq) {
    using trigonometry::Ratio;
    // Without a fraction for the parts, (v / w)^2 still has the root |v / w| (q = 0).
    const auto a = Ratio::ofDigits(v);
    const auto b = Ratio::ofDigits(w);
    // q is subtracted under the root, so its sign is flipped here, except for p = 0, where e
    // already carries the flipped sign.
    const auto c = Ratio::ofDigits(v == 0 ? e : -e);
    const auto d = Ratio::ofDigits(fq);
    if (!a || !b || !c || !d) {
        // Where the parts have no exact ratio, the root counts as rational just for q = 0, as it
        // is then |v / w|.
        return e == 0;
    }
    const auto base = trigonometry::dividedBy(*a, *b);
    const auto square = base ? trigonometry::times(*base, *base) : std::nullopt;
    const auto q = trigonometry::dividedBy(*c, *d);
    const auto radicand = square && q ? trigonometry::plus(*square, *q) : std::nullopt;
    if (!radicand) {
        return e == 0;
    }
    // For p = 3 and q = 2 the exact radicand is 9/4 - 2 = 1/4, whose root 1/2 is rational; a
    // radicand of 2 has none.
    return trigonometry::squareRoot(*radicand).has_value();
}

} // namespace

// Writes the right-hand side from the equals sign on; callers put x_{1,2} in front. v/w is half of
// p and e/fq is q, or -q when v is 0, which is why that case shows e/fq alone under the root.
// squared chooses between (v/w)² as a power and its computed value: 3/2 is written as a bracket
// with ^2 or as 9/4.
std::string pqRadicandLatex(double v, double w, double e, double fq, bool squared) {
    const auto a = frac(v, w);
    const auto qx = frac(e, fq);
    const std::string head = "= - " + a + " \\pm \\sqrt{";
    if (squared) {
        const auto vv = frac(v * v, w * w);
        if (e == 0) {
            return head + "  " + vv + "}";
        }
        if (v != 0) {
            return head + " " + vv + " - " + qx + "}";
        }
        return head + " " + qx + "}";
    }
    const auto lb = bracketed(v, w);
    if (e == 0) {
        return head + "  " + lb + " ^2 -  " + qx + "}";
    }
    if (v < 0) {
        return head + "  " + lb + " ^2  -  " + qx + "}";
    }
    if (v > 0) {
        return head + " " + lb + " ^2  -  " + qx + "}";
    }
    return head + " " + qx + "}";
}

KivoPQFormula::KivoPQFormula(CalculationContext& context) : outputHelper_(context.output) {}

// The solving starts only after both texts were read without a fault. On a failure the steps
// written so far are not returned, just the failure; the summary is built last, from values that
// may have been normalised by then.
CalculationResult KivoPQFormula::calculate(const std::optional<std::string>& pText,
                                           std::int64_t pTag,
                                           const std::optional<std::string>& qText,
                                           std::int64_t qTag) {
    inputPText_ = pText.value_or("");
    inputQText_ = qText.value_or("");
    inputPTag_ = pTag;
    inputQTag_ = qTag;
    auto error = readInputs();
    if (!error) {
        error = prepareAndSolve();
    }
    if (error) {
        return std::move(*error);
    }
    Solution solution;
    solution.steps = outputHelper_.solutionSteps;
    solution.summary = summaryLatex();
    return solution;
}

// Prefers the typed text over the stored value, because normalising may have turned 0.5 into 5/10.
// An absent value gets the placeholder for a missing number.
std::string KivoPQFormula::summaryLatex() const {
    const auto coefficient = [this](const char* name, const Fraction& value,
                                    const std::string& typed) {
        const std::string head = std::string(name) + " = ";
        if (!value.z) {
            return head + std::string(missingNumberLatex);
        }
        if (const auto asTyped = typedNumberLatex(typed)) {
            return head + *asTyped;
        }
        if (value.n == 1) {
            return head + plain(*value.z);
        }
        if (withFraction_) {
            return head + "\\frac{" + plain(*value.z) + "}{" + plain(value.n) + "}";
        }
        // Reached by a decimal that was expanded without a fraction having been typed: 5/10 is
        // shown as 0.5 again.
        return head + plain(*value.z / value.n);
    };
    return coefficient("p", p_, inputPText_) + " \\quad " + coefficient("q", q_, inputQText_);
}

// Reads 3/4 as numerator 3 and denominator 4, and 2.5 as 2.5 over 1. The target is assigned after
// the syntax, the digits and the denominator have been checked, so those failures leave it
// untouched.
std::optional<InputFailure> KivoPQFormula::readText(const std::string& text, std::int64_t tag,
                                                    Fraction& into) const {
    const auto fault = [tag](InputError error) {
        return InputFailure{error, {InputField::tagged(tag)}};
    };
    const auto parameterError = fault(InputError::inputParameterError);
    std::string numerator = text;
    std::string denominator = "1";
    // withFraction_ must be set before this call; readInputs derives it from both texts together.
    if (withFraction_ && contains(text, '/')) {
        const auto slash = text.find('/');
        numerator = text.substr(0, slash);
        denominator = text.substr(slash + 1);
        // "3/", "/4" and "/" are unfinished fractions, not the value 1.
        if (numerator.empty() || denominator.empty()) {
            return parameterError;
        }
    }
    const auto z = platform::strictStrtod(numerator);
    if (!z || !std::isfinite(*z)) {
        return parameterError;
    }
    const auto n = platform::strictStrtod(denominator);
    if (!n || !std::isfinite(*n)) {
        return parameterError;
    }
    if (!isKeptExactly(numerator, *z) || !isKeptExactly(denominator, *n)) {
        return fault(InputError::valuesToBig);
    }
    if (*n == 0) {
        return fault(InputError::inputZeroInDenominator);
    }
    into.z = *z;
    into.n = *n;
    // The range check needs the assembled value, so a refused one is taken back out and p_ or q_
    // counts as absent again.
    if (!isWithinRange(into)) {
        into = Fraction{};
        return fault(InputError::valuesToBig);
    }
    return std::nullopt;
}

// An empty text is not a failure here; it leaves its value absent, and prepareAndSolve reports
// that. A fault in the filled field is therefore reported before the missing one, and a fault in p
// before one in q.
std::optional<InputFailure> KivoPQFormula::readInputs() {
    withFraction_ = contains(inputPText_, '/') || contains(inputQText_, '/');
    if (withFraction_) {
        for (const auto& [text, tag] :
             {std::pair{&inputPText_, inputPTag_}, std::pair{&inputQText_, inputQTag_}}) {
            // readText splits at the first slash, so a text like 1/2/3 is refused beforehand, with
            // its own field named.
            if (std::count(text->begin(), text->end(), '/') > 1) {
                return InputFailure{InputError::inputParameterError, {InputField::tagged(tag)}};
            }
        }
    }
    if (!inputPText_.empty()) {
        if (auto error = readText(inputPText_, inputPTag_, p_)) {
            return error;
        }
    }
    if (!inputQText_.empty()) {
        if (auto error = readText(inputQText_, inputQTag_, q_)) {
            return error;
        }
    }
    return std::nullopt;
}

// The input is written before the normalising so that it appears as typed, and a second time only
// when a value was changed. Equal parts are resolved before signs are moved, so -3/-3 becomes 1 at
// once, and signs are moved before decimals are expanded, so the expansion shows positive
// denominators.
std::optional<InputFailure> KivoPQFormula::prepareAndSolve() {
    if (!p_.z || !q_.z) {
        return InputFailure{InputError::notEnoughInputValues, {}};
    }
    normalizeZeroNumerators();
    isAnyNumberChanged_ = false;
    addInputStep();
    // Their doubles would solve another equation (q = 0.999999999999999951 as 1).
    if (holdsDigitsBeyondDouble(inputPText_) || holdsDigitsBeyondDouble(inputQText_)) {
        // These inputs leave before the normalising and the double arithmetic, and the solution is
        // written from the typed texts instead.
        writeTypedPQSolution(outputHelper_, inputPText_, inputQText_);
        return std::nullopt;
    }
    normalizeUnitFractions();
    moveSignsToNumerators();
    expandDecimals();
    if (isAnyNumberChanged_) {
        addInputStep();
        isAnyNumberChanged_ = false;
    }
    writeSolution();
    return std::nullopt;
}

std::string KivoPQFormula::title(const std::string& text) {
    return outputHelper_.nextStepTitle(text);
}

// Turns 0/5 into 0 over 1, so the later tests for a denominator of 1 treat zero as a whole number.
// This is not marked as a change.
void KivoPQFormula::normalizeZeroNumerators() {
    for (auto* value : {&p_, &q_}) {
        if (value->z == 0.0) {
            value->n = 1;
        }
    }
}

// Serves both input steps: isAnyNumberChanged_ selects the title and also whether the typed texts
// or the current values are shown, so it must be set or cleared before the call.
void KivoPQFormula::addInputStep() {
    const auto name =
        isAnyNumberChanged_ ? LocalizedString::modifiedInput() : LocalizedString::yourInput();
    // The inputs as typed, as long as nothing has changed them.
    const auto value = [this](const Fraction& x, const std::string& typed) {
        const auto asTyped = isAnyNumberChanged_ ? std::nullopt : typedNumberLatex(typed);
        return asTyped.value_or(frac(*x.z, x.n));
    };
    outputHelper_.addStep(title(name), "p = " + value(p_, inputPText_) +
                                           " \\quad q = " + value(q_, inputQText_));
}

void KivoPQFormula::normalizeUnitFractions() {
    for (auto* value : {&p_, &q_}) {
        // A plain 1 is already 1 over 1 and must not count as a change, or a needless second input
        // step would follow.
        if (*value->z == value->n && *value->z != 1) {
            *value = Fraction{1.0, 1.0};
            isAnyNumberChanged_ = true;
        }
    }
}

// Afterwards both denominators are positive, which the later steps rely on: 3/-4 becomes -3/4, and
// -2/-4 becomes 2/4.
void KivoPQFormula::moveSignsToNumerators() {
    for (auto* value : {&p_, &q_}) {
        if (value->n < 0) {
            value->z = -*value->z;
            value->n = -value->n;
            isAnyNumberChanged_ = true;
        }
    }
}

// 0.5 is written as 0.5 · 10 over 1 · 10 = 5/10 and stored that way, not reduced; cancelling is
// left to writeSolution. The step names both values, the unexpanded one as it is, and is left out
// when neither was expanded.
void KivoPQFormula::expandDecimals() {
    bool anyExpanded = false;
    std::string parts[2];
    Fraction* values[2] = {&p_, &q_};
    for (int i = 0; i < 2; ++i) {
        auto& value = *values[i];
        const auto expanded = expansionOf(*value.z, value.n);
        // More digits than a double holds stay a decimal: their expansion would not be exact.
        const bool exact =
            std::abs(expanded.z) <= largestExactWhole && std::abs(expanded.n) <= largestExactWhole;
        if (expanded.places > 0 && exact) {
            const double m = std::pow(10.0, expanded.places);
            parts[i] = "\\frac{" + digitsOf(*value.z) + " \\cdot " + plain(m) + "}{" +
                       digitsOf(value.n) + " \\cdot " + plain(m) +
                       "} = " + frac(expanded.z, expanded.n);
            value = Fraction{expanded.z, expanded.n};
            isAnyNumberChanged_ = true;
            anyExpanded = true;
        } else {
            parts[i] = frac(*value.z, value.n);
        }
    }
    if (anyExpanded) {
        outputHelper_.addStep(title(LocalizedString::expand()),
                              "p = " + parts[0] + " \\quad q = " + parts[1]);
    }
}

// Divides both parts by their greatest common divisor, -6/4 becoming -3/2 with divisor_ 2. Parts
// of magnitude 1 or less, parts that are not whole and parts above 2^53 come back unchanged.
// cancelDownDone_ is set here but not cleared, so a caller can make several calls and ask once
// whether anything was cancelled.
std::pair<double, double> KivoPQFormula::cancelFraction(double a, double b) {
    divisor_ = 1;
    if (std::abs(b) <= 1 || std::abs(a) <= 1) {
        return {a, b};
    }
    if (!isWhole(a) || !isWhole(b) || std::abs(a) > largestExactWhole ||
        std::abs(b) > largestExactWhole) {
        return {a, b};
    }
    const auto divisor =
        std::gcd(static_cast<std::int64_t>(std::abs(a)), static_cast<std::int64_t>(std::abs(b)));
    if (divisor < 2) {
        return {a, b};
    }
    const auto d = static_cast<double>(divisor);
    divisor_ = d;
    cancelDownDone_ = true;
    return {a / d, b / d};
}

// Needs both values present, with positive denominators. For p = -5 and q = 6 it works with v/w =
// -5/2 and e/fq = 6/1, gets the radicand (25 - 24)/4 = 1/4, the middle 2.5 and the root 0.5, and
// ends with x1 = 3 and x2 = 2.
void KivoPQFormula::writeSolution() {
    const double pz = *p_.z;
    const double pn = p_.n;
    const double qz = *q_.z;
    const double qn = q_.n;
    const auto bigP = frac(pz, pn);
    const auto bigQ = frac(qz, qn);
    if (pn == 1 && qn == 1) {
        withFraction_ = false;
    }
    const std::string x12 = "x_{1,2} ";
    auto add = [this](const std::string& name, std::string latex) {
        outputHelper_.addStep(title(name), std::move(latex));
    };

    add(LocalizedString::quadraticEquation(),
        "0 = x^2 + p \\cdot x + q = x^2 + " + bigP + " \\cdot x + " + bigQ);
    add(LocalizedString::pqFormula(),
        "x_{1,2} = - \\frac{p}{2} \\pm \\sqrt{ \\left( \\frac{p}{2} \\right)^2 -q}");

    // c is the q part that the steps carry on. Normally it is subtracted under the root; for p = 0
    // the radicand is -q itself, so c takes the opposite sign, and a zero q is set to 0.0 so that
    // no negative zero arises.
    double c = qz;
    std::string tail;
    if (pz == 0) {
        c = qz == 0 ? 0.0 : -qz;
        tail = "= " + num(pz) + " \\pm \\sqrt{   " + frac(c, qn) + "}";
    } else if (qz == 0) {
        tail =
            "= - \\frac{" + bigP + "}{2} \\pm \\sqrt{ \\left( \\frac{" + bigP + "}{2} \\right)^2 }";
    }
    // tail holds a second, shorter form of the right-hand side when p or q is 0 and is empty
    // otherwise.
    add(LocalizedString::insert(), x12 + "= - \\frac{" + bigP +
                                       "}{2} \\pm \\sqrt{ \\left( \\frac{" + bigP +
                                       "}{2} \\right)^2 -  " + bigQ + "}" + tail);
    const auto y = frac(c, qn);

    // With p and q both 0 the double solution 0 is written at once, and the code below can count
    // on at least one of them being nonzero.
    if (pz / pn == 0 && c / qn == 0) {
        outputHelper_.addStep(LocalizedString::result(),
                              "x_1 =  " + plain(pz / pn) + " \\quad x_2 =  " + plain(c / qn));
        return;
    }

    // Halving p.
    const std::string radicandEnd = c == 0 ? " ^2 }" : " ^2 -  " + y + "}";
    double bigZ = pz;
    // Half of p is written by doubling the denominator: 5 becomes 5/2, and 3/4 becomes 3/8. A zero
    // p stays 0 over 1.
    double dn = pz == 0 ? 1 : 2;
    if (pn != 1) {
        add(LocalizedString::doubleFraction(),
            x12 + "= - " + bigP + "\\cdot \\frac{1}{2} \\pm \\sqrt{ \\left( " + bigP +
                (c == 0 ? "\\cdot \\frac{1}{2} \\right)^2 }"
                        : "\\cdot \\frac{1}{2} \\right)^2 -  " + y + "}"));
        dn = 2 * pn;
        add(LocalizedString::calculateVerb(),
            x12 + "= - " + frac(pz, dn) + " \\pm \\sqrt{ " + bracketed(pz, dn) + radicandEnd);
    }
    // Half of p is exactly 1, as for p = 2, and is written as 1 directly; the cancelling below
    // then finds nothing left to do in it.
    if (bigZ == dn) {
        add(LocalizedString::calculateVerb(), x12 + "= - 1 \\pm \\sqrt{  1" + radicandEnd);
        bigZ = 1;
        dn = 1;
    }

    // Cancelling.
    cancelDownDone_ = false;
    // Both fractions are cancelled before the flag is looked at, so one step covers either or
    // both.
    const auto [v, w] = cancelFraction(bigZ, dn);
    const auto [e, fq] = cancelFraction(c, qn);
    if (cancelDownDone_) {
        // The step counts as cancelling while a fraction remains; when both denominators have
        // become 1, as for -6/2 = -3 with a whole q, it is a plain calculation.
        add(w != 1 || fq != 1 ? LocalizedString::cancelMath() : LocalizedString::calculateVerb(),
            x12 + pqRadicandLatex(v, w, e, fq, false));
    }
    if (v != 0) {
        add(LocalizedString::square(), x12 + pqRadicandLatex(v, w, e, fq, true));
    }

    const double ww = w * w;
    // No common denominator is needed when both parts are whole or when one of them is zero.
    if (!((ww == 1 && fq == 1) || v == 0 || e == 0)) {
        const auto bigJ = frac(v, w);
        const auto n = [](double value) { return plain(value); };
        std::string form;
        // The four forms hold the same products and differ in brackets: around v² when v is
        // negative, around e when e is negative. The numbers come from plain, which adds no
        // brackets of its own.
        if (v < 0 && e > 0) {
            form = " \\pm \\sqrt{\\frac{\\left( " + n(v * v) + " \\right) \\cdot " + n(fq) + "}{" +
                   n(ww) + "  \\cdot " + n(fq) + "} - \\frac{" + n(e) + " \\cdot " + n(ww) + "}{" +
                   n(fq) + "  \\cdot " + n(ww) + "}}";
        } else if (e < 0 && v > 0) {
            form = " \\pm \\sqrt{\\frac{" + n(v * v) + " \\cdot " + n(fq) + "}{" + n(ww) +
                   "  \\cdot " + n(fq) + "} - \\frac{ \\left( " + n(e) + " \\right) \\cdot " +
                   n(ww) + "}{" + n(fq) + "  \\cdot " + n(ww) + "}}";
        } else if (e < 0 && v < 0) {
            form = " \\pm \\sqrt{\\frac{\\left( " + n(v * v) + " \\right) \\cdot " + n(fq) + "}{" +
                   n(ww) + "  \\cdot " + n(fq) + "} - \\frac{\\left( " + n(e) +
                   " \\right) \\cdot " + n(ww) + "}{" + n(fq) + "  \\cdot " + n(ww) + "}}";
        } else {
            form = " \\pm \\sqrt{\\frac{" + n(v * v) + " \\cdot " + n(fq) + "}{" + n(ww) +
                   "  \\cdot " + n(fq) + "} - \\frac{" + n(e) + " \\cdot " + n(ww) + "}{" + n(fq) +
                   "  \\cdot " + n(ww) + "}}";
        }
        add(LocalizedString::bringToACommonDenominator(), "x_{1,2} =  - " + bigJ + form);
        // Carries out the products over ww · fq, which need not be the least common denominator.
        // For v/w = 3/2 and e/fq = 1/2 it shows 18/8 - 4/8.
        outputHelper_.addStep("", "x_{1,2} =  - " + bigJ + " \\pm \\sqrt{" +
                                      frac(v * v * fq, ww * fq) + " - " + frac(ww * e, ww * fq) +
                                      "}");
    }

    // k is the radicand's numerator over ww · fq, in the last example 18 - 4 = 14. For v = 0 it is
    // added as it is, since e is already -q there.
    double k = 0;
    if (e == 0) {
        k = v != 0 ? v * v * fq : 0;
    } else if (v == 0) {
        k = ww * e;
    } else {
        k = v * v * fq - ww * e;
        add(LocalizedString::subtraction(),
            "x_{1,2} = - " + frac(v, w) + " \\pm \\sqrt{" + frac(k, ww * fq) + "} ");
    }
    const double radicand = k / (ww * fq);
    const auto radicandText = radicandLatex(k, ww * fq);

    // m is the middle between the two solutions, -p/2. For v = 0 it is set to 0.0, as -v / w would
    // give a negative zero.
    const double m = v != 0 ? -v / w : 0.0;
    const auto bigM = v != 0 ? num(m) : frac(v, w);
    // With both denominators 1 the radicand was already shown in this form, so the step would
    // repeat it.
    if (!(w == 1 && ww * fq == 1)) {
        add(LocalizedString::calculateVerb(),
            x12 + "= " + bigM + " \\pm \\sqrt{" + radicandText + "}");
    }
    // A negative radicand has no real root, so the solutions keep the root sign and no sums
    // follow: p = 2 and q = 5 end as -1 plus and minus the root of -4.
    if (radicand < 0) {
        outputHelper_.addStep(LocalizedString::result(),
                              "\\begin{eqalign} x_1 &=  " + bigM + " + \\sqrt{" + radicandText +
                                  "} \\\\ x_2 &=  " + bigM + " - \\sqrt{" + radicandText +
                                  "}\\end{eqalign} ");
        return;
    }

    // From here on m opens the sum, so the parentheses that num gives a negative number are taken
    // off.
    auto mt = num(m);
    if (mt.size() >= 2 && mt.front() == '(' && mt.back() == ')') {
        mt = mt.substr(1, mt.size() - 2);
    }
    const double s = std::sqrt(radicand);
    // Decided on the fractions and not on s, whose digits may look exact after rounding. The
    // answer governs the signs of equality down to the result.
    const bool rational = hasRationalRoot(v, w, e, fq);
    // The root as the adding steps compute with it: an irrational one is rounded, whatever its
    // double's digits look like.
    NumberStyle rootStyle = NumberStyle::steps();
    rootStyle.rounded = !rational;
    const auto rootText = markedLatex(writtenNumber(s, rootStyle));
    add(LocalizedString::extractARoot(), x12 + "= " + mt + " \\pm " + rootText);

    // The root of smaller magnitude is q divided by the other (x1 · x2 = q): m ± s would cancel
    // it away (p = 10^15, q = 1 gives x1 = -10^-15, not 0).
    double root1 = s + m;
    double root2 = m - s;
    const double q = e / fq;
    if (v != 0 && q != 0) {
        // For m < 0 the sum s + m loses digits, for m > 0 the difference m - s. With p = 5 and q =
        // 6, m is -2.5 and s is 0.5, so root2 = -3 is kept and root1 becomes 6 / -3 = -2. With q =
        // 0 no division is needed, as s equals |m|.
        if (m < 0 && root2 != 0) {
            root1 = q / root2;
        } else if (m > 0 && root1 != 0) {
            root2 = q / root1;
        }
    }

    // The adding steps show the sum of the numbers they show, with the steps' places; only the
    // result is given to three places. A root too small for them is written a \cdot 10^{n}.
    const auto sumText = [&rootStyle](double root) {
        return markedLatex(writtenNumber(root, rootStyle));
    };
    // Returns whether the text is rounded along with the text. A value in the tiny form is
    // reported as rounded in any case.
    const auto shownRoot = [](double root) {
        if (const auto tiny = tinyNumberLatex(root, 3)) {
            return std::pair{true, *tiny};
        }
        const auto rounded = roundToDecimalPlaces(3, root);
        return std::pair{rounded.isApproximate, shortestNumberLatex(rounded.rounded)};
    };
    const auto [x1Rounded, x1] = shownRoot(root1);
    const auto [x2Rounded, x2] = shownRoot(root2);
    // One sign is chosen for both solutions, so a single rounded root is enough to write both with
    // \approx.
    const auto mark = [](bool rounded) { return std::string(rounded ? "\\approx" : "="); };
    // An irrational root leaves no solution exact, whatever digits a double gives them.
    const auto markResult = mark(x1Rounded || x2Rounded || !rational);
    const auto r = roundToDecimalPlaces(3, s);
    // For p = -5 and q = 6 this gives 2.5 + 0.5 = 3 with plain equals signs. p = 2 and q = -1
    // takes the other branch: the root of 2 is irrational, so the sums carry the steps' places and
    // their own marks.
    if (rational && !r.isApproximate && !x1Rounded && !x2Rounded &&
        !roundToDecimalPlaces(10, m).isApproximate) {
        // Three places hold the root and both solutions: the sums are true as written.
        const auto rootPlaces = shortestNumberLatex(r.rounded);
        add(LocalizedString::addition(), "x_1 = " + mt + " + " + rootPlaces + " = " + x1);
        add(LocalizedString::subtraction(), "x_2 = " + mt + " -  " + rootPlaces + " = " + x2);
    } else {
        add(LocalizedString::addition(), "x_1 = " + mt + " + " + rootText + " = " + sumText(root1));
        add(LocalizedString::subtraction(),
            "x_2 = " + mt + " -  " + rootText + " = " + sumText(root2));
    }
    outputHelper_.addStep(LocalizedString::result(),
                          "x_1 " + markResult + " " + x1 + " \\quad x_2 " + markResult + " " + x2);
}

} // namespace quarvel
