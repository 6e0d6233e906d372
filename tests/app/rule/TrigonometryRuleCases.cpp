// Seeded cases of the sine, cosine and tangent calculator: f(x) = a · sin(b · x) (and cos, tan)
// at x, -x and x + T, with ordinary and hostile factors and arguments, against the value of the
// exact typed fractions worked out in quadruple precision.

#include "../NumberRuleCheck.h"

#include <charconv>
#include <optional>
#include <quadmath.h>

namespace quarvel::testsupport::rule {
namespace {

__extension__ typedef __int128 Whole;
__extension__ typedef __float128 Quad;

// The value ending a chain of "\ldots" steps, by its sign: f(x) and f(x + T) carry one, f(-x)
// of the odd sine and tangent the other.
const std::string positiveValue = R"(\\ldots(?=\s*(?:=|\\approx)\s*(?:[0-9]|\\frac)))";
const std::string negativeValue = R"(\\ldots(?=\s*(?:=|\\approx)\s*-))";

struct Fraction {
    Whole numerator = 0;
    Whole denominator = 1;
};

std::optional<Whole> wholeOf(std::string_view digits) {
    Whole value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9' || __builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, c - '0', &value)) {
            return std::nullopt;
        }
    }
    return value;
}

// "-3/4", "0.125", "12" as the fraction they stand for.
std::optional<Fraction> fractionOf(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    Fraction result;
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        const auto numerator = wholeOf(text.substr(0, slash));
        const auto denominator = wholeOf(text.substr(slash + 1));
        if (!numerator || !denominator || *denominator == 0) {
            return std::nullopt;
        }
        result = {*numerator, *denominator};
    } else {
        const auto point = text.find('.');
        const std::string digits =
            point == std::string_view::npos
                ? std::string(text)
                : std::string(text.substr(0, point)) + std::string(text.substr(point + 1));
        const auto numerator = wholeOf(digits);
        if (!numerator) {
            return std::nullopt;
        }
        result.numerator = *numerator;
        for (std::size_t i = point == std::string_view::npos ? text.size() : point + 1;
             i < text.size(); ++i) {
            result.denominator *= 10;
        }
    }
    if (negative) {
        result.numerator = -result.numerator;
    }
    return result;
}

// f(p / q) from its whole part w and the rest r: sin(w + r) = sin w cos r + cos w sin r, so
// that no rounding of the argument enters beyond the 113 bits of the rest.
Wide functionOf(int segment, Whole numerator, Whole denominator) {
    const Quad whole = static_cast<Quad>(numerator / denominator);
    const Quad rest = static_cast<Quad>(numerator % denominator) / static_cast<Quad>(denominator);
    const Quad sine = sinq(whole) * cosq(rest) + cosq(whole) * sinq(rest);
    const Quad cosine = cosq(whole) * cosq(rest) - sinq(whole) * sinq(rest);
    return static_cast<Wide>(segment == 0 ? sine : segment == 1 ? cosine : sine / cosine);
}

std::optional<Wide> referenceValue(int segment, const TypedNumber& a, const TypedNumber& b,
                                   const TypedNumber& x) {
    const auto fa = fractionOf(a.text);
    const auto fb = fractionOf(b.text);
    const auto fx = fractionOf(x.text);
    if (!fa || !fb || !fx) {
        return std::nullopt;
    }
    Whole numerator = 0;
    Whole denominator = 0;
    if (__builtin_mul_overflow(fb->numerator, fx->numerator, &numerator) ||
        __builtin_mul_overflow(fb->denominator, fx->denominator, &denominator)) {
        return std::nullopt;
    }
    return functionOf(segment, numerator, denominator) *
           (static_cast<Wide>(fa->numerator) / static_cast<Wide>(fa->denominator));
}

std::vector<RuleCase> sineCosineTangentCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int segment = 0; segment < 3; ++segment) {
        // Factors and arguments from 10^-12 to 10^24, steep tangents and values near a zero
        // among them.
        const auto a = numbers.any(25);
        const auto b = numbers.any(25);
        const auto x = numbers.any(25);
        const auto k = SeededNumbers::whole(numbers.pick(1, 40));
        const auto value = referenceValue(segment, a, b, x);
        if (!value) {
            continue;
        }
        std::vector<ExpectedValue> expected{
            {.head = "f(x)",
             .value = *value,
             .headPattern = *value < 0 ? negativeValue : positiveValue,
             .asFraction = true}};
        if (segment != 1) {
            expected.push_back({.head = "f(-x)",
                                .value = -*value,
                                .headPattern = *value < 0 ? positiveValue : negativeValue,
                                .asFraction = true});
        }
        cases.push_back(
            {0, segment, {{"a", a.text}, {"b", b.text}, {"k", k.text}, {"x", x.text}}, expected});
    }
    return cases;
}

[[maybe_unused]] const bool registered = addRuleCases(AppKey::SCT, sineCosineTangentCases);

} // namespace
} // namespace quarvel::testsupport::rule
