// The texts of the values and the fraction arithmetic on the whole parts of doubles.
#include "calculators/equations/KivoLinearEquation.h"
#include "calculators/equations/LinearFunctionLatex.h"
#include "calculators/fractions/ExactValue.h"
#include "core/ExactFormulaValue.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/NumericRoutines.h"
#include "platform/foundation/NumberText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>

namespace quarvel {

namespace {

using namespace linear_function;

// A value computed without its exact fraction: its decimal, always marked rounded.
std::string roundedNumberLatex(double value, bool bracketed) {
    NumberStyle style = NumberStyle::steps(mostShownPlaces);
    style.rounded = true;
    const std::string latex = markedLatex(writtenNumber(value, style));
    return bracketed && value < 0 ? "(" + latex + ")" : latex;
}

// Whether a fraction of whole parts is the ratio, by the cross products: no division needed.
bool isSameRatio(const Fraction& value, const trigonometry::Ratio& ratio) {
    // Callers pass whole parts below or at 2^53, so the casts keep the numbers. For 2/4 against
    // 1/2 both products are 4, so they match without cancelling. A product that overflows counts
    // as no match, and shownFraction then goes on to the exact fraction.
    trigonometry::Whole left = 0;
    trigonometry::Whole right = 0;
    return !__builtin_mul_overflow(static_cast<trigonometry::Whole>(*value.z), ratio.denominator,
                                   &left) &&
           !__builtin_mul_overflow(ratio.numerator, static_cast<trigonometry::Whole>(value.n),
                                   &right) &&
           left == right;
}

// A typed decimal, or a fraction of two, as typed.
std::optional<std::string> typedValueLatex(const std::string& text) {
    if (text.find('/') == std::string::npos) {
        return typedNumberLatex(text);
    }
    // Goes through fractionParts so that the echo splits the text as that method does: "5/" is
    // written as 5 over 5.
    const auto [top, bottom] = KivoLinearEquation::fractionParts(text);
    const auto numerator = typedNumberLatex(top);
    const auto denominator = typedNumberLatex(bottom);
    // One part without a typed form drops the whole fraction, so typed and computed parts are not
    // mixed here.
    if (!numerator || !denominator) {
        return std::nullopt;
    }
    return "\\frac{" + *numerator + "}{" + *denominator + "}";
}

// A part of a typed fraction, its double as the number rule writes it (latex), as typed where
// that lost a typed digit.
std::string typedPartLatex(const std::string& typed, double value, std::string latex,
                           bool bracketed) {
    // Both tests are needed: the first catches a double whose text was rounded, the second a typed
    // digit that the double itself no longer holds although its text looks exact.
    if (!holdsRoundedNumber(latex) && !losesTypedDigits(typed, Digit(value, 1.0))) {
        return latex;
    }
    const auto shown = typedNumberLatex(typed);
    if (!shown) {
        return latex;
    }
    return bracketed && value < 0 ? "(" + *shown + ")" : *shown;
}

} // namespace

std::string linearValueText(const Fraction& value) {
    // Decimal values carry no noise here (sums that cancel are 0): a slope of 1/10^15 is
    // written as it is, not as 0.
    if (value.z && value.n == 1.0) {
        if (const auto tiny = tinyNumberLatex(*value.z)) {
            return *value.z < 0 ? "(" + *tiny + ")" : *tiny;
        }
    }
    return fractionLatex(value, false);
}

// Finds the text by value, not by field: the first field whose typed number reads as this very
// double is echoed. A computed value that equals a typed one therefore takes that text too. Zero
// and values the steps write exactly need no echo.
std::optional<std::string> KivoLinearEquation::typedText(double value) const {
    // A typed decimal stands with all its digits where the steps would round it: a typed slope
    // of 0.999999999999 is no 1.
    if (value == 0.0 || writtenNumber(value).isExact) {
        return std::nullopt;
    }
    for (const auto* field :
         {&inputs_.m, &inputs_.n, &inputs_.x1, &inputs_.x2, &inputs_.y1, &inputs_.y2}) {
        const auto typed = field->text ? typedNumberLatex(*field->text) : std::nullopt;
        if (typed && platform::strictStrtod(*field->text) == value) {
            return typed;
        }
    }
    return std::nullopt;
}

// Compares exact ratios instead of doubles, so two long decimals that read as the same double are
// still told apart. It does not test whether the steps would round the value; exactText asks only
// when they would.
std::optional<std::string> KivoLinearEquation::typedText(const trigonometry::Ratio& exact) const {
    for (const auto* field :
         {&inputs_.m, &inputs_.n, &inputs_.x1, &inputs_.x2, &inputs_.y1, &inputs_.y2}) {
        // A typed fraction stands as typed where fraction mode computes from the typed digits.
        const auto typed = !field->text      ? std::nullopt
                           : exactFractions_ ? typedValueLatex(*field->text)
                                             : typedNumberLatex(*field->text);
        if (typed && trigonometry::Ratio::ofTyped(*field->text) == exact) {
            return typed;
        }
    }
    return std::nullopt;
}

std::string KivoLinearEquation::exactText(const trigonometry::Ratio& exact, bool bracketed) const {
    const auto shown =
        wideRatioNumber(exact.numerator, exact.denominator, NumberStyle::steps(mostShownPlaces));
    const bool negative = exact.numerator < 0;
    std::string latex;
    // The order matters: a value without a shown number gets the missing-number text, a rounded
    // one is replaced by its typed digits if some field holds exactly this ratio, and only then
    // does the marked number stand. The parentheses go around whichever text was chosen.
    if (!shown) {
        latex = missingNumberLatex;
    } else if (const auto typed = shown->isExact ? std::nullopt : typedText(exact)) {
        latex = *typed;
    } else {
        latex = markedLatex(*shown);
    }
    return bracketed && negative ? "(" + latex + ")" : latex;
}

// The bound also rejects infinity, and NaN fails the comparison with its own truncation. A true
// result means both parts can be cast to whole numbers without loss and the denominator is not 0.
bool KivoLinearEquation::isWholeFraction(const Fraction& value) {
    const auto isWhole = [](double part) {
        return std::trunc(part) == part && std::fabs(part) <= kLargestExactWhole;
    };
    return value.z && isWhole(*value.z) && isWhole(value.n) && value.n != 0.0;
}

// Needs a term with both a numerator and an exact fraction, since both are read without a check;
// shownTerm sorts out the others first.
std::optional<Fraction> KivoLinearEquation::shownFraction(const Term& term) const {
    const Fraction& value = term.value;
    if (isWholeFraction(value)) {
        // Keeps the parts as they stand, so 2/4 with the exact value 1/2 is still shown as 2/4
        // until a step cancels it. Whole parts that differ from the exact value have lost digits
        // and fall through to the exact fraction below.
        if (isSameRatio(value, *term.exact)) {
            return value;
        }
    } else if (std::trunc(*value.z) != *value.z || std::trunc(value.n) != value.n) {
        // Typed decimals before their expansion: a plain one stands as typed, a fraction of
        // them as typed where its doubles are the typed digits.
        if (value.n == 1.0) {
            return std::nullopt;
        }
        // A fraction such as 0.5/1.5 keeps its decimal parts only if its doubles give the exact
        // ratio; otherwise the whole parts of that ratio are tried.
        if (trigonometry::Ratio::ofDigit(Digit(value.z, value.n)) == term.exact) {
            return value;
        }
    }
    // Past this bound the cast to double could change a part, so no fraction is returned and
    // shownTerm writes a decimal. The sign is expected in the numerator, hence the denominator is
    // compared as it is.
    const auto largest = static_cast<trigonometry::Whole>(kLargestExactWhole);
    if (term.exact && absoluteWhole(term.exact->numerator) <= largest &&
        term.exact->denominator <= largest) {
        return Fraction{static_cast<double>(term.exact->numerator),
                        static_cast<double>(term.exact->denominator)};
    }
    return std::nullopt;
}

KivoLinearEquation::ShownTerm KivoLinearEquation::shownTerm(const Term& term,
                                                            bool bracketed) const {
    // Checked before the exact fraction, because a rounded term's double must carry its mark. The
    // division is needed as the term may still have a denominator other than 1.
    if (term.value.z && term.rounded) {
        return {std::nullopt, roundedNumberLatex(*term.value.z / term.value.n, bracketed)};
    }
    // With nothing exact to compare against, the doubles' own fraction is passed on, even one
    // without a numerator.
    if (!term.exact || !term.value.z) {
        return {term.value, {}};
    }
    if (auto fraction = shownFraction(term)) {
        return {fraction, {}};
    }
    return {std::nullopt, exactText(*term.exact, bracketed)};
}

// The comparison with the typed doubles decides whether the echo still applies: once a step has
// expanded or cancelled the value, its parts differ and the normal writing takes over. So 2/4 is
// echoed, but not the 1/2 it becomes.
std::optional<std::string> KivoLinearEquation::typedFractionText(Value which,
                                                                 bool bracketed) const {
    const Fraction& current = value(which);
    const Fraction& typed = typed_.at(static_cast<std::size_t>(which)).value;
    // Steps on doubles that outgrew them are dropped unwritten (see text()).
    if ((doublesOutgrown_ && !exactFractions_) || current.n == 1.0 || !current.z || !typed.z ||
        *current.z != *typed.z || current.n != typed.n) {
        return std::nullopt;
    }
    // The text must still be present, which keeps an entry of typed_ left from an earlier
    // calculation from being echoed for a field that is now empty.
    const auto& field = this->field(which).text;
    if (!field || field->find('/') == std::string::npos) {
        return std::nullopt;
    }
    const auto [top, bottom] = typedParts(which, bracketed);
    return "\\frac{" + top + "}{" + bottom + "}";
}

std::pair<std::string, std::string> KivoLinearEquation::typedParts(Value which,
                                                                   bool bracketed) const {
    const Fraction& current = value(which);
    const double numerator = current.z.value_or(0.0);
    std::string top = numberLatex(numerator, {}, {}, {}, 10, true, !bracketed);
    std::string bottom = numberLatex(current.n, {}, {}, {}, 10, true, !bracketed);
    const auto& typed = field(which).text;
    // The typed text is split only if a part was rounded or lost a digit. Each part is then judged
    // on its own, so a long denominator does not change how a short numerator is written.
    if (typed && (holdsRoundedNumber(top) || holdsRoundedNumber(bottom) ||
                  typed_.at(static_cast<std::size_t>(which)).losesDigits)) {
        const auto [typedTop, typedBottom] = fractionParts(*typed);
        top = typedPartLatex(typedTop, numerator, std::move(top), bracketed);
        bottom = typedPartLatex(typedBottom, current.n, std::move(bottom), bracketed);
    }
    return {std::move(top), std::move(bottom)};
}

std::string KivoLinearEquation::text(Value which) const {
    if (auto typed = withFraction_ ? typedFractionText(which, true) : std::nullopt) {
        return std::move(*typed);
    }
    return text(term(which));
}

std::string KivoLinearEquation::text(const Term& term) const {
    // Tested before doublesOutgrown_, so that steps computed from the typed digits are written
    // whatever that flag says.
    if (exactFractions_) {
        const ShownTerm shown = shownTerm(term, true);
        return shown.fraction ? valueText(*shown.fraction) : shown.decimal;
    }
    if (doublesOutgrown_) {
        // The calculation goes again from the typed digits: these steps are dropped unwritten.
        return {};
    }
    // Decimal mode only. Fraction mode on doubles goes straight to valueText, as its whole parts
    // are the value.
    if (!withFraction_ && term.value.z) {
        if (term.rounded) {
            return roundedNumberLatex(*term.value.z, true);
        }
        if (term.exact) {
            return exactText(*term.exact, true);
        }
    }
    return valueText(term.value);
}

// Follows the same order of cases as text(), but asks for no parentheses. The value must be given:
// the lines at the end read its numerator without a check.
std::string KivoLinearEquation::coordinateText(Value which) const {
    if (auto typed = withFraction_ ? typedFractionText(which, false) : std::nullopt) {
        return std::move(*typed);
    }
    const Term coordinate = term(which);
    Fraction value = coordinate.value;
    if (exactFractions_) {
        const ShownTerm shown = shownTerm(coordinate, false);
        if (!shown.fraction) {
            return shown.decimal;
        }
        // Only the parts are replaced here; the shared lines at the end write them, so the
        // fraction form is built in one place.
        value = *shown.fraction;
    } else if (doublesOutgrown_) {
        return {};
    } else if (!withFraction_ && coordinate.value.z && coordinate.rounded) {
        return roundedNumberLatex(*coordinate.value.z, false);
    } else if (!withFraction_ && coordinate.exact && coordinate.value.z) {
        return exactText(*coordinate.exact, false);
    }
    if (value.n == 1.0) {
        return typedText(*value.z).value_or(plainNumber(*value.z));
    }
    return "\\frac{" + plainNumber(*value.z) + "}{" + plainNumber(value.n) + "}";
}

// Typed digits come back without parentheses, so a negative value gets them here; linearValueText
// handles its own. Values with another denominator skip the search, which compares plain numbers
// only.
std::string KivoLinearEquation::valueText(const Fraction& value) const {
    if (value.z && value.n == 1.0) {
        if (const auto typed = typedText(*value.z)) {
            return *value.z < 0 ? "(" + *typed + ")" : *typed;
        }
    }
    return linearValueText(value);
}

std::string KivoLinearEquation::functionLatex(bool withX, bool withSubtraction) const {
    const std::string mText = isGiven(m_) ? text(Value::m) : "m";
    const std::string nText = isGiven(n_) ? text(Value::n) : "n";
    // Point 2 goes before point 1 for each coordinate. If neither x is given, the index of its
    // name follows the given y: with only y1 = 5 the line reads 5 on the left and x_{1} on the
    // right. The y text mirrors this.
    const std::string xText = isGiven(x2_)   ? text(Value::x2)
                              : isGiven(x1_) ? text(Value::x1)
                              : isGiven(y1_) ? "x_{1}"
                                             : "x_{2}";
    const std::string yText = isGiven(y2_)   ? text(Value::y2)
                              : isGiven(y1_) ? text(Value::y1)
                              : isGiven(x1_) ? "y_{1}"
                                             : "y_{2}";
    if (!withX && !withSubtraction) {
        return "y = " + mText + " \\cdot x + " + nText;
    }
    // With no y given, the right side can be computed directly, so the product is coloured instead
    // of a subtraction being noted.
    if (withX && withSubtraction && !isGiven(y1_) && !isGiven(y2_)) {
        return yText + " = " + colored(kRed, mText + " \\cdot " + xText) + " + " + nText;
    }
    // The note names what is subtracted from both sides. With m = 2, x = 3, y = 7 and n sought,
    // withX alone gives 7 = 2 · 3 + n with the note "- 2 · 3"; withSubtraction notes n instead and
    // takes precedence if both are set.
    std::string tail;
    if (withSubtraction) {
        tail = "\\quad | - " + nText;
    } else if (withX && (isGiven(x1_) || isGiven(x2_))) {
        tail = "\\quad | - " + mText + " \\cdot " + xText;
    }
    return yText + " = " + mText + " \\cdot " + xText + " + " + nText + " " + tail;
}

Fraction KivoLinearEquation::cancelFraction(const Fraction& value) {
    // Reset before the early returns, so divisor() reads 1 after a value that was left alone and
    // not the factor of an earlier one.
    divisor_ = 1.0;
    if (!isGiven(value)) {
        return value;
    }
    const double z = std::fabs(*value.z);
    const double n = std::fabs(value.n);
    // A part of 0 or 1 leaves nothing to cancel. The upper bounds keep the casts below in range,
    // and the negated form also turns away NaN.
    if (!(z > 1.0 && n > 1.0 && z <= kLargestExactWhole && n <= kLargestExactWhole)) {
        return value;
    }
    // The greatest common factor of the whole parts is the first factor a downward search
    // from the smaller whole part would find.
    const auto common = std::gcd(static_cast<std::int64_t>(z), static_cast<std::int64_t>(n));
    if (common < 2) {
        return value;
    }
    divisor_ = static_cast<double>(common);
    // The factor comes from absolute values, so the sign stays where it was: -6/4 has the factor 2
    // and becomes -3/2.
    return Fraction{*value.z / divisor_, value.n / divisor_};
}

Fraction KivoLinearEquation::finishFraction(double numerator, double denominator) {
    // From 2^53 on a double no longer holds every whole number.
    doublesOutgrown_ = doublesOutgrown_ || !(std::fabs(numerator) < kLargestExactWhole &&
                                             std::fabs(denominator) < kLargestExactWhole);
    // Every zero becomes 0/1, whatever its denominator, so later sums do not carry a useless
    // denominator along.
    if (numerator == 0.0) {
        divisor_ = 1.0;
        return Fraction{0.0, 1.0};
    }
    // Moves the sign to the numerator, 3/-2 becoming -3/2, so that later code finds it in one
    // place.
    if (denominator < 0.0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return cancelFraction(Fraction{numerator, denominator});
}

// Products are checked before they are summed, because two products beyond 2^53 can nearly cancel.
// finishFraction would then see a small difference and miss that digits were already lost.
double KivoLinearEquation::wholeProduct(double a, double b) {
    const double product = a * b;
    doublesOutgrown_ = doublesOutgrown_ || !(std::fabs(product) < kLargestExactWhole);
    return product;
}

Fraction KivoLinearEquation::addFractions(const Fraction& a, const Fraction& b) {
    const double za = a.z.value_or(0.0);
    const double zb = b.z.value_or(0.0);
    // Equal denominators are kept instead of multiplied, which keeps the parts small and lets
    // whole numbers over 1 add directly. Otherwise 1/6 + 1/4 gives (4 + 6)/24, cancelled to 5/12
    // with divisor 2. A missing numerator counts as 0.
    if (a.n == b.n) {
        return finishFraction(za + zb, a.n);
    }
    return finishFraction(wholeProduct(za, b.n) + wholeProduct(zb, a.n), a.n * b.n);
}

Fraction KivoLinearEquation::subtractFractions(const Fraction& a, const Fraction& b) {
    const double za = a.z.value_or(0.0);
    const double zb = b.z.value_or(0.0);
    // As in addFractions, but the order of the operands counts: 1/2 - 3/4 gives (4 - 6)/8,
    // cancelled to -1/4.
    if (a.n == b.n) {
        return finishFraction(za - zb, a.n);
    }
    return finishFraction(wholeProduct(za, b.n) - wholeProduct(zb, a.n), a.n * b.n);
}

Fraction KivoLinearEquation::multiplyFractions(const Fraction& a, const Fraction& b) {
    // The size check sees the products before cancelling, so large parts raise the flag even if
    // the cancelled result would be small. 2/3 · 9/4 gives 18/12, then 3/2 with divisor 6.
    return finishFraction(a.z.value_or(0.0) * b.z.value_or(0.0), a.n * b.n);
}

Fraction KivoLinearEquation::divideFractions(const Fraction& a, const Fraction& b) {
    // Multiplies by the reciprocal, so b must not be zero: its numerator becomes part of the
    // denominator. A negative b is put right by finishFraction: 3/4 divided by -2/5 gives 15/-8,
    // then -15/8.
    return finishFraction(a.z.value_or(0.0) * b.n, a.n * b.z.value_or(0.0));
}

} // namespace quarvel
