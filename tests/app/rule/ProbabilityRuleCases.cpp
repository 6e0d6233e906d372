// Seeded cases of the probability calculators: the Bernoulli experiment, the Bernoulli formula,
// the binomial distribution and the hypothesis test, each against binomial values worked out in
// long double. Their charts are checked to stay within [0, 1] by the rule itself.

#include "../NumberRuleCheck.h"

#include <cmath>
#include <string>

namespace quarvel::testsupport::rule {
namespace {

// A probability strictly between 0 and 1 as the keypad types it (digits and a point), with its
// complement q = 1 - p worked out exactly from the digits: a decimal of up to four places, now and
// then one at the edges or one with more digits than a double holds.
struct Chance {
    TypedNumber p;
    Wide q = 0;
};

// A probability typed with 12 to 25 places, more digits than a double holds, its last one not 0.
Chance longProbability(SeededNumbers& numbers) {
    const auto places = static_cast<std::size_t>(numbers.pick(12, 25));
    std::string digits;
    std::string complement;
    while (digits.size() + 1 < places) {
        digits.push_back(static_cast<char>('0' + numbers.pick(0, 9)));
        complement.push_back(static_cast<char>('9' - (digits.back() - '0')));
    }
    // 1 - 0.d1...dL is 0.(9 - d1)...(10 - dL): the complement's digits without a carry.
    const auto last = numbers.pick(1, 9);
    digits.push_back(static_cast<char>('0' + last));
    complement.push_back(static_cast<char>('0' + (10 - last)));
    const std::string text = "0." + digits;
    return {{text, std::stold(text)}, std::stold("0." + complement)};
}

Chance probability(SeededNumbers& numbers) {
    static const std::vector<Chance> hostile = {
        {{"0.000000000001", 1e-12L}, 0.999999999999L},
        {{"0.999999999999", 0.999999999999L}, 1e-12L},
        {{"0.99999999999999", 0.99999999999999L}, 1e-14L},
        {{"0.1234567890123456789012345", 0.1234567890123456789012345L},
         0.8765432109876543210987655L},
        {{"0.999999", 0.999999L}, 0.000001L},
        {{"0.3333333333333333333333333", 0.3333333333333333333333333L},
         0.6666666666666666666666667L},
    };
    if (numbers.chance(20)) {
        return numbers.oneOf(hostile);
    }
    if (numbers.chance(15)) {
        return longProbability(numbers);
    }
    const int places = static_cast<int>(numbers.pick(1, 4));
    const long long scale = places == 1 ? 10 : places == 2 ? 100 : places == 3 ? 1000 : 10000;
    const long long mantissa = numbers.pick(1, scale - 1);
    return {SeededNumbers::decimal(mantissa, -places),
            SeededNumbers::decimal(scale - mantissa, -places).value};
}

// P(X = k) of the binomial distribution B(n, p) with q = 1 - p.
Wide binomialTerm(int n, int k, const Chance& chance) {
    Wide coefficient = 1;
    for (int i = 1; i <= k; ++i) {
        coefficient = coefficient * (n - k + i) / i;
    }
    return coefficient * std::pow(chance.p.value, k) * std::pow(chance.q, n - k);
}

Wide atMost(int n, int k, const Chance& chance) {
    Wide sum = 0;
    for (int j = 0; j <= k; ++j) {
        sum += binomialTerm(n, j, chance);
    }
    return sum;
}

std::string wholeText(long long value) {
    return std::to_string(value);
}

// Mode "from p": q, the variance, the standard deviation and P(X = 0).
std::vector<RuleCase> experimentCases(SeededNumbers& numbers) {
    const auto [p, q] = probability(numbers);
    return {{0,
             1,
             {{"pTextField", p.text}},
             {{"", q, 1e-16L, R"(^q(?! = 1 - p))"},
              {"", p.value * q, 1e-16L, R"(^Var\(X\))"},
              {"", std::sqrt(p.value * q), 1e-16L, R"(^\\sigma)"},
              {"P(X = 0)", q}}}};
}

// P(n, p, X = k) from n up to 60 trials.
std::vector<RuleCase> formulaCases(SeededNumbers& numbers) {
    const auto chance = probability(numbers);
    const auto& p = chance.p;
    const auto n = static_cast<int>(numbers.pick(1, 60));
    const auto k = static_cast<int>(numbers.pick(0, n));
    return {{0,
             -1,
             {{"kTextField", wholeText(k)}, {"nTextField", wholeText(n)}, {"pTextField", p.text}},
             {{"", binomialTerm(n, k, chance), 1e-16L, R"(^P\(\d+, .*?X=\d+\))"}}}};
}

// Expected value, variance and standard deviation of B(n, p).
std::vector<RuleCase> distributionCases(SeededNumbers& numbers) {
    const auto [p, q] = probability(numbers);
    const auto n = static_cast<int>(numbers.pick(1, 60));
    const auto k = static_cast<int>(numbers.pick(0, n));
    const Wide variance = n * p.value * q;
    return {{0,
             -1,
             {{"kTextField", wholeText(k)}, {"nTextField", wholeText(n)}, {"pTextField", p.text}},
             {{"", n * p.value, 1e-16L, R"(^E\(X\))"},
              {"", variance, 1e-16L, R"(^Var\(X\))"},
              {"", std::sqrt(variance), 1e-16L, R"(^\\sigma)"}}}};
}

// "k = 3" as the result, not "k = 2 + 1" on the way.
const std::string criticalValue = R"(^k(?=\s*=\s*\d+$))";

// The critical value of a left-sided test: the largest k with P(X <= k) <= α (none when
// P(X = 0) is beyond α already), and for "<" the largest k with P(X < k) <= α.
std::vector<RuleCase> hypothesisCases(SeededNumbers& numbers) {
    static const std::vector<TypedNumber> levels = {
        {"0.01", 0.01L}, {"0.05", 0.05L}, {"0.1", 0.1L}, {"0.025", 0.025L}, {"0.2", 0.2L}};
    const auto chance = probability(numbers);
    const auto& h0 = chance.p;
    const auto alpha = numbers.oneOf(levels);
    const auto n = static_cast<int>(numbers.pick(1, 60));
    // A sum equal to α is left to the model's own rounding: no case for it.
    for (int k = 0; k <= n; ++k) {
        if (std::fabs(atMost(n, k, chance) - alpha.value) < 1e-9L) {
            return {};
        }
    }
    int largest = -1;
    while (largest < n && atMost(n, largest + 1, chance) <= alpha.value) {
        ++largest;
    }
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"alphaTextField", alpha.text}, {"h0TextField", h0.text}, {"nTextField", wholeText(n)}};
    std::vector<RuleCase> cases;
    if (largest >= 0) {
        cases.push_back({0, 2, texts, {{"", static_cast<Wide>(largest), 1e-16L, criticalValue}}});
    }
    cases.push_back({0, 3, texts, {{"", static_cast<Wide>(largest + 1), 1e-16L, criticalValue}}});
    return cases;
}

[[maybe_unused]] const bool registered =
    addRuleCases(AppKey::BE, experimentCases) && addRuleCases(AppKey::BEF, formulaCases) &&
    addRuleCases(AppKey::BD, distributionCases) && addRuleCases(AppKey::HTTIE, hypothesisCases);

} // namespace
} // namespace quarvel::testsupport::rule
