// Seeded ordinary inputs (whole numbers, decimals and fractions, sizes from 10^-6 to 10^6) for
// the Bernoulli experiment, the Bernoulli formula, the binomial distribution and the type I
// error: no valid input is refused, every shown result is the exact value rounded to the places
// shown, and "=" stands only before an exact value. The references are worked out apart from the
// models: whole-number ratios and log-gamma sums in extended precision.
#include "HypothesisTestModelSupport.h"
#include "ProbabilityTestSupport.h"
#include "calculators/probability/KivoBernoulliExperiment.h"
#include "calculators/probability/KivoBernoulliFormula.h"
#include "calculators/probability/KivoBinomialDistribution.h"
#include "calculators/probability/KivoHypothesisTestTypeIError.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <regex>
#include <tuple>

namespace quarvel {
namespace {

using Wide = long double;

// A typed probability and its value.
struct TypedProbability {
    std::string text;
    Wide value = 0;
};

// 0.3, 0.125, 0.000001 or 2/7.
TypedProbability randomProbability(std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 2);
    if (kind(random) == 0) {
        const int denominator = std::uniform_int_distribution<int>(1, 20)(random);
        const int numerator = std::uniform_int_distribution<int>(0, denominator)(random);
        return {std::to_string(numerator) + "/" + std::to_string(denominator),
                static_cast<Wide>(numerator) / denominator};
    }
    const int places = std::uniform_int_distribution<int>(1, 6)(random);
    const long long scale = static_cast<long long>(std::pow(10, places));
    const long long digits = std::uniform_int_distribution<long long>(0, scale)(random);
    std::string text = std::to_string(digits);
    while (text.size() < static_cast<std::size_t>(places) + 1) {
        text.insert(0, "0");
    }
    text.insert(text.size() - static_cast<std::size_t>(places), ".");
    return {text, static_cast<Wide>(digits) / scale};
}

// P(X = k), from log-gamma; exact at p = 0 and p = 1.
Wide term(int k, int n, Wide p) {
    if (k < 0 || k > n) {
        return 0;
    }
    if (p == 0 || p == 1) {
        return (p == 0 ? k == 0 : k == n) ? 1 : 0;
    }
    return std::exp(std::lgamma(static_cast<Wide>(n + 1)) - std::lgamma(static_cast<Wide>(k + 1)) -
                    std::lgamma(static_cast<Wide>(n - k + 1)) + k * std::log(p) +
                    (n - k) * std::log1p(-p));
}

Wide sum(int first, int last, int n, Wide p) {
    Wide total = 0;
    for (int k = std::max(first, 0); k <= std::min(last, n); ++k) {
        total += term(k, n, p);
    }
    return total;
}

// The relation and the number that end a line: "= 0.25", "\approx 1 \cdot 10^{-15}", the
// probability lines' "\; \hat{=} \; 25 \%" left out.
struct Shown {
    bool isEqual = false;
    Wide value = 0;
    bool isScientific = false;
};

std::optional<Shown> shownAtEnd(const std::string& line) {
    static const std::regex pattern(
        R"((=|\\approx) ?(-?[0-9.]+)( \\cdot 10\^\{(-?[0-9]+)\})?(\\% )?( \\; \\hat.*)?\s*$)");
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) {
        return std::nullopt;
    }
    Shown shown;
    shown.isEqual = match[1] == "=";
    shown.value = std::stold(match[2]);
    if (match[4].matched) {
        shown.isScientific = true;
        shown.value *= std::pow(Wide{10}, std::stoi(match[4]));
    }
    return shown;
}

// A shown value against the exact one: the exact value rounded to `places` (a midpoint within
// reach of the reference accepts either neighbour; a value too small for the places is written
// a \\cdot 10^{n} with six digits), and "=" exactly when the shown number is the exact value. A
// shown 1 is exact only when the rest of the distribution (summed apart) is 0.
void expectShown(const std::string& line, Wide exact, int places, Wide tolerance = 1e-15L,
                 std::optional<Wide> complement = std::nullopt) {
    const auto shown = shownAtEnd(line);
    ASSERT_TRUE(shown) << "no value in: " << line;
    const Wide scale = std::pow(Wide{10}, places);
    const Wide scaled = exact * scale;
    if (shown->isScientific && std::abs(exact) < 0.5L / scale) {
        EXPECT_LE(std::abs(shown->value - exact), 5e-6L * std::abs(exact)) << line;
    } else if (std::abs(scaled - std::floor(scaled) - 0.5L) >= 1e-9L) {
        EXPECT_NEAR(static_cast<double>(shown->value),
                    static_cast<double>(std::round(scaled) / scale),
                    1e-12 * std::max(1.0, static_cast<double>(std::abs(exact))))
            << line << " exact " << static_cast<double>(exact);
    }
    const bool isExact = std::abs(exact - shown->value) <= tolerance * std::abs(exact) &&
                         (shown->value != 1 || !complement || *complement == 0);
    EXPECT_EQ(shown->isEqual, isExact) << line << " exact " << static_cast<double>(exact);
}

