// Seeded cases of the power calculators: powers and roots of ordinary bases against their values
// in long double.

#include "../NumberRuleCheck.h"

#include <cmath>

namespace quarvel::testsupport::rule {
namespace {

// The result follows the power's exponent: "1.5^{2} = 2.25", "\left(\frac{-7}{3}\right)^{3}",
// or the fraction it is, whose parts may be a \cdot 10^{n}: "0.1318^{5} =
// \frac{124287391407299}{3.125 \cdot 10^{18}} \approx 0.00004", a negative one with its sign in
// front.
const std::string afterExponent =
    R"(\^\{-?[0-9]+\}(?:\s*=\s*-?\\frac\{(?:[^{}]|\{[^{}]*\})*\}\{(?:[^{}]|\{[^{}]*\})*\})?)";

// c · x^a with a whole exponent, in the first mode of the advanced calculator.
std::vector<RuleCase> advancedPowerCases(SeededNumbers& numbers) {
    const auto base = numbers.ordinary(-2, 2);
    const auto factor = numbers.ordinary(-1, 2);
    const auto exponent = numbers.pick(0, 5);
    const Wide value = factor.value * std::pow(base.value, static_cast<Wide>(exponent));
    return {{0,
             0,
             {{"aTextField", std::to_string(exponent)},
              {"xTextField", base.text},
              {"c1TextField", factor.text}},
             {{.head = "", .value = value, .headPattern = afterExponent}}}};
}

// x^a with a whole exponent, and the odd k-th root of a (one real root), which may be shown as a
// quotient of roots first.
std::vector<RuleCase> simplePowerCases(SeededNumbers& numbers) {
    const auto base = numbers.ordinary(-2, 2);
    const auto exponent = numbers.pick(0, 5);
    const auto radicand = numbers.ordinary(-2, 4, false);
    const auto index = numbers.oneOf(std::vector<long long>{3, 5});
    const Wide root = std::pow(radicand.value, 1.0L / static_cast<Wide>(index));
    return {
        {0,
         0,
         {{"xTextField", base.text}, {"aTextField", std::to_string(exponent)}},
         {{.head = "",
           .value = std::pow(base.value, static_cast<Wide>(exponent)),
           .headPattern = afterExponent,
           .asFraction = true}}},
        {0,
         1,
         {{"xTextField", radicand.text}, {"aTextField", std::to_string(index)}},
         {{.head = "",
           .value = root,
           .headPattern = R"(\\sqrt\[[0-9]+\]\{(?:[^{}]|\{[^{}]*\})*\})",
           .asFraction = true}}},
    };
}

[[maybe_unused]] const bool registered =
    addRuleCases(AppKey::APC, advancedPowerCases) && addRuleCases(AppKey::SPC, simplePowerCases);

} // namespace
} // namespace quarvel::testsupport::rule
