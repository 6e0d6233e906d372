// Seeded cases of the Pythagoras calculator: the hypotenuse from two legs and a leg from the
// hypotenuse and the other leg, against their values in long double. Sides come ordinary,
// hostile and near-degenerate (a leg that is all but the hypotenuse).

#include "../NumberRuleCheck.h"

#include <cmath>
#include <utility>

namespace quarvel::testsupport::rule {
namespace {

// The root's value: "\sqrt{676.5625} \approx 26.0108 \approx c"; the radicand nests braces up
// to three deep ("\sqrt{{{3 \cdot 10^{-24}}}}").
std::string nestedBraces(int depth) {
    return depth == 0 ? R"(\{[^{}]*\})" : R"(\{(?:[^{}]|)" + nestedBraces(depth - 1) + R"()*\})";
}
const std::string afterRoot = R"(\\sqrt)" + nestedBraces(3);

std::vector<RuleCase> pythagorasCases(SeededNumbers& numbers) {
    static const std::vector<std::pair<TypedNumber, TypedNumber>> nearDegenerate = {
        {{"0.9999999", 0.9999999L}, {"1", 1}},
        {{"1", 1}, {"1000000000000", 1e12L}},
        {{"999999999999", 999999999999.0L}, {"1000000000000", 1e12L}},
        {{"0.000000000001", 1e-12L}, {"0.000000000002", 2e-12L}},
    };
    // Legs of very different sizes now and then: the short one's square is lost beside the
    // long one's in a double, not in the hypotenuse.
    const bool farApart = numbers.chance(30);
    const auto a = farApart ? numbers.ordinary(0, 2, false) : numbers.any(20, false);
    const auto b =
        farApart ? SeededNumbers::decimal(numbers.pick(1, 9), -static_cast<int>(numbers.pick(4, 9)))
                 : numbers.any(20, false);
    std::vector<RuleCase> cases{{0,
                                 -1,
                                 {{"a", a.text}, {"b", b.text}},
                                 {{.head = "",
                                   .value = std::sqrt(a.value * a.value + b.value * b.value),
                                   .headPattern = afterRoot}}}};
    // A leg from the hypotenuse: the larger of two seeded sides, or a near-degenerate pair.
    auto [leg, hypotenuse] = numbers.chance(40)
                                 ? numbers.oneOf(nearDegenerate)
                                 : std::pair{numbers.any(20, false), numbers.any(20, false)};
    if (leg.value > hypotenuse.value) {
        std::swap(leg, hypotenuse);
    }
    if (leg.value < hypotenuse.value) {
        cases.push_back(
            {0,
             -1,
             {{"b", leg.text}, {"c", hypotenuse.text}},
             {{.head = "",
               .value = std::sqrt((hypotenuse.value - leg.value) * (hypotenuse.value + leg.value)),
               .headPattern = afterRoot}}});
    }
    return cases;
}

[[maybe_unused]] const bool registered = addRuleCases(AppKey::PY, pythagorasCases);

} // namespace
} // namespace quarvel::testsupport::rule
