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

// Typed values of 12 to 25 digits, whose doubles are other values: c1 · x^a, and the sum
// c1 · x^a + c2 · x^b worked out term by term.
std::vector<RuleCase> longAdvancedPowerCases(SeededNumbers& numbers) {
    const auto base = numbers.longDecimal();
    const auto factor = numbers.longDecimal();
    const auto second = numbers.longDecimal();
    const auto a = numbers.pick(0, 4);
    auto b = numbers.pick(0, 4);
    if (b == a) {
        b = a + 1;
    }
    const auto power = [&base](long long exponent) {
        return std::pow(base.value, static_cast<Wide>(exponent));
    };
    return {{0,
             0,
             {{"aTextField", std::to_string(a)},
              {"xTextField", base.text},
              {"c1TextField", factor.text}},
             {{.head = "", .value = factor.value * power(a), .headPattern = afterExponent}}},
            {0,
             3,
             {{"aTextField", std::to_string(a)},
              {"bTextField", std::to_string(b)},
              {"xTextField", base.text},
              {"c1TextField", factor.text},
              {"c2TextField", second.text}},
             {{.head = "",
               .value = factor.value * power(a) + second.value * power(b),
               .headPattern = afterExponent,
               .mayBeRounded = true}}}};
}

// A root's result line; not its second, negative root ("\sqrt[2]{4} = -2").
const std::string positiveRoot =
    R"(\\sqrt\[[0-9]+\]\{(?:[^{}]|\{[^{}]*\})*\}(?!\s*(?:=|\\approx)\s*-))";

// x^a with a whole exponent, and the odd k-th root of a (one real root), which may be shown as a
// quotient of roots first.
std::vector<RuleCase> simplePowerCases(SeededNumbers& numbers) {
    const auto base = numbers.ordinary(-2, 2);
    const auto exponent = numbers.pick(0, 5);
    const auto radicand = numbers.ordinary(-2, 4, false);
    const auto index = numbers.oneOf(std::vector<long long>{3, 5});
    const Wide root = std::pow(radicand.value, 1.0L / static_cast<Wide>(index));
    // Beside a square or higher power k^n, a radicand a little off it: its root is no decimal
    // that ends, whatever a double rounds it to. Every index; an even one has a second,
    // negative root.
    const auto near = static_cast<int>(numbers.pick(2, 9));
    long long power = 1;
    const auto whole = numbers.pick(2, 5);
    for (int i = 0; i < near; ++i) {
        power *= whole;
    }
    const int places = static_cast<int>(numbers.pick(6, 12));
    const auto radicandNear = SeededNumbers::decimal(
        power * SeededNumbers::power10(places) + (numbers.chance(50) ? 1 : -1), -places);
    std::vector<RuleCase> cases = {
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
         {{.head = "", .value = root, .headPattern = positiveRoot, .asFraction = true}}},
    };
    cases.push_back({0,
                     1,
                     {{"xTextField", radicandNear.text}, {"aTextField", std::to_string(near)}},
                     {{.head = "",
                       .value = std::pow(radicandNear.value, 1.0L / static_cast<Wide>(near)),
                       .headPattern = positiveRoot,
                       .asFraction = true}}});
    return cases;
}

[[maybe_unused]] const bool registered = addRuleCases(AppKey::APC, advancedPowerCases) &&
                                         addRuleCases(AppKey::APC, longAdvancedPowerCases) &&
                                         addRuleCases(AppKey::SPC, simplePowerCases);

} // namespace
} // namespace quarvel::testsupport::rule