// The latex of the first step that is the head, a relation and a number, and nothing else.
std::string valueLine(const CalculationResult& result, const std::string& head) {
    static const std::regex number(R"(^ ?(=|\\approx) ?-?[0-9.]+( \\cdot 10\^\{-?[0-9]+\})?\s*$)");
    for (const auto& step : result ? result->steps : SolutionSteps{}) {
        const auto latex = step.find("latexString");
        if (latex != step.end() && latex->second.rfind(head, 0) == 0 &&
            std::regex_search(latex->second.substr(head.size()), number)) {
            return latex->second;
        }
    }
    return {};
}

class SeededProbabilityReferenceTest : public testsupport::ProbabilityModelTest {
protected:
    std::mt19937 random{20260301};
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
};

TEST_F(SeededProbabilityReferenceTest, BernoulliExperimentFromCounts) {
    for (int round = 0; round < 40; ++round) {
        // Small counts, counts up to 10^6, and now and then a count of 10^15.
        const auto count = [&]() -> long long {
            const int size = pick(0, 9);
            return size < 5 ? pick(0, 20) : size < 9 ? pick(0, 1000000) : 1000000000000000LL;
        };
        const long long s = count();
        const long long f = count() + (s == 0 ? 1 : 0);
        SCOPED_TRACE(std::to_string(s) + " : " + std::to_string(f));
        const auto result = KivoBernoulliExperiment(newContext(), style())
                                .calculate(std::to_string(s), "pTextField", std::to_string(f),
                                           "qTextField", KivoBernoulliExperiment::countsMode);
        ASSERT_TRUE(result) << errorOf(result);
        const Wide total = static_cast<Wide>(s) + f;
        const Wide p = s / total;
        const Wide q = f / total;
        // Ratios of whole numbers: the extended type tells 1 - 10^-15 from 1.
        constexpr Wide tolerance = 1e-18L;
        expectShown(valueLine(result, "p"), p, 3, tolerance);
        expectShown(valueLine(result, "P(X = 0)"), q, 3, tolerance);
        expectShown(valueLine(result, "Var(X)"), p * q, 3, tolerance);
        expectShown(valueLine(result, "\\sigma"), std::sqrt(p * q), 3, tolerance);
    }
}

TEST_F(SeededProbabilityReferenceTest, BernoulliExperimentFromP) {
    for (int round = 0; round < 30; ++round) {
        auto typed = randomProbability(random);
        if (typed.text.find('/') != std::string::npos) {
            continue; // the steps write a fraction as a fraction
        }
        SCOPED_TRACE(typed.text);
        const auto result = KivoBernoulliExperiment(newContext(), style())
                                .calculate(typed.text, "pTextField", "", "qTextField",
                                           KivoBernoulliExperiment::probabilityMode);
        ASSERT_TRUE(result) << errorOf(result);
        const Wide p = typed.value;
        expectShown(valueLine(result, "q"), 1 - p, 10);
        expectShown(valueLine(result, "Var(X)"), p * (1 - p), 10);
        expectShown(valueLine(result, "\\sigma"), std::sqrt(p * (1 - p)), 3);
    }
}

