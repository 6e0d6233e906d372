/*
 * Carries each number along two tracks, an optional exact fraction and a wide value that is worked
 * out regardless. Typed text enters through typedWorked, the arithmetic works both tracks side by
 * side, and shownWorked picks the track to write from. Once an operand has lost its fraction, sums
 * and products built on it have none either, while their values go on.
 */
#include "calculators/trigonometry/WorkedNumber.h"

#include "core/NumberRule.h"

#include <cmath>

namespace quarvel::trigonometry {

namespace {

std::optional<WideReal> typedValue(std::string_view text) {
    const auto parts = typedParts(text);
    if (!parts.denominator) {
        return wideNumberValue(text);
    }
    const auto numerator = wideNumberValue(parts.numerator);
    const auto denominator = wideNumberValue(*parts.denominator);
    // A zero denominator counts as no number, so typedWorked gives "1/0" the value 0.
    if (!numerator || !denominator || *denominator == 0) {
        return std::nullopt;
    }
    return *numerator / *denominator;
}

} // namespace

TypedParts typedParts(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        return {text, std::nullopt};
    }
    return {text.substr(0, slash), text.substr(slash + 1)};
}

Worked typedWorked(std::string_view text) {
    return {Ratio::ofTyped(text), typedValue(text).value_or(0)};
}

Worked wholeWorked(long long value) {
    return {Ratio{value, 1}, static_cast<WideReal>(value)};
}

Worked plus(const Worked& a, const Worked& b) {
    return {a.exact && b.exact ? trigonometry::plus(*a.exact, *b.exact) : std::nullopt,
            a.value + b.value};
}

Worked times(const Worked& a, const Worked& b) {
    return {a.exact && b.exact ? trigonometry::times(*a.exact, *b.exact) : std::nullopt,
            a.value * b.value};
}

Worked negated(const Worked& a) {
    return times(a, wholeWorked(-1));
}

Worked squareRoot(const Worked& radicand) {
    // Zero must leave here too, because the Newton step below divides by the root.
    if (radicand.value <= 0) {
        return {Ratio{}, 0};
    }
    // A long double's root made good to 113 bits by one Newton step.
    const auto near = static_cast<WideReal>(std::sqrt(static_cast<long double>(radicand.value)));
    const WideReal root = (near + radicand.value / near) / 2;
    return {radicand.exact ? trigonometry::squareRoot(*radicand.exact) : std::nullopt, root};
}

ShownNumber shownWorked(const Worked& number, int places) {
    const auto style = NumberStyle::steps(places);
    // The fraction is tried first. If it is absent or wideRatioNumber gives nothing, the value is
    // written instead, with `rounded` forced on so that it is not taken for exact.
    if (number.exact) {
        if (auto decimal =
                wideRatioNumber(number.exact->numerator, number.exact->denominator, style)) {
            return *decimal;
        }
    }
    auto rounded = style;
    rounded.rounded = true;
    return writtenNumber(static_cast<long double>(number.value), rounded);
}

std::string workedLatex(const Worked& number, int places) {
    return markedLatex(shownWorked(number, places));
}

std::string bracketedNegative(const std::string& text) {
    return text.starts_with('-') ? "(" + text + ")" : text;
}

std::string typedLatex(std::string_view text) {
    const auto part = [](std::string_view piece) {
        return bracketedNegative(typedNumberLatex(piece).value_or(std::string(piece)));
    };
    // Numerator and denominator are bracketed separately, so "-3/4" becomes "\frac{(-3)}{4}".
    const auto parts = typedParts(text);
    if (!parts.denominator) {
        return part(text);
    }
    return "\\frac{" + part(parts.numerator) + "}{" + part(*parts.denominator) + "}";
}

std::string negatedNumberLatex(const std::string& latex) {
    if (latex == "0") {
        return latex;
    }
    // Taking an existing "-" away avoids a double sign: "-3" gives "3" and "3" gives "-3".
    return latex.starts_with('-') ? latex.substr(1) : "-" + latex;
}

} // namespace quarvel::trigonometry
