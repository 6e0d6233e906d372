/*
 * Compares the running sampler for start · e^(x · ln a) with a separate long double exp at each x,
 * and accepts only identical bits after rounding to double. One helper walks a curve and counts
 * the samples that differ, so a test expects 0 per curve. The first test feeds it hand-picked edge
 * cases, the second a few hundred pseudo-random curves.
 */
#include "calculators/logarithms/ExponentialSamples.h"

#include "calculators/logarithms/FunctionSampling.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace quarvel::logarithms {
namespace {

struct Curve {
    const char* name;
    long double lnA;
    long double start;
    double time;
};

// Every sample of the curve bit for bit as its own long double exp gives it; the number of
// samples that differ.
int differingSamples(const Curve& curve) {
    const SampleRange range{0, curve.time};
    // The count must come from the same range, step and limit as the walk below, since the sampler
    // is told up front how many values will be asked of it.
    ExponentialSamples exponential(curve.lnA, curve.start, sampleCount(range, 0.1, 2000));
    int differing = 0;
    forEachSample(range, 0.1, 2000, [&](double x) {
        const double expected = static_cast<double>(std::exp(x * curve.lnA) * curve.start);
        // Comparing bits tells -0 from 0, which == would not; the "start -0" row depends on that.
        if (std::bit_cast<std::uint64_t>(exponential.next(x)) !=
            std::bit_cast<std::uint64_t>(expected)) {
            ++differing;
        }
        return true;
    });
    return differing;
}

TEST(ExponentialSamplesTest, EachSampleIsItsOwnExpRounded) {
    // The times are chosen around the step of 0.1: 0.05 leaves only x = 0, while 0 and -4 leave
    // nothing to compare. 10^400 is beyond a double, so the expected value there becomes infinite.
    const std::vector<Curve> curves{
        {"doubling", std::log(2.0L), 100, 3},
        {"a = 1", 0, 5, 1e9},
        {"halving", -std::log(2.0L), 7, 250},
        {"tiny rate", std::log1p(1e-8L), 5, 1e6},
        {"negative start", std::log(1.05L), -100, 40},
        {"start 0", std::log(3.0L), 0, 20},
        {"start -0", std::log(3.0L), -0.0L, 20},
        {"past a double's range", std::log(10.0L), 1, 400},
        {"down to 0", std::log(0.001L), 1e300L, 300},
        {"past the long double's range", 40, 1, 500},
        {"below the long double's range", -40, 1e300L, 500},
        {"one sample", std::log(2.0L), 3, 0.05},
        {"no samples", std::log(2.0L), 3, 0},
        {"backwards", std::log(2.0L), 3, -4},
    };
    for (const auto& curve : curves) {
        EXPECT_EQ(differingSamples(curve), 0) << curve.name;
    }
}

// Values that fall within a few units of the long double's last place from where two doubles
// meet are rare; many curves meet some.
TEST(ExponentialSamplesTest, SeededCurvesMatchTheirExpsBitForBit) {
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int curve = 0; curve < 300; ++curve) {
        // Adding 1 keeps both parts between 1 and 1000, so the logarithm never sees 0 and no
        // division by 0 occurs. Equal parts give ln a = 0, a flat curve.
        const long double lnA = std::log(static_cast<long double>(random() % 1000 + 1) /
                                         static_cast<long double>(random() % 1000 + 1));
        const long double start =
            unit(random) * std::pow(10.0, static_cast<int>(random() % 21) - 10);
        const double time = unit(random) * std::pow(10.0, static_cast<int>(random() % 4));
        EXPECT_EQ(differingSamples({"seeded", lnA, start, time}), 0)
            << "ln a " << static_cast<double>(lnA) << " start " << static_cast<double>(start)
            << " time " << time;
    }
}

} // namespace
} // namespace quarvel::logarithms
