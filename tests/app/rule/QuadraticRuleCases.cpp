// Seeded cases of the quadratic calculators: the p-q formula and the binomial formulas against
// their values in long double; the two factorising calculators for their texts and for taking
// every valid input.

#include "../NumberRuleCheck.h"

#include <cmath>

namespace quarvel::testsupport::rule {
namespace {

// x² + px + q = 0: the roots to three places where they are real.
std::vector<RuleCase> pqCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    for (int round = 0; round < 3; ++round) {
        const auto p = numbers.any();
        const auto q = round == 0 ? numbers.ordinary(-3, 2).negated() : numbers.any();
        RuleCase ruleCase{0, -1, {{"p", p.text}, {"q", q.text}}, {}};
        const Wide half = p.value / 2;
        const Wide radicand = half * half - q.value;
        if (radicand >= 0) {
            // The root of smaller size from x1 · x2 = q, as a reference that does not cancel.
            const Wide root = std::sqrt(radicand);
            const Wide larger = half > 0 ? -half - root : -half + root;
            const Wide smaller = larger != 0 ? q.value / larger : 0;
            const Wide x1 = half > 0 ? smaller : larger;
            const Wide x2 = half > 0 ? larger : smaller;
            ruleCase.expected = {{"x_1", x1}, {"x_2", x2}};
        }
        cases.push_back(std::move(ruleCase));
    }
    return cases;
}

// (a + b)², (a − b)² and (a + b)(a − b).
std::vector<RuleCase> binomialFormulaCases(SeededNumbers& numbers) {
    const auto a = numbers.any();
    const auto b = numbers.any();
    // In 113 bits from the typed texts: -0.999999999999 + 1 is 10^-12, not what a long double
    // leaves of it.
    const WideReal x = wideValue(a);
    const WideReal y = wideValue(b);
    const Wide values[] = {static_cast<Wide>((x + y) * (x + y)),
                           static_cast<Wide>((x - y) * (x - y)),
                           static_cast<Wide>((x + y) * (x - y))};
    std::vector<RuleCase> cases;
    for (int formula = 0; formula < 3; ++formula) {
        // The result follows the closing bracket of the formula: "(3 + \frac{1}{7})^2 = ...".
        cases.push_back({0,
                         formula,
                         {{"a", a.text}, {"b", b.text}},
                         {{.head = "",
                           .value = values[formula],
                           .headPattern = R"(\)(?:\^2)?)",
                           .asFraction = true}}});
    }
    return cases;
}

// a ≠ 0; c with few places, which the search for factors scales to a whole number.
std::vector<RuleCase> factorisingCases(SeededNumbers& numbers) {
    return {{0,
             -1,
             {{"a", numbers.any().text},
              {"b", numbers.any().text},
              {"c", numbers.ordinary(-2, 4).text}},
             {}}};
}

[[maybe_unused]] const bool registered =
    addRuleCases(AppKey::PQ, pqCases) && addRuleCases(AppKey::BF, binomialFormulaCases) &&
    addRuleCases(AppKey::AC, factorisingCases) && addRuleCases(AppKey::FQ, factorisingCases);

} // namespace
} // namespace quarvel::testsupport::rule
