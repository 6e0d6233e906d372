// Seeded cases of the quick-stochastics calculator: a sample's mean, empirical variance and
// standard deviation, and a distribution's E(X), σ² and σ, typed row by row, against the exact
// fractions of whole numbers they are.

#include "../NumberRuleCheck.h"

#include <algorithm>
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

// count weights of at least 1 that add up to total.
std::vector<long long> splitWeights(SeededNumbers& numbers, long long total, long long count) {
    std::vector<long long> weights;
    long long left = total;
    for (long long row = 0; row + 1 < count; ++row) {
        weights.push_back(numbers.pick(1, left - (count - row - 1)));
        left -= weights.back();
    }
    weights.push_back(left);
    return weights;
}

// Rows of x with P(x) = w / W, each typed as its text: E(X) = Σ x w / W,
// σ² = (W Σ x² w − (Σ x w)²) / W².
RuleCase weightedCase(const std::vector<long long>& xs, const std::vector<long long>& weights,
                      const std::vector<std::string>& probabilities, Whole total) {
    RuleCase distribution{0, 1, {}, {}};
    Whole first = 0;
    Whole second = 0;
    for (std::size_t row = 0; row < weights.size(); ++row) {
        distribution.texts.emplace_back(eventId(row), std::to_string(xs[row]));
        distribution.texts.emplace_back(probabilityId(row), probabilities[row]);
        first += static_cast<Whole>(xs[row]) * weights[row];
        second += static_cast<Whole>(xs[row]) * xs[row] * weights[row];
    }
    const Wide variance = ratio(total * second - first * first, total * total);
    distribution.expected = {{.head = "E(X)", .value = ratio(first, total), .approxChecked = true},
                             {.head = "\\sigma^2", .value = variance, .approxChecked = true},
                             {.head = "\\sigma", .value = std::sqrt(variance)}};
    return distribution;
}

// n rows of x and P(x) = w / W typed as decimals (W a power of ten) or, now and then, the
// hostile 10^-12 beside 0.999999999999.
RuleCase distributionCase(SeededNumbers& numbers) {
    std::vector<long long> weights = {999999999999LL, 1};
    int places = 12;
    if (!numbers.chance(20)) {
        places = static_cast<int>(numbers.pick(1, 3));
        // Two rows at least: one value alone is no distribution to discuss.
        weights = splitWeights(numbers, SeededNumbers::power10(places), numbers.pick(2, 5));
    }
    std::vector<long long> xs;
    std::vector<std::string> probabilities;
    for (const auto weight : weights) {
        xs.push_back(sampleValue(numbers, 1000000));
        probabilities.push_back(SeededNumbers::decimal(weight, -places).text);
    }
    return weightedCase(xs, weights, probabilities, SeededNumbers::power10(places));
}

// n rows of x and P(x) = k / m typed as fractions ("1/3", "2/3"), which no decimal writes.
RuleCase fractionCase(SeededNumbers& numbers) {
    const auto parts = numbers.oneOf(std::vector<long long>{3, 6, 7, 9, 12});
    const auto weights =
        splitWeights(numbers, parts, numbers.pick(2, std::min<long long>(parts, 4)));
    std::vector<long long> xs;
    std::vector<std::string> probabilities;
    for (std::size_t row = 0; row < weights.size(); ++row) {
        xs.push_back(numbers.chance(50) ? static_cast<long long>(row) + 1
                                        : sampleValue(numbers, 1000000));
        probabilities.push_back(std::to_string(weights[row]) + "/" + std::to_string(parts));
    }
    return weightedCase(xs, weights, probabilities, parts);
}

// Two or three rows whose probabilities are typed with 12 to 25 places, more digits than a
// double holds: E(X) = Σ x w / 10^L, σ² = Σ (x − E(X))² w / 10^L.
RuleCase longProbabilityCase(SeededNumbers& numbers) {
    RuleCase distribution{0, 1, {}, {}};
    const auto places = static_cast<int>(numbers.pick(12, 25));
    Whole total = 1;
    for (int i = 0; i < places; ++i) {
        total *= 10;
    }
    // Each weight a random number of `places` digits below what is left, none 0.
    const auto count = numbers.pick(2, 3);
    std::vector<Whole> weights;
    Whole left = total;
    for (long long row = 0; row + 1 < count; ++row) {
        Whole weight = 0;
        for (int i = 0; i < places; ++i) {
            weight = weight * 10 + numbers.pick(0, 9);
        }
        weight = weight % (left - (count - row - 1)) + 1;
        weights.push_back(weight);
        left -= weight;
    }
    weights.push_back(left);
    std::vector<long long> xs;
    Whole first = 0;
    for (std::size_t row = 0; row < weights.size(); ++row) {
        xs.push_back(sampleValue(numbers, 1000000));
        std::string digits;
        for (Whole rest = weights[row]; rest > 0; rest /= 10) {
            digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
        }
        digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
        while (digits.size() > 1 && digits.back() == '0') {
            digits.pop_back();
        }
        distribution.texts.emplace_back(eventId(row), std::to_string(xs.back()));
        distribution.texts.emplace_back(probabilityId(row), "0." + digits);
        first += static_cast<Whole>(xs.back()) * weights[row];
    }
    const Wide expected = ratio(first, total);
    Wide variance = 0;
    for (std::size_t row = 0; row < weights.size(); ++row) {
        variance += (xs[row] - expected) * (xs[row] - expected) * ratio(weights[row], total);
    }
    distribution.expected = {{.head = "E(X)", .value = expected, .approxChecked = true},
                             {.head = "\\sigma^2", .value = variance},
                             {.head = "\\sigma", .value = std::sqrt(variance)}};
    return distribution;
}

std::vector<RuleCase> stochasticsCases(SeededNumbers& numbers) {
    return {sampleCase(numbers), distributionCase(numbers), fractionCase(numbers),
            longProbabilityCase(numbers)};
}

[[maybe_unused]] const bool registered = addRuleCases(AppKey::QS, stochasticsCases);

} // namespace
} // namespace quarvel::testsupport::rule