TEST_F(SeededProbabilityReferenceTest, BernoulliFormula) {
    for (int round = 0; round < 40; ++round) {
        const int n = pick(0, 3) == 0 ? pick(100, 200) : pick(1, 30);
        const int k = pick(0, n);
        const auto p = randomProbability(random);
        SCOPED_TRACE("k " + std::to_string(k) + " n " + std::to_string(n) + " p " + p.text);
        const auto result = KivoBernoulliFormula(newContext(), style())
                                .calculate(std::to_string(k), "kTextField", std::to_string(n),
                                           "nTextField", p.text, "pTextField");
        ASSERT_TRUE(result) << errorOf(result);
        const Wide exact = term(k, n, p.value);
        // The quick solution and the result line.
        const auto titled = [&result](const std::string& title) {
            const auto found =
                std::find_if(result->steps.begin(), result->steps.end(),
                             [&title](const auto& step) { return step.at("title") == title; });
            return found == result->steps.end() ? std::string() : found->at("latexString");
        };
        const std::string quick = titled("Quick Solution#bold");
        expectShown(quick.substr(0, quick.find(" \\; ")), exact, 5);
        expectShown(titled("Result"), exact, 5);
    }
}

TEST_F(SeededProbabilityReferenceTest, BinomialDistribution) {
    for (int round = 0; round < 30; ++round) {
        const int n = pick(0, 3) == 0 ? pick(100, 200) : pick(1, 30);
        const int k = pick(0, n);
        const auto p = randomProbability(random);
        const std::int64_t mode = pick(0, 1);
        SCOPED_TRACE("k " + std::to_string(k) + " n " + std::to_string(n) + " p " + p.text +
                     " mode " + std::to_string(mode));
        const auto result = KivoBinomialDistribution(newContext(), style())
                                .calculate(std::to_string(k), "kTextField", std::to_string(n),
                                           "nTextField", p.text, "pTextField", mode);
        ASSERT_TRUE(result) << errorOf(result);
        const Wide below = sum(0, k, n, p.value);
        const Wide above = sum(k + 1, n, n, p.value);
        // The last line of each result: P(... X <= k) and, in the complement mode, P(... X > k).
        std::vector<std::string> results;
        for (const auto& step : result->steps) {
            if (step.at("title") == "Result") {
                results.push_back(step.at("latexString"));
            }
        }
        ASSERT_GE(results.size(), 5u);
        std::size_t at = 0;
        expectShown(results.at(at++), k >= n ? 1 : below, 5, 1e-15L, k >= n ? 0 : above);
        if (mode == KivoBinomialDistribution::moreThanMode) {
            expectShown(results.at(at++), k >= n ? 0 : above, 5, 1e-15L, k >= n ? 1 : below);
        }
        const Wide mean = n * p.value;
        const Wide variance = mean * (1 - p.value);
        expectShown(results.at(at++), mean, 5, 1e-14L);
        expectShown(results.at(at++), mean, 5, 1e-14L);
        expectShown(results.at(at++), variance, 5, 1e-14L);
        expectShown(results.at(at++), variance, 5, 1e-14L);
        expectShown(results.at(at++), std::sqrt(variance), 5, 1e-14L);
    }
}

// A chart's value against the probability it draws: inside 0 ... 1, and the exact value
// rounded to the places (a midpoint within reach of the reference accepts either neighbour).
void expectChartValue(double drawn, Wide exact, int places, const std::string& what) {
    const Wide scale = std::pow(Wide{10}, places);
    const Wide scaled = exact * scale;
    EXPECT_GE(drawn, 0.0) << what;
    EXPECT_LE(drawn, 1.0) << what;
    if (std::abs(scaled - std::floor(scaled) - 0.5L) >= 1e-9L) {
        EXPECT_EQ(drawn, static_cast<double>(std::round(scaled) / scale))
            << what << " exact " << static_cast<double>(exact);
    }
}

// The histogram's bars and the distribution function's steps of B(n, p): every value the
// rounded probability itself, never a sum of rounded ones (which climbs past 1).
void expectBinomialCharts(const CalculationResult& result, int n, Wide p, bool above,
                          const std::string& what) {
    ASSERT_TRUE(result) << what;
    ASSERT_GE(result->charts.size(), 2u) << what;
    const auto histogram = std::dynamic_pointer_cast<HistogramChartData>(result->charts[0].front());
    const auto distribution =
        std::dynamic_pointer_cast<DistributionFunctionChartData>(result->charts[1].front());
    ASSERT_TRUE(histogram && distribution) << what;
    for (const auto& series : histogram->dataSetWithColorTheme) {
        for (const auto& point : series.dataValues) {
            const int k = static_cast<int>(point[0]);
            expectChartValue(point[1], term(k, n, p), 5, what + " bar " + std::to_string(k));
        }
    }
    ASSERT_EQ(distribution->dataSet.size(), static_cast<std::size_t>(n) + 1) << what;
    for (const auto& point : distribution->dataSet) {
        const int k = static_cast<int>(point[0]);
        const Wide exact = above ? sum(k + 1, n, n, p) : sum(0, k, n, p);
        expectChartValue(point[1], exact, 5, what + " F(" + std::to_string(k) + ")");
    }
}

