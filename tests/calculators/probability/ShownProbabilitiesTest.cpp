// Every probability the binomial distribution and the hypothesis test show lies in 0 ... 1, is the
// exact value rounded to the places shown, and carries "=" only when nothing was rounded. The
// reference sums the terms from the log-gamma function in extended precision, independently of
// the models' own way of computing them.
#include "HypothesisTestModelSupport.h"
#include "ProbabilityTestSupport.h"
#include "calculators/probability/BinomialTable.h"
#include "calculators/probability/KivoBinomialDistribution.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <regex>

namespace quarvel {
namespace {

using Wide = long double;

// P(X = k) from log-gamma with q = 1 - p given apart; exact 0 and 1 at p = 0 and q = 0.
Wide referenceTerm(int k, int n, Wide p, Wide q) {
    if (k < 0 || k > n) {
        return 0;
    }
    if (p == 0 || q == 0) {
        return (p == 0 ? k == 0 : k == n) ? 1 : 0;
    }
    const Wide logTerm =
        std::lgamma(static_cast<Wide>(n + 1)) - std::lgamma(static_cast<Wide>(k + 1)) -
        std::lgamma(static_cast<Wide>(n - k + 1)) + k * std::log(p) + (n - k) * std::log(q);
    return std::exp(logTerm);
}

// The same for a p known by its double only.
Wide referenceTerm(int k, int n, double p) {
    return referenceTerm(k, n, p, 1 - static_cast<Wide>(p));
}

// P(first <= X <= last); the empty and the whole range exactly.
Wide referenceSum(int first, int last, int n, Wide p, Wide q) {
    first = std::max(first, 0);
    last = std::min(last, n);
    if (first > last) {
        return 0;
    }
    if (first == 0 && last == n) {
        return 1;
    }
    Wide sum = 0;
    for (int k = first; k <= last; ++k) {
        sum += referenceTerm(k, n, p, q);
    }
    return sum;
}

Wide referenceSum(int first, int last, int n, double p) {
    return referenceSum(first, last, n, p, 1 - static_cast<Wide>(p));
}

// What a shown value must be: the exact one rounded to `places`, "=" only when that is exact
// (a shown 1 only when the complement is 0). A reference within reach of a rounding midpoint
// accepts either neighbour. A value too small for the places is written a \cdot 10^{n} with six
// digits, never as 0.
void expectShown(const std::string& line, Wide exact, Wide complement, int places) {
    static const std::regex shown(
        R"((=|\\approx) ([0-9.]+)( \\cdot 10\^\{(-[0-9]+)\})?( \\; .*)?$)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, shown)) << line;
    const Wide scale = std::pow(Wide{10}, places);
    if (match[4].matched) {
        // In extended precision: a value below a double's range keeps its power of ten.
        const Wide tiny = std::stold(match[2]) * std::pow(Wide{10}, std::stoi(match[4]));
        EXPECT_LT(exact, 0.5L / scale) << line;
        EXPECT_LE(std::abs(tiny - exact), 5e-6L * exact) << line;
        // "=" only where the six digits are all of it (0.2^8 = 2.56 \cdot 10^{-6}).
        EXPECT_EQ(match[1] == "=", std::abs(tiny - exact) <= 1e-14L * exact) << line;
        return;
    }
    const double value = std::stod(match[2]);
    EXPECT_GE(value, 0.0) << line;
    EXPECT_LE(value, 1.0) << line;
    EXPECT_TRUE(value != 0 || exact == 0) << line << " shows 0 for " << static_cast<double>(exact);
    const Wide scaled = exact * scale;
    const Wide tolerance = 1e-9L;
    const bool nearMidpoint = std::abs(scaled - std::floor(scaled) - 0.5L) < tolerance;
    if (!nearMidpoint) {
        EXPECT_NEAR(value, static_cast<double>(std::round(scaled) / scale), 1e-12)
            << line << " exact " << static_cast<double>(exact);
    }
    const bool isExact = std::abs(exact - static_cast<Wide>(value)) < 1e-15L &&
                         (value != 0 || exact == 0) && (value != 1 || complement == 0);
    EXPECT_EQ(match[1] == "=", isExact) << line << " exact " << static_cast<double>(exact);
}

std::vector<std::string> latexLines(const std::optional<SolutionSteps>& steps) {
    std::vector<std::string> lines;
    for (const auto& step : steps.value_or(SolutionSteps{})) {
        if (const auto latex = step.find("latexString"); latex != step.end()) {
            lines.push_back(latex->second);
        }
    }
    return lines;
}

class ShownProbabilitiesTest : public testsupport::ProbabilityModelTest {
protected:
    CalculationResult binomialDistribution(int k, int n, const std::string& p, std::int64_t mode) {
        return KivoBinomialDistribution(newContext(), style())
            .calculate(std::to_string(k), "kTextField", std::to_string(n), "nTextField", p,
                       "pTextField", mode);
    }
};

// The faults seen: sums of rounded terms beyond 1 or below 0, a tiny value shown as a few
// hundred-thousandths, the last place off, and "=" for a rounded result.
TEST_F(ShownProbabilitiesTest, BinomialDistributionResults) {
    struct Row {
        const char* name;
        int k, n;
        const char* p;
        std::int64_t mode;
        const char* result;
    };
    const Row rows[] = {
        {"P(X <= n) is 1", 10, 10, "0.5", 0, "P(10, 0.5,  X \\leq 10) = 1"},
        {"P(X > n) is 0", 10, 10, "0.5", 1, "P(10, 0.5,  X > 10) = 0"},
        // Too small for the places, yet no 0.
        {"one term above k", 199, 200, "0.17", 1,
         "P(200, 0.17,  X > 199) \\approx 1.22966 \\cdot 10^{-154}"},
        {"a tiny sum", 10, 200, "0.5", 0,
         "P(200, 0.5,  X \\leq 10) \\approx 1.47385 \\cdot 10^{-44}"},
        {"nearly all", 189, 200, "0.5", 0, "P(200, 0.5,  X \\leq 189) \\approx 1"},
        {"last place of a long sum", 57, 200, "0.3", 0,
         "P(200, 0.3,  X \\leq 57) \\approx 0.35316"},
        {"last place of a sum near 1", 30, 50, "0.5", 0,
         "P(50, 0.5,  X \\leq 30) \\approx 0.94054"},
        {"a sum just below 1", 60, 200, "0.17", 0, "P(200, 0.17,  X \\leq 60) \\approx 1"},
        {"an exact sum of rounded terms", 5, 10, "0.5", 0,
         "P(10, 0.5,  X \\leq 5) \\approx 0.62305"},
        {"an exact complement", 1, 2, "0.5", 1, "P(2, 0.5,  X > 1) = 0.25"},
    };
    for (const Row& row : rows) {
        const auto result = binomialDistribution(row.k, row.n, row.p, row.mode);
        ASSERT_TRUE(result) << row.name;
        const auto lines = latexLines(stepsOf(result));
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.result), lines.end())
            << row.name << "\n"
            << transcript(result);
    }
}

// Every result, every line of the distribution list and every point of the distribution
// function chart, against the reference.
TEST_F(ShownProbabilitiesTest, BinomialDistributionAgreesWithTheExactSums) {
    for (const int n : {1, 2, 7, 10, 33, 100, 200}) {
        // p and q as the typed digits give them: 0.999 leaves exactly 0.001, whose 100th power
        // is exactly 10^{-300}.
        struct Typed {
            std::string text;
            Wide p;
            Wide q;
        };
        for (const auto& [pText, p, q] :
             {Typed{"0", 0, 1}, Typed{"0.01", 0.01L, 0.99L}, Typed{"0.17", 0.17L, 0.83L},
              Typed{"1/3", 1 / 3.0L, 2 / 3.0L}, Typed{"0.5", 0.5L, 0.5L},
              Typed{"0.999", 0.999L, 0.001L}, Typed{"1", 1, 0}}) {
            // P(X <= i) and P(X > i), each tail summed once on its own.
            std::vector<Wide> below(static_cast<std::size_t>(n) + 1);
            std::vector<Wide> beyond(static_cast<std::size_t>(n) + 1);
            for (int i = 0; i < n; ++i) {
                below[static_cast<std::size_t>(i)] = referenceSum(0, i, n, p, q);
                beyond[static_cast<std::size_t>(i)] = referenceSum(i + 1, n, n, p, q);
            }
            below.back() = 1;
            for (const int k : {0, n / 3, n - 1, n}) {
                for (const std::int64_t mode : {KivoBinomialDistribution::atMostMode,
                                                KivoBinomialDistribution::moreThanMode}) {
                    SCOPED_TRACE("n " + std::to_string(n) + " k " + std::to_string(k) + " p " +
                                 pText + " mode " + std::to_string(mode));
                    const bool above = mode == KivoBinomialDistribution::moreThanMode;
                    const auto exact = [&](int bound) {
                        return (above ? beyond : below).at(static_cast<std::size_t>(bound));
                    };
                    const auto rest = [&](int bound) {
                        return (above ? below : beyond).at(static_cast<std::size_t>(bound));
                    };
                    const auto result = binomialDistribution(k, n, pText, mode);
                    ASSERT_TRUE(result) << errorOf(result);
                    const std::string event =
                        std::string(above ? ",  X > " : ",  X \\leq ") + std::to_string(k) + ")";
                    int checked = 0;
                    for (const auto& line : latexLines(stepsOf(result))) {
                        // The result line, not the formula or the complement's rewriting.
                        if (line.starts_with("P(") && line.find(event + " ") != std::string::npos &&
                            line.find(" - ") == std::string::npos &&
                            line.find("\\sum") == std::string::npos) {
                            expectShown(line, exact(k), rest(k), 5);
                            ++checked;
                        }
                        if (line.starts_with("F(")) {
                            const int i = std::stoi(line.substr(2));
                            expectShown(line, exact(i), rest(i), 5);
                        }
                    }
                    EXPECT_GE(checked, 1);
                    const auto chart = chartAt<DistributionFunctionChartData>(result, 1);
                    ASSERT_TRUE(chart);
                    for (const auto& point : chart->dataSet) {
                        ASSERT_EQ(point.size(), 2u);
                        EXPECT_GE(point[1], 0.0);
                        EXPECT_LE(point[1], 1.0);
                        EXPECT_NEAR(point[1],
                                    static_cast<double>(exact(static_cast<int>(point[0]))),
                                    0.5e-5 + 1e-12);
                    }
                }
            }
        }
    }
}

class ShownTestProbabilitiesTest : public testsupport::HypothesisTestModelTest {};

// Modes A and B: p and α against the reference, up to the largest sample.
TEST_F(ShownTestProbabilitiesTest, TypeIErrorsAgreeWithTheExactSums) {
    using Model = KivoHypothesisTestTypeIError;
    struct Bounds {
        int k1, k2; // -1 for an empty field
    };
    for (const int n : {10, 50, 200, 1000}) {
        for (const double h0 : {0.01, 0.3, 0.5, 0.9}) {
            for (const Bounds bounds :
                 {Bounds{n * 2 / 5, n * 3 / 5}, Bounds{-1, n / 3}, Bounds{n / 4 + 1, -1}}) {
                for (const std::int64_t mode : {Model::modeA, Model::modeB}) {
                    const auto text = [](int bound) {
                        return bound < 0 ? std::string() : std::to_string(bound);
                    };
                    SCOPED_TRACE("n " + std::to_string(n) + " H0 " + std::to_string(h0) + " k1 " +
                                 text(bounds.k1) + " k2 " + text(bounds.k2) + " mode " +
                                 std::to_string(mode));
                    const auto result = calculate({mode, "", std::to_string(h0), text(bounds.k1),
                                                   text(bounds.k2), std::to_string(n)});
                    ASSERT_TRUE(result) << errorOf(result);
                    const int low = bounds.k1 < 0 ? 0 : bounds.k1;
                    const int high = bounds.k2 < 0 ? n : bounds.k2;
                    // A from k1 to k2 in mode B; the rest in mode A.
                    const Wide inside = referenceSum(low, high, n, h0);
                    const Wide outside =
                        referenceSum(0, low - 1, n, h0) + referenceSum(high + 1, n, n, h0);
                    const Wide p = mode == Model::modeB ? inside : outside;
                    const Wide alpha = mode == Model::modeB ? outside : inside;
                    int checked = 0;
                    for (const auto& line : latexLines(stepsOf(result))) {
                        if (line.find("P(X \\in") != std::string::npos) {
                            continue; // the formula, not a value
                        }
                        if (line.starts_with("p =") || line.starts_with("p \\approx")) {
                            expectShown(line, p, alpha, 5);
                            ++checked;
                        } else if (line.starts_with("\\alpha =") ||
                                   line.starts_with("\\alpha \\approx")) {
                            expectShown(line, alpha, p, 5);
                            ++checked;
                        }
                    }
                    EXPECT_EQ(checked, 4);
                }
            }
        }
    }
}

// A type I error far below the places shown is no 0: it is written a \cdot 10^{n}.
TEST_F(ShownTestProbabilitiesTest, TinyTypeIErrorIsNoZero) {
    const auto result =
        calculate({KivoHypothesisTestTypeIError::modeA, "", "0.5", "400", "600", "1000"});
    ASSERT_TRUE(result) << errorOf(result);
    EXPECT_EQ(step(result, 2), "Quick Solution#bold: p \\approx 1.80168 \\cdot 10^{-10} \\; "
                               "\\hat{=} \\; 1.80168 \\cdot 10^{-8} \\%");
    EXPECT_EQ(step(result, 3), ": \\alpha \\approx 1 \\; \\hat{=} \\; 100 \\%");
}

// Modes C to F: each check line shows P(X <= j) to three places.
TEST_F(ShownTestProbabilitiesTest, CheckLinesAgreeWithTheExactSums) {
    using Model = KivoHypothesisTestTypeIError;
    // "P^{n}_{H0} (X \\leq j) \\approx 0.021 \\leq 0.05 \\quad ..." and its "\\geq 1 − α" twin.
    static const std::regex checkLine(
        R"(\(X \\leq ([0-9]+)\) (=|\\approx) ([0-9.]+) \\[lg]eq .*\\quad)");
    for (const int n : {20, 200, 1000}) {
        for (const char* h0 : {"0.05", "0.5", "0.93"}) {
            for (const std::int64_t mode :
                 {Model::modeC, Model::modeD, Model::modeE, Model::modeF}) {
                SCOPED_TRACE("n " + std::to_string(n) + " H0 " + h0 + " mode " +
                             std::to_string(mode));
                const auto result = calculate({mode, "0.05", h0, "", "", std::to_string(n)});
                ASSERT_TRUE(result) << errorOf(result);
                int checked = 0;
                for (const auto& line : latexLines(stepsOf(result))) {
                    std::smatch match;
                    if (!std::regex_search(line, match, checkLine)) {
                        continue;
                    }
                    const int bound = std::stoi(match[1]);
                    const double chance = std::stod(h0);
                    expectShown(match[2].str() + " " + match[3].str(),
                                referenceSum(0, bound, n, chance),
                                referenceSum(bound + 1, n, n, chance), 3);
                    ++checked;
                }
                EXPECT_GE(checked, 1);
            }
        }
    }
}

// The table's own promises: tails that add to 1 and keep tiny values.
TEST(BinomialTable, TailsAndEdges) {
    const BinomialTable half(10, 0.5);
    EXPECT_EQ(half.atMost(10), 1.0);
    EXPECT_EQ(half.moreThan(10), 0.0);
    EXPECT_EQ(half.atMost(-1), 0.0);
    EXPECT_EQ(half.moreThan(-1), 1.0);
    EXPECT_EQ(half.term(0), 1.0 / 1024);
    EXPECT_EQ(half.atMost(4) + half.term(5) + half.moreThan(5), 1.0);
    EXPECT_EQ(half.between(6, 3), 0.0);

    // 0.001^1000 lies below every double, yet is no exact 0.
    EXPECT_GT(BinomialTable(1000, 0.999).term(0), 0.0);
    EXPECT_EQ(BinomialTable(1000, 0.5).term(0), std::ldexp(1.0, -1000));
    const BinomialTable far(1000, 0.3);
    EXPECT_NEAR(static_cast<double>(referenceTerm(10, 1000, 0.3) / far.term(10)), 1.0, 1e-12);
    EXPECT_EQ(BinomialTable(5, 0.0).term(0), 1.0);
    EXPECT_EQ(BinomialTable(5, 1.0).term(5), 1.0);
    EXPECT_EQ(BinomialTable(5, std::nan("")).term(0), 1.0);
    EXPECT_EQ(BinomialTable(-3, 0.5).atMost(0), 1.0);
}

// Ties at the last place shown round away from zero on the digits the value holds, not on its
// binary neighbour (0.001035 is 0.0010349999... as a double); a value too small for the places is
// written by the same rule.
TEST(BinomialTable, RoundsHalfAwayFromZero) {
    struct Row {
        long double value;
        int places;
        const char* latex;
        bool isExact;
    };
    const Row rows[] = {
        {0.001035L, 5, "0.00104", false}, {0.123455L, 5, "0.12346", false},
        {0.00015L, 4, "0.0002", false},   {0.5625L, 3, "0.563", false},
        {0.25L, 5, "0.25", true},         {0.000006L, 5, "0.00001", false},
        {0.000004L, 5, "0", false},       {0, 5, "0", true},
    };
    for (const Row& row : rows) {
        const ShownNumber shown = placedNumber(row.value, row.places);
        EXPECT_EQ(shown.latex, row.latex) << static_cast<double>(row.value);
        EXPECT_EQ(shown.isExact, row.isExact) << static_cast<double>(row.value);
        EXPECT_EQ(roundedProbability(static_cast<double>(row.value), row.places),
                  std::stod(row.latex))
            << static_cast<double>(row.value);
    }
    EXPECT_EQ(tinyExtendedLatex(std::pow(0.05L, 9), 5), "1.95313 \\cdot 10^{-12}");
    EXPECT_EQ(tinyExtendedLatex(std::pow(0.5L, 20), 5), "9.53674 \\cdot 10^{-7}");
    EXPECT_EQ(tinyExtendedLatex(0.001L, 5), std::nullopt);
}

} // namespace
} // namespace quarvel
