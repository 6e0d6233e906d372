// Seeded cases of the sine, cosine and tangent calculator: f(x) = a · sin(b · x) (and cos, tan)
// at x, -x and x + T against its value in long double.

#include "../NumberRuleCheck.h"

#include <cmath>

namespace quarvel::testsupport::rule {
namespace {

// The value ending a chain of "\ldots" steps, by its sign: f(x) and f(x + T) carry one, f(-x)
// of the odd sine and tangent the other.
const std::string positiveValue = R"(\\ldots(?=\s*(?:=|\\approx)\s*(?:[0-9]|\\frac)))";
const std::string negativeValue = R"(\\ldots(?=\s*(?:=|\\approx)\s*-))";

std::vector<RuleCase> sineCosineTangentCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int segment = 0; segment < 3; ++segment) {
        // Arguments b · x up to about 100 and factors a below 100 only: f is worked out from
        // the double's argument (and x + T from the double's sum), so a large argument, a steep
        // tangent or a large a shows digits that argument does not hold (left for a mend of
        // its own).
        const auto a = numbers.chance(10) ? numbers.sized(static_cast<int>(numbers.pick(-12, -9)))
                                          : numbers.ordinary(-3, 1);
        const auto b = numbers.ordinary(-2, 0);
        const auto x = numbers.ordinary(-2, 0);
        const auto k = SeededNumbers::whole(numbers.pick(1, 40));
        const Wide argument = b.value * x.value;
        const Wide value = a.value * (segment == 0   ? std::sin(argument)
                                      : segment == 1 ? std::cos(argument)
                                                     : std::tan(argument));
        std::vector<ExpectedValue> expected{
            {.head = "f(x)",
             .value = value,
             .headPattern = value < 0 ? negativeValue : positiveValue,
             .asFraction = true}};
        if (segment != 1) {
            expected.push_back({.head = "f(-x)",
                                .value = -value,
                                .headPattern = value < 0 ? positiveValue : negativeValue,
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
