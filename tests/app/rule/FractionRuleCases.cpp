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

// a/b ∘ c/d for each operation, every field a number of any kind, one typed with 12 to 25
// digits.
std::vector<RuleCase> simpleFractionCases(SeededNumbers& numbers) {
    std::vector<RuleCase> cases;
    const int longField = static_cast<int>(numbers.pick(0, 3));
    for (int operation = 0; operation < 4; ++operation) {
        const auto a = operation == longField ? numbers.longDecimal() : numbers.any();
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

// Reducing works on whole numbers of 64 bits: decimals of up to six places and fractions of
// them, and now and then a large or tiny quotient whose parts stay within 64 bits.
std::vector<RuleCase> reduceFractionCases(SeededNumbers& numbers) {
    static const std::vector<std::pair<TypedNumber, TypedNumber>> large = {
        {{"9007199254740992", 9007199254740992.0L}, {"6", 6}},
        {{"1", 1}, {"30000000000", 3e10L}},
        {{"1000000000000", 1e12L}, {"7", 7}},
        {{"0.000001", 1e-6L}, {"3", 3}},
        // Typed values of 12 to 16 digits within the ten places reducing takes.
        {{"123456.1234567891", std::stold("123456.1234567891")}, {"3/7", 3.0L / 7}},
        {{"98765432109.5", 98765432109.5L}, {"7", 7}},
    };
    std::vector<RuleCase> cases;
    for (int round = 0; round < 4; ++round) {
        auto pair = std::pair{numbers.ordinary(-6, 6), numbers.ordinary(-6, 6)};
        if (numbers.chance(20)) {
            pair = numbers.oneOf(large);
        }
        const auto& [a, b] = pair;
        // A ratio of numbers of a few digits: long double holds it, so "\approx" before it is
        // a finding too.
        auto expected = valueAfterFraction(a.value / b.value);
        expected.approxChecked = true;
        cases.push_back({0, -1, {{"a", a.text}, {"b", b.text}}, {expected}});
    }
    return cases;
}

// a/b = c/d with each of the four sought in turn.
std::vector<RuleCase> proportionCases(SeededNumbers& numbers) {
    static const std::vector<std::string> ids = {"a", "b", "c", "d"};
    std::vector<RuleCase> cases;
    for (std::size_t sought = 0; sought < ids.size(); ++sought) {
        std::vector<TypedNumber> terms;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The term after the sought one typed with 12 to 25 digits.
            terms.push_back(i == (sought + 1) % ids.size() ? numbers.longDecimal() : numbers.any());
        }
        const Wide a = terms[0].value;
        const Wide b = terms[1].value;
        const Wide c = terms[2].value;
        const Wide d = terms[3].value;
        const Wide values[] = {b * c / d, a * d / c, a * d / b, b * c / a};
        RuleCase ruleCase{0, -1, {}, {}};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i != sought) {
                ruleCase.texts.emplace_back(ids[i], terms[i].text);
            }
        }
        // "d = 7.5", or the fraction before its decimal: "c = \frac{14}{9} \approx 1.5555555556".
        ruleCase.expected.push_back(
            {"", values[sought], 1e-16L, "^" + ids[sought] + "|" + fractionHead});
        cases.push_back(std::move(ruleCase));
    }
    return cases;
}

// The sought name at the start of its line, or the fraction before the decimal value.
ExpectedValue soughtValue(const std::string& name, Wide value) {
    return {"", value, 1e-16L, "^\\\\text\\{" + name + "\\}|" + fractionHead};
}

// Part, whole and percentage: two given, the third sought.
std::vector<RuleCase> percentageCases(SeededNumbers& numbers) {
    // Each quantity now and then typed with 12 to 25 digits.
    const auto part = numbers.chance(30) ? numbers.longDecimal() : numbers.any();
    const auto whole = numbers.chance(30) ? numbers.longDecimal() : numbers.any();
    const auto percent = numbers.chance(30) ? numbers.longDecimal() : numbers.any();
    return {
        {0,
         -1,
         {{"UIPCpart", part.text}, {"UIPCwhole", whole.text}},
         {soughtValue("Percentage", part.value / whole.value * 100)}},
        {0,
         -1,
         {{"UIPCwhole", whole.text}, {"UIPCpercent", percent.text}},
         {soughtValue("Part", whole.value * percent.value / 100)}},
        {0,
         -1,
         {{"UIPCpart", part.text}, {"UIPCpercent", percent.text}},
         {soughtValue("Whole", part.value * 100 / percent.value)}},
    };
}

[[maybe_unused]] const bool registered = addRuleCases(AppKey::SFC, simpleFractionCases) &&
                                         addRuleCases(AppKey::RF, reduceFractionCases) &&
                                         addRuleCases(AppKey::ROP, proportionCases) &&
                                         addRuleCases(AppKey::PC, percentageCases);

} // namespace
} // namespace quarvel::testsupport::rule