TEST_F(SeededProbabilityReferenceTest, ChartsDrawTheRoundedProbabilities) {
    // First the distribution whose summed rounded terms reached 1.00001.
    std::vector<std::tuple<int, int, TypedProbability>> inputs{{5, 20, {"0.25", 0.25L}},
                                                               {3, 10, {"1/3", 1.0L / 3}}};
    for (int round = 0; round < 30; ++round) {
        const int n = pick(0, 3) == 0 ? pick(100, 200) : pick(1, 30);
        inputs.emplace_back(pick(0, n), n, randomProbability(random));
    }
    for (const auto& [k, n, p] : inputs) {
        const std::string what =
            "k " + std::to_string(k) + " n " + std::to_string(n) + " p " + p.text;
        expectBinomialCharts(KivoBernoulliFormula(newContext(), style())
                                 .calculate(std::to_string(k), "kTextField", std::to_string(n),
                                            "nTextField", p.text, "pTextField"),
                             n, p.value, false, "BEF " + what);
        for (const std::int64_t mode :
             {KivoBinomialDistribution::atMostMode, KivoBinomialDistribution::moreThanMode}) {
            expectBinomialCharts(KivoBinomialDistribution(newContext(), style())
                                     .calculate(std::to_string(k), "kTextField", std::to_string(n),
                                                "nTextField", p.text, "pTextField", mode),
                                 n, p.value, mode == KivoBinomialDistribution::moreThanMode,
                                 "BD mode " + std::to_string(mode) + " " + what);
        }
        // The Bernoulli experiment draws p and q = 1 - p to three places, a typed 1/3 by its
        // value.
        const auto experiment = KivoBernoulliExperiment(newContext(), style())
                                    .calculate(p.text, "pTextField", "", "qTextField",
                                               KivoBernoulliExperiment::probabilityMode);
        ASSERT_TRUE(experiment) << "BE " << what;
        const auto bars = chartAt<HistogramChartData>(experiment, 0);
        const auto steps = chartAt<DistributionFunctionChartData>(experiment, 1);
        ASSERT_TRUE(bars && steps) << "BE " << what;
        ASSERT_EQ(bars->dataSetWithColorTheme.at(0).dataValues.size(), 2u);
        expectChartValue(bars->dataSetWithColorTheme[0].dataValues[0][1], 1 - p.value, 3,
                         "BE q " + what);
        expectChartValue(bars->dataSetWithColorTheme[0].dataValues[1][1], p.value, 3,
                         "BE p " + what);
        expectChartValue(steps->dataSet.at(0)[1], 1 - p.value, 3, "BE F(0) " + what);
    }
}

class SeededTypeIErrorReferenceTest : public testsupport::HypothesisTestModelTest {
protected:
    std::mt19937 random{20260302};
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
};

TEST_F(SeededTypeIErrorReferenceTest, ProbabilitiesOfTheRegions) {
    using Model = KivoHypothesisTestTypeIError;
    for (int round = 0; round < 30; ++round) {
        const int n = pick(0, 3) == 0 ? pick(100, 1000) : pick(2, 40);
        const int k1 = pick(1, n - 1);
        const int k2 = pick(k1 + 1, n);
        const auto h0 = randomProbability(random);
        const std::int64_t mode = pick(0, 1) == 0 ? Model::modeA : Model::modeB;
        const bool upperBound = mode == Model::modeB || k2 < n;
        const std::string k2Text = upperBound ? std::to_string(k2) : "";
        SCOPED_TRACE("n " + std::to_string(n) + " H0 " + h0.text + " k1 " + std::to_string(k1) +
                     " k2 " + k2Text + " mode " + std::to_string(mode));
        const auto result =
            calculate({mode, "", h0.text, std::to_string(k1), k2Text, std::to_string(n)});
        ASSERT_TRUE(result) << errorOf(result);
        const int high = upperBound ? k2 : n;
        const Wide inside = sum(k1, high, n, h0.value);
        const Wide outside = sum(0, k1 - 1, n, h0.value) + sum(high + 1, n, n, h0.value);
        const Wide p = mode == Model::modeB ? inside : outside;
        const Wide alpha = mode == Model::modeB ? outside : inside;
        int checked = 0;
        for (const auto& step : result->steps) {
            const auto& line = step.at("latexString");
            if (line.find("P(X \\in") != std::string::npos) {
                continue;
            }
            if (line.starts_with("p =") || line.starts_with("p \\approx")) {
                expectShown(line.substr(0, line.find(" \\; ")), p, 5, 1e-15L, alpha);
                ++checked;
            } else if (line.starts_with("\\alpha =") || line.starts_with("\\alpha \\approx")) {
                expectShown(line.substr(0, line.find(" \\; ")), alpha, 5, 1e-15L, p);
                ++checked;
            }
        }
        EXPECT_GE(checked, 2);
    }
}

