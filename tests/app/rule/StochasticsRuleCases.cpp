// Seeded cases of the quick-stochastics calculator: a sample's mean, empirical variance and
// standard deviation, and a distribution's E(X), σ² and σ, typed row by row, against the exact
// fractions of whole numbers they are.

#include "../NumberRuleCheck.h"

#include <cmath>
#include <string>

namespace quarvel::testsupport::rule {
namespace {

__extension__ typedef __int128 Whole;

std::string eventId(std::size_t row) {
    return "event" + std::to_string(row);
}

std::string probabilityId(std::size_t row) {
    return "probability" + std::to_string(row);
}

Wide ratio(Whole numerator, Whole denominator) {
    return static_cast<Wide>(numerator) / static_cast<Wide>(denominator);
}

// A whole x: small mostly, now and then far from 0 or one of a double's edges.
long long sampleValue(SeededNumbers& numbers, long long largest) {
    const long long sign = numbers.chance(25) ? -1 : 1;
    if (numbers.chance(15)) {
        return sign * numbers.oneOf(std::vector<long long>{largest, largest - 1, largest / 3});
    }
    return sign * numbers.pick(0, numbers.chance(70) ? 100 : 1000000);
}

// n rows of x: x̄ = Σx / n, s² = (n Σx² − (Σx)²) / (n (n − 1)).
RuleCase sampleCase(SeededNumbers& numbers) {
    const auto count = static_cast<std::size_t>(numbers.pick(2, 6));
    RuleCase sample{0, 0, {}, {}};
    Whole sum = 0;
    Whole squares = 0;
    for (std::size_t row = 0; row < count; ++row) {
        // Sums of up to six values stay within 64 bits.
        const long long x = sampleValue(numbers, 1000000000000000LL);
        sample.texts.emplace_back(eventId(row), std::to_string(x));
        sum += x;
        squares += static_cast<Whole>(x) * x;
    }
    const auto n = static_cast<Whole>(count);
    const Whole varianceNumerator = n * squares - sum * sum;
    const Wide variance = ratio(varianceNumerator, n * (n - 1));
    sample.expected = {{.head = "\\bar{x}", .value = ratio(sum, n), .approxChecked = true},
                       {.head = "s^2", .value = variance, .approxChecked = true},
                       {.head = "s", .value = std::sqrt(variance)}};
    return sample;
}

// n rows of x and P(x) = w / W typed as decimals (W a power of ten) or, now and then, the
// hostile 10^-12 beside 0.999999999999: E(X) = Σ x w / W, σ² = (W Σ x² w − (Σ x w)²) / W².
RuleCase distributionCase(SeededNumbers& numbers) {
    RuleCase distribution{0, 1, {}, {}};
    std::vector<long long> weights;
    int places = 2;
    if (numbers.chance(20)) {
        places = 12;
        weights = {999999999999LL, 1};
    } else {
        places = static_cast<int>(numbers.pick(1, 3));
        long long left = 1;
        for (int i = 0; i < places; ++i) {
            left *= 10;
        }
        // Two rows at least: one value alone is no distribution to discuss.
        const auto count = numbers.pick(2, 5);
        for (long long row = 0; row + 1 < count; ++row) {
            const long long weight = numbers.pick(1, left - (count - row - 1));
            weights.push_back(weight);
            left -= weight;
        }
        weights.push_back(left);
    }
    Whole total = 1;
    for (int i = 0; i < places; ++i) {
        total *= 10;
    }
    Whole first = 0;
    Whole second = 0;
    for (std::size_t row = 0; row < weights.size(); ++row) {
        const long long x = sampleValue(numbers, 1000000);
        const auto p = SeededNumbers::decimal(weights[row], -places);
        distribution.texts.emplace_back(eventId(row), std::to_string(x));
        distribution.texts.emplace_back(probabilityId(row), p.text);
        first += static_cast<Whole>(x) * weights[row];
        second += static_cast<Whole>(x) * x * weights[row];
    }
    const Wide variance = ratio(total * second - first * first, total * total);
    distribution.expected = {{.head = "E(X)", .value = ratio(first, total), .approxChecked = true},
                             {.head = "\\sigma^2", .value = variance, .approxChecked = true},
                             {.head = "\\sigma", .value = std::sqrt(variance)}};
    return distribution;
}

std::vector<RuleCase> stochasticsCases(SeededNumbers& numbers) {
    return {sampleCase(numbers), distributionCase(numbers)};
}

[[maybe_unused]] const bool registered = addRuleCases(AppKey::QS, stochasticsCases);

} // namespace
} // namespace quarvel::testsupport::rule
