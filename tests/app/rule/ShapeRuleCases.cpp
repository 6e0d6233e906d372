// Seeded cases of the shape and angle calculators: the sphere, the right and the arbitrary
// triangle and the unit circle, each against its value worked out in long double. Sides come
// ordinary, hostile and near-degenerate (flat and needle-like triangles).

#include "../NumberRuleCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <quadmath.h>
#include <tuple>
#include <utility>

namespace quarvel::testsupport::rule {
namespace {

constexpr Wide pi = std::numbers::pi_v<Wide>;
constexpr int networkPlaces = 2;

// The value after the last relation of the symbol's own step ("V = \frac{4}{3} ... \approx
// 113.10\,\mathrm{m}^{3}").
ExpectedValue networkValue(const std::string& latex, Wide value) {
    return {"", value, 1e-16L, "(?:^|\\s)" + latex + " = [^\\n]*"};
}

std::vector<RuleCase> sphereCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int round = 0; round < 2; ++round) {
        const auto r = numbers.any(20, false);
        cases.push_back({0,
                         -1,
                         {{"r", r.text}},
                         {networkValue("V", 4 * pi * r.value * r.value * r.value / 3),
                          networkValue("O", 4 * pi * r.value * r.value)},
                         networkPlaces});
    }
    // A sector of any angle the field takes, reflex ones too: never refused.
    const auto r = numbers.ordinary(-1, 2, false);
    const auto alpha = numbers.chance(50) ? SeededNumbers::whole(numbers.pick(1, 360))
                                          : SeededNumbers::decimal(numbers.pick(1, 359999), -3);
    cases.push_back({0,
                     -1,
                     {{"r", r.text}, {"alpha", alpha.text}},
                     {networkValue(R"(A_\{S\})", pi * r.value * r.value * alpha.value / 360),
                      networkValue("l", pi * r.value * alpha.value / 180)},
                     networkPlaces});
    return cases;
}

std::vector<RuleCase> rightTriangleCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int round = 0; round < 2; ++round) {
        const auto a = numbers.any(20, false);
        const auto b = numbers.any(20, false);
        cases.push_back({0,
                         -1,
                         {{"a", a.text}, {"b", b.text}},
                         {networkValue("A", a.value * b.value / 2)},
                         networkPlaces});
    }
    return cases;
}

// The area from three sides by Heron's formula in the form that keeps flat and needle-like
// triangles (sides sorted, every difference taken before a product).
Wide heronArea(const TypedNumber& a, const TypedNumber& b, const TypedNumber& c) {
    std::array<WideReal, 3> s{wideValue(a), wideValue(b), wideValue(c)};
    std::ranges::sort(s, std::greater<>());
    const auto [x, y, z] = s;
    return static_cast<Wide>(sqrtq((x + (y + z)) * (z - (x - y)) * (z + (x - y)) * (x + (y - z))) /
                             4);
}

std::vector<RuleCase> arbitraryTriangleCases(SeededNumbers& numbers) {
    static const std::vector<std::array<TypedNumber, 3>> nearDegenerate = {
        {{{"1", 1}, {"1", 1}, {"1.9999", 1.9999L}}},
        {{{"1000000000000000", 1e15L}, {"1000000000000000", 1e15L}, {"1", 1}}},
        {{{"3", 3}, {"4", 4}, {"6.999999", 6.999999L}}},
        {{{"0.000001", 1e-6L}, {"1000", 1000}, {"1000", 1000}}},
    };
    std::vector<RuleCase> cases;
    for (int round = 0; round < 3; ++round) {
        std::array<TypedNumber, 3> sides{numbers.any(20, false), numbers.any(20, false),
                                         numbers.ordinary(-3, 4, false)};
        // The third side within the other two: their sum less a fraction of their difference.
        const Wide low = std::fabs(sides[0].value - sides[1].value);
        const Wide high = sides[0].value + sides[1].value;
        if (!(sides[2].value > low && sides[2].value < high)) {
            const long long eighths = numbers.pick(1, 7);
            const Wide third = low + (high - low) * static_cast<Wide>(eighths) / 8;
            // Beyond 2^53 a whole number a double holds: a pupil can type no other.
            sides[2] = numbers.chance(50) && third < 1e9L
                           ? SeededNumbers::decimal(std::llround(third * 1000), -3)
                           : SeededNumbers::whole(std::llround(static_cast<double>(third)));
        }
        if (numbers.chance(30)) {
            sides = numbers.oneOf(nearDegenerate);
        }
        const auto& [a, b, c] = sides;
        if (!(c.value > std::fabs(a.value - b.value) && c.value < a.value + b.value)) {
            continue;
        }
        cases.push_back({0,
                         -1,
                         {{"a", a.text}, {"b", b.text}, {"c", c.text}},
                         {networkValue("A", heronArea(a, b, c))},
                         networkPlaces});
    }
    return cases;
}