// The critical value of each decision rule, searched apart from the model over the sums of the
// exact terms: C the largest k with P(X <= k) <= α (none when P(X <= 0) > α), D the largest k
// with P(X < k) <= α, E the smallest k with P(X >= k) <= α, F the smallest k with P(X > k) <= α.
TEST_F(SeededTypeIErrorReferenceTest, CriticalValuesOfTheDecisionRules) {
    using Model = KivoHypothesisTestTypeIError;
    // P(first <= X <= last) <= α; with 0 < H0 < 1 every outcome has a chance, however far its
    // term lies below what the extended type holds.
    const auto within = [](int first, int last, int n, Wide h0, Wide alpha) {
        if (std::max(first, 0) > std::min(last, n)) {
            return true;
        }
        if (h0 > 0 && h0 < 1 && alpha == 0) {
            return false;
        }
        return sum(first, last, n, h0) <= alpha * (1 + 1e-9L);
    };
    // First the rules whose k was missing: n 10, H0 0.25, α 0.05.
    std::vector<std::tuple<int, TypedProbability, TypedProbability>> inputs{
        {10, {"0.25", 0.25L}, {"0.05", 0.05L}}, {20, {"0.5", 0.5L}, {"1", 1}}};
    for (int round = 0; round < 25; ++round) {
        const int n = pick(0, 3) == 0 ? pick(100, 1000) : pick(1, 40);
        inputs.emplace_back(n, randomProbability(random), randomProbability(random));
    }
    for (const auto& [n, h0, alpha] : inputs) {
        std::optional<int> largestAtMost;
        int largestBelow = 0;
        for (int k = 0; k <= n + 1; ++k) {
            if (k <= n && within(0, k, n, h0.value, alpha.value)) {
                largestAtMost = k;
            }
            if (within(0, k - 1, n, h0.value, alpha.value)) {
                largestBelow = k;
            }
        }
        int smallestAtLeast = n + 1;
        int smallestAbove = n;
        for (int k = n + 1; k >= 0; --k) {
            if (within(k, n, n, h0.value, alpha.value)) {
                smallestAtLeast = k;
            }
            if (k <= n && within(k + 1, n, n, h0.value, alpha.value)) {
                smallestAbove = k;
            }
        }
        const std::vector<std::pair<std::int64_t, std::optional<int>>> expected{
            {Model::modeC, largestAtMost},
            {Model::modeD, largestBelow},
            {Model::modeE, smallestAtLeast},
            {Model::modeF, smallestAbove}};
        for (const auto& [mode, k] : expected) {
            SCOPED_TRACE("n " + std::to_string(n) + " H0 " + h0.text + " α " + alpha.text +
                         " mode " + std::to_string(mode));
            const auto result = calculate({mode, alpha.text, h0.text, "", "", std::to_string(n)});
            ASSERT_TRUE(result) << errorOf(result);
            std::vector<std::string> results;
            for (const auto& step : result->steps) {
                if (step.at("title") == "Result") {
                    const auto latex = step.find("latexString");
                    results.push_back(latex != step.end() ? latex->second
                                                          : step.at("messageString"));
                }
            }
            ASSERT_FALSE(results.empty());
            if (!k) {
                EXPECT_EQ(results.front(), "There is no critical value k.");
                continue;
            }
            const std::string line = "k = " + std::to_string(*k);
            EXPECT_TRUE(results.front() == line || results.front().starts_with(line + " \\leq"))
                << results.front() << " expected " << line;
        }
    }
}

} // namespace
} // namespace quarvel
