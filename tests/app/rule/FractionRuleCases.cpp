// Seeded cases of the fraction calculators: the simple fraction calculator, reducing fractions,
// the rule of proportion and percentages, each against its value worked out in long double.

#include "../NumberRuleCheck.h"

namespace quarvel::testsupport::rule {
namespace {

// A fraction as the steps write it before its decimal value (one brace level inside, no ":" of a
// division step).
const std::string fractionHead =
    R"(\\frac\{[^{}:]*(?:\{[^{}]*\}[^{}:]*)*\}\{[^{}:]*(?:\{[^{}]*\}[^{}:]*)*\})";

ExpectedValue valueAfterFraction(Wide value) {
    return {"", value, 1e-16L, fractionHead};
}

// a/b ∘ c/d for each operation, every field a number of any kind.
std::vector<RuleCase> simpleFractionCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int operation = 0; operation < 4; ++operation) {
        const auto a = numbers.any();
        const auto b = numbers.any();
        const auto c = numbers.any();
        const auto d = numbers.any();
        const Wide first = a.value / b.value;
        const Wide second = c.value / d.value;
        const Wide results[] = {first + second, first - second, first * second, first / second};
        cases.push_back({0,
                         operation,
                         {{"a", a.text}, {"b", b.text}, {"c", c.text}, {"d", d.text}},
                         {valueAfterFraction(results[operation])}});
    }
    return cases;
}

// What reducing accepts: whole numbers, decimals of up to ten places and fractions of them.
TypedNumber reducible(SeededNumbers& numbers) {
    auto number = numbers.ordinary(-6, 9);
    if (numbers.chance(20)) {
        number = numbers.oneOf(std::vector<TypedNumber>{{"9007199254740992", 9007199254740992.0L},
                                                        {"30000000000", 3e10L},
                                                        {"1000000000000", 1e12L},
                                                        {"0.0000000001", 1e-10L}});
    }
    return number;
}

std::vector<RuleCase> reduceFractionCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int round = 0; round < 4; ++round) {
        const auto a = reducible(numbers);
        const auto b = reducible(numbers);
        cases.push_back(
            {0, -1, {{"a", a.text}, {"b", b.text}}, {valueAfterFraction(a.value / b.value)}});
    }
    return cases;
}

[[maybe_unused]] const bool registered =
    addRuleCases(AppKey::SFC, simpleFractionCases) && addRuleCases(AppKey::RF, reduceFractionCases);

} // namespace
} // namespace quarvel::testsupport::rule