// The isosceles triangle from its leg a and its base c: flat ones (c all but 2a) and needles (a
// base far shorter than the legs) among them.
std::vector<RuleCase> isoscelesTriangleCases(SeededNumbers& numbers) {
    static const std::vector<std::pair<TypedNumber, TypedNumber>> nearDegenerate = {
        {{"1", 1}, {"1.9999", 1.9999L}},
        {{"1000", 1000}, {"0.000001", 1e-6L}},
        {{"1000000000000", 1e12L}, {"1999999999999", 1999999999999.0L}},
        {{"0.5", 0.5L}, {"0.999999", 0.999999L}},
    };
    std::vector<RuleCase> cases;
    for (int round = 0; round < 3; ++round) {
        auto leg = numbers.any(20, false);
        auto base = numbers.any(20, false);
        if (!(base.value < 2 * leg.value)) {
            const Wide shorter = 2 * leg.value * static_cast<Wide>(numbers.pick(1, 7)) / 8;
            base = shorter < 1e9L && shorter >= 1e-3L
                       ? SeededNumbers::decimal(std::llround(shorter * 1000), -3)
                       : SeededNumbers::whole(std::llround(shorter));
        }
        if (numbers.chance(30)) {
            std::tie(leg, base) = numbers.oneOf(nearDegenerate);
        }
        if (!(base.value > 0 && base.value < 2 * leg.value)) {
            continue;
        }
        const Wide a = leg.value;
        const Wide c = base.value;
        cases.push_back({0,
                         -1,
                         {{"a", leg.text}, {"c", base.text}},
                         {networkValue("A", c / 4 * std::sqrt((2 * a - c) * (2 * a + c))),
                          networkValue("U", 2 * a + c)},
                         networkPlaces});
    }
    return cases;
}

// sin of α degrees, exact where the angle less its turns lies on an axis.
Wide sineOfDegrees(Wide degrees) {
    const Wide reduced = std::fmod(degrees, Wide{360});
    if (std::fmod(reduced, Wide{180}) == 0) {
        return 0;
    }
    return std::sin(reduced * pi / 180);
}

std::vector<RuleCase> unitCircleCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int round = 0; round < 3; ++round) {
        const auto alpha =
            round == 0 ? SeededNumbers::whole(numbers.pick(-720, 720)) : numbers.ordinary(-3, 4);
        cases.push_back({0,
                         -1,
                         {{"α", alpha.text}},
                         {{"\\sin(\\alpha)", sineOfDegrees(alpha.value), 1e-15L},
                          {"\\cos(\\alpha)", sineOfDegrees(alpha.value + 90), 1e-15L}}});
    }
    return cases;
}

[[maybe_unused]] const bool registered =
    addRuleCases(AppKey::SC, sphereCases) && addRuleCases(AppKey::RT, rightTriangleCases) &&
    addRuleCases(AppKey::AT, arbitraryTriangleCases) &&
    addRuleCases(AppKey::IT, isoscelesTriangleCases) && addRuleCases(AppKey::UC, unitCircleCases);

} // namespace
} // namespace quarvel::testsupport::rule
