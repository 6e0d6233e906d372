// Seeded cases of the counting calculators: factorials, binomial coefficients and variations
// with repetition against their values in long double.

#include "../NumberRuleCheck.h"

#include <cmath>
#include <string>

namespace quarvel::testsupport::rule {
namespace {

// Draws whole numbers for two calculators and pairs the texts to type with the values expected in
// the result, each under the head it is written with, such as "5!". The references are worked out
// in Wide because n goes up to 40, while a 64-bit integer overflows from 21! on.
Wide factorial(long long n) {
    Wide value = 1;
    for (long long i = 2; i <= n; ++i) {
        value *= static_cast<Wide>(i);
    }
    return value;
}

// Multiplying before dividing keeps each step a binomial coefficient itself: for n = 5 and k = 2
// the value goes 1, 4, 10. With k = 0 the loop is skipped and 1 remains.
Wide binomial(long long n, long long k) {
    Wide value = 1;
    for (long long i = 1; i <= k; ++i) {
        value = value * static_cast<Wide>(n - k + i) / static_cast<Wide>(i);
    }
    return std::round(value);
}

std::vector<RuleCase> binomialCoefficientCases(SeededNumbers& numbers) {
    const auto n = numbers.pick(0, 40);
    // Never above n, so the coefficient is at least 1.
    const auto k = numbers.pick(0, n);
    const std::string nText = std::to_string(n);
    const std::string kText = std::to_string(k);
    return {
        {0, 0, {{"nTextField", nText}}, {{nText + "!", factorial(n)}}},
        {0,
         1,
         {{"nTextField", nText}, {"kTextField", kText}},
         {{"\\binom{" + nText + "}{" + kText + "}", binomial(n, k)}}},
    };
}

std::vector<RuleCase> combinatoricsCases(SeededNumbers& numbers) {
    const auto n = numbers.pick(1, 30);
    const auto k = numbers.pick(1, 12);
    const std::string nText = std::to_string(n);
    return {
        {0, 0, {{"nTextField", nText}}, {{nText + "!", factorial(n)}}},
        {0,
         3,
         {{"nTextField", nText}, {"kTextField", std::to_string(k)}},
         {{nText + "^{" + std::to_string(k) + "}",
           std::pow(static_cast<Wide>(n), static_cast<Wide>(k))}}},
    };
}

[[maybe_unused]] const bool registered = addRuleCases(AppKey::BC, binomialCoefficientCases) &&
                                         addRuleCases(AppKey::CO, combinatoricsCases);

} // namespace
} // namespace quarvel::testsupport::rule
