#include "calculators/quadratics/PQTypedSolution.h"

#include "calculators/trigonometry/ExactAngle.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/WideNumber.h"
#include "platform/foundation/NumberText.h"

#include <cmath>
#include <optional>
#include <string>

namespace quarvel {
namespace {

using trigonometry::Ratio;

// A number of the solution: its fraction where the typed digits give one that fits, and its
// value to 113 bits in any case.
struct Worked {
    std::optional<Ratio> exact;
    WideReal value = 0;
};

// A typed coefficient's numerator and, for a fraction, its denominator.
struct TypedParts {
    std::string_view numerator;
    std::optional<std::string_view> denominator;
};

TypedParts typedParts(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        return {text, std::nullopt};
    }
    return {text.substr(0, slash), text.substr(slash + 1)};
}

std::optional<WideReal> typedValue(std::string_view text) {
    const auto parts = typedParts(text);
    if (!parts.denominator) {
        return wideNumberValue(text);
    }
    const auto numerator = wideNumberValue(parts.numerator);
    const auto denominator = wideNumberValue(*parts.denominator);
    if (!numerator || !denominator || *denominator == 0) {
        return std::nullopt;
    }
    return *numerator / *denominator;
}

Worked typedWorked(std::string_view text) {
    return {Ratio::ofTyped(text), typedValue(text).value_or(0)};
}

Worked plus(const Worked& a, const Worked& b) {
    return {a.exact && b.exact ? trigonometry::plus(*a.exact, *b.exact) : std::nullopt,
            a.value + b.value};
}

Worked times(const Worked& a, const Worked& b) {
    return {a.exact && b.exact ? trigonometry::times(*a.exact, *b.exact) : std::nullopt,
            a.value * b.value};
}

// The root of a radicand that is not negative; a long double's root made good to 113 bits by
// one Newton step.
Worked squareRoot(const Worked& radicand) {
    if (radicand.value <= 0) {
        return {Ratio{}, 0};
    }
    const auto near = static_cast<WideReal>(std::sqrt(static_cast<long double>(radicand.value)));
    const WideReal root = (near + radicand.value / near) / 2;
    return {radicand.exact ? trigonometry::squareRoot(*radicand.exact) : std::nullopt, root};
}

// The number as the rule writes it with these places, marked when rounded.
ShownNumber shown(const Worked& number, int places) {
    const auto style = NumberStyle::steps(places);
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

std::string latex(const Worked& number, int places = mostShownPlaces) {
    return markedLatex(shown(number, places));
}

// Negative numbers in parentheses, as the other p-q steps write them.
std::string bracketed(const std::string& text) {
    return text.starts_with('-') ? "(" + text + ")" : text;
}

// A typed coefficient as typed: "0.999999999999999951", "\frac{1}{3}", "(-2)".
std::string typedLatex(std::string_view text) {
    const auto part = [](std::string_view piece) {
        return bracketed(typedNumberLatex(piece).value_or(std::string(piece)));
    };
    const auto parts = typedParts(text);
    if (!parts.denominator) {
        return part(text);
    }
    return "\\frac{" + part(parts.numerator) + "}{" + part(*parts.denominator) + "}";
}

} // namespace

bool holdsDigitsBeyondDouble(std::string_view text) {
    const auto parts = typedParts(text);
    for (const auto part : {parts.numerator, parts.denominator.value_or(std::string_view{})}) {
        if (part.empty() || !typedNumberLatex(part)) {
            continue;
        }
        const auto value = platform::strictStrtod(part);
        const auto typed = Ratio::ofTyped(part);
        const auto held = value ? Ratio::ofDigits(*value) : std::nullopt;
        if (!typed || !held || *typed != *held) {
            return true;
        }
    }
    return false;
}

void writeTypedPQSolution(KivoStringOutput& output, std::string_view pText,
                          std::string_view qText) {
    const auto add = [&output](const std::string& name, std::string latex) {
        output.addStep(output.nextStepTitle(name), std::move(latex));
    };
    const auto bigP = typedLatex(pText);
    const auto bigQ = typedLatex(qText);
    add(LocalizedString::quadraticEquation(),
        "0 = x^2 + p \\cdot x + q = x^2 + " + bigP + " \\cdot x + " + bigQ);
    add(LocalizedString::pqFormula(),
        "x_{1,2} = - \\frac{p}{2} \\pm \\sqrt{ \\left( \\frac{p}{2} \\right)^2 -q}");
    add(LocalizedString::insert(), "x_{1,2} = - \\frac{" + bigP +
                                       "}{2} \\pm \\sqrt{ \\left( \\frac{" + bigP +
                                       "}{2} \\right)^2 -  " + bigQ + "}");

    const Worked p = typedWorked(pText);
    const Worked q = typedWorked(qText);
    const Worked m = times(p, {Ratio::of(-1, 2), WideReal(-0.5)});
    const Worked minusQ = times(q, {Ratio{-1, 1}, WideReal(-1)});
    const Worked radicand = plus(times(m, m), minusQ);
    const auto bigM = latex(m);
    const auto bigR = bracketed(latex(radicand));
    add(LocalizedString::calculateVerb(), "x_{1,2} = " + bigM + " \\pm \\sqrt{" + bigR + "}");
    if (radicand.value < 0) {
        output.addStep(LocalizedString::result(),
                       "\\begin{eqalign} x_1 &=  " + bigM + " + \\sqrt{" + bigR +
                           "} \\\\ x_2 &=  " + bigM + " - \\sqrt{" + bigR + "}\\end{eqalign} ");
        return;
    }
    const Worked root = squareRoot(radicand);
    const auto bigS = latex(root);
    add(LocalizedString::extractARoot(), "x_{1,2} = " + bigM + " \\pm " + bigS);

    Worked x1 = plus(m, root);
    Worked x2 = plus(m, times(root, {Ratio{-1, 1}, WideReal(-1)}));
    // Without fractions the root of smaller magnitude is q divided by the other: m ± root
    // would cancel its digits away.
    if (!x1.exact && q.value != 0) {
        if (m.value < 0 && x2.value != 0) {
            x1.value = q.value / x2.value;
        } else if (m.value > 0 && x1.value != 0) {
            x2.value = q.value / x1.value;
        }
    }
    add(LocalizedString::addition(), "x_1 = " + bigM + " + " + bigS + " = " + latex(x1));
    add(LocalizedString::subtraction(), "x_2 = " + bigM + " - " + bigS + " = " + latex(x2));
    output.addStep(LocalizedString::result(),
                   "x_1 = " + latex(x1, 3) + " \\quad x_2 = " + latex(x2, 3));
}

} // namespace quarvel
