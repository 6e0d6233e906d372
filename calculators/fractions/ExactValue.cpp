/*
 * Writes values as LaTeX or shown numbers from an exact fraction where one can be had, and falls
 * back on the double-based Digit elsewhere. Typed text is read into a Ratio first, and comparing
 * that Ratio with the Digit's own tells whether the Digit lost anything. The last functions need
 * no Digit: they format a Ratio directly, and two of them share one helper that decides between
 * decimal and fraction. Nothing here keeps state between calls.
 */
#include "calculators/fractions/ExactValue.h"

#include "core/LatexNumberText.h"
#include "core/NumberRule.h"

#include <cmath>

namespace quarvel {

std::optional<ShownNumber> exactDigitValueNumber(const Digit& digit,
                                                 const std::optional<trigonometry::Ratio>& exact,
                                                 int places) {
    if (exact) {
        // An exact fraction that yields no number is no failure here: control falls through to the
        // Digit's value.
        if (auto shown =
                wideRatioNumber(exact->numerator, exact->denominator, NumberStyle::steps(places))) {
            return shown;
        }
    }
    return digitValueNumber(digit, places);
}

std::optional<trigonometry::Ratio> exactFieldValue(const Digit& digit, std::string_view typed) {
    const auto ratio = trigonometry::Ratio::ofTyped(typed);
    return ratio ? ratio : trigonometry::Ratio::ofDigit(digit);
}

bool holdsTypedDigits(const Digit& digit, std::string_view typed) {
    // Text that is no plain typed number has no digits to lose, so it counts as held.
    if (!typedNumberLatex(typed)) {
        return true;
    }
    const auto exact = trigonometry::Ratio::ofTyped(typed);
    return exact && trigonometry::Ratio::ofDigit(digit) == exact;
}

std::string typedTermLatex(const Digit& digit, std::string_view typed, std::string latex) {
    // Only a Digit with z set, n equal to 1 and no constants can be replaced by its typed text;
    // any other form keeps the given LaTeX.
    if (!digit.z || digit.n != 1.0 || !digit.zConstants.empty()) {
        return latex;
    }
    // Two empty optionals compare equal, so a term with no Ratio on either side goes on to
    // typedInputLatex.
    if (trigonometry::Ratio::ofTyped(typed) != trigonometry::Ratio::ofDigit(digit)) {
        return typedNumberLatex(typed).value_or(std::move(latex));
    }
    return typedInputLatex(std::move(latex), typed);
}

std::string exactFractionLatex(const Digit& digit, const std::optional<trigonometry::Ratio>& exact,
                               std::string latex) {
    if (!exact || trigonometry::Ratio::ofDigit(digit) == exact) {
        return latex;
    }
    return roundedLatex(std::move(latex));
}

namespace {

std::string bracketedIfNegative(const ShownNumber& number) {
    const std::string text = markedLatex(number);
    return number.latex.starts_with('-') ? "(" + text + ")" : text;
}

} // namespace

std::optional<trigonometry::Ratio> exactPower(std::optional<trigonometry::Ratio> base,
                                              std::optional<double> exponent) {
    // Beyond this a power of any base but 0 and ±1 outgrows a Ratio anyway.
    constexpr double largestExponent = 4096.0;
    // This must come before the cast to unsigned, which is undefined for out-of-range values. NaN
    // passes both range tests but fails the trunc comparison, as it is unequal to itself.
    if (!base || !exponent || *exponent < 0.0 || *exponent > largestExponent ||
        std::trunc(*exponent) != *exponent) {
        return std::nullopt;
    }
    auto left = static_cast<unsigned>(*exponent);
    // Starting at 1 makes exponent 0 give 1 for every base, 0 included.
    std::optional<trigonometry::Ratio> power = trigonometry::Ratio{1, 1};
    // By squaring: the squares are only taken while a bit of the exponent is left.
    while (left > 0 && power && base) {
        if (left % 2 == 1) {
            power = trigonometry::times(*power, *base);
        }
        left /= 2;
        // Squaring once more after the last bit could outgrow a Ratio and discard a finished
        // result. For 3^5, power becomes 3, base goes to 9 and 81, then power is 243 and the loop
        // ends.
        if (left > 0) {
            base = trigonometry::times(*base, *base);
        }
    }
    // An empty base means a square failed with bits still left, so power is then only a partial
    // product.
    return power && base ? power : std::nullopt;
}

std::string exactRatioNumberLatex(const trigonometry::Ratio& ratio, int places) {
    const auto style = NumberStyle::steps(places);
    const auto decimal = wideRatioNumber(ratio.numerator, ratio.denominator, style);
    return decimal ? bracketedIfNegative(*decimal) : "?";
}

namespace {

// An exact fraction's own form (its decimal where that ends within the places or no exact
// fraction can be written, else the fraction) and, beside a fraction, its rounded decimal.
struct RatioForms {
    std::string exact;
    // Empty when exact already says everything.
    std::optional<std::string> roundedDecimal;
};

RatioForms ratioForms(const trigonometry::Ratio& ratio, int places) {
    const auto style = NumberStyle::steps(places);
    const auto decimal = wideRatioNumber(ratio.numerator, ratio.denominator, style);
    if (!decimal) {
        return {"?", std::nullopt};
    }
    // A whole ratio stays a decimal even when rounded, so no fraction over 1 is written.
    if (decimal->isExact || ratio.isWhole()) {
        return {bracketedIfNegative(*decimal), std::nullopt};
    }
    const auto top = wideRatioNumber(ratio.numerator, 1, style);
    const auto bottom = wideRatioNumber(ratio.denominator, 1, style);
    // A fraction with a rounded part would pass for exact, so the marked decimal stands alone
    // instead.
    if (!top || !bottom || !top->isExact || !bottom->isExact) {
        return {bracketedIfNegative(*decimal), std::nullopt};
    }
    return {"\\frac{" + top->latex + "}{" + bottom->latex + "}", bracketedIfNegative(*decimal)};
}

} // namespace

std::string exactRatioLatex(const trigonometry::Ratio& ratio, int places) {
    auto forms = ratioForms(ratio, places);
    return forms.roundedDecimal ? forms.exact + " = " + *forms.roundedDecimal
                                : std::move(forms.exact);
}

std::string exactRatioTermLatex(const trigonometry::Ratio& ratio, int places) {
    return ratioForms(ratio, places).exact;
}

} // namespace quarvel
