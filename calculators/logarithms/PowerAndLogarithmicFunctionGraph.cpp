// The graph of the power-and-logarithmic function and its inverse, sampled in double precision
// with ln a worked out from the typed digits.

#include "calculators/logarithms/FunctionSampling.h"
#include "calculators/logarithms/KivoPowerAndLogarithmicFunction.h"
#include "core/LocalizedString.h"

#include <cmath>
#include <memory>
#include <utility>

namespace quarvel {

using namespace logarithms;

namespace {

// The exponential-shaped curve is sampled every 0.1, the logarithm-shaped one every 0.01.
constexpr double kCoarseStep = 0.1;
constexpr double kFineStep = 0.01;
// However wide a range, a curve keeps at most this many sample points.
constexpr std::size_t kMaxCurvePoints = 5000;

bool isDefined(double value) {
    return !std::isnan(value);
}

std::shared_ptr<CommonSplineChartData> curve(std::string title, std::string name, std::string color,
                                             ChartPoints points) {
    auto chart = std::make_shared<CommonSplineChartData>();
    chart->frameRatio = 1.0;
    chart->chartTitle = std::move(title);
    chart->dataName = std::move(name);
    chart->chartColorHexCode = std::move(color);
    chart->dataSet = std::move(points);
    chart->lengthOfGraph = 20.0;
    return chart;
}

// Pulls the logarithm-shaped curve down along its asymptote as far as the other curve rises.
void join(ChartPoints& logarithmShaped, const ChartPoints& exponentialShaped, double lowerEnd) {
    if (logarithmShaped.empty() || exponentialShaped.empty()) {
        return;
    }
    const double rise = exponentialShaped.back()[1];
    if (std::fabs(logarithmShaped.front()[1]) < rise) {
        logarithmShaped.front() = {lowerEnd, -rise};
    }
}

} // namespace

ChartRows KivoPowerAndLogarithmicFunction::makeChartSteps(std::int64_t mode) const {
    if (!allInputs_ || allInputs_->size() < 6) {
        return {};
    }
    const double vb = value(b);
    const double vc = value(c);
    const double vd = value(d);
    const double vz = value(z);
    // From the typed digits: a base near 1 keeps the digits of its distance from 1.
    const long double lnBase = naturalLogarithm(worked(a));
    const auto lnA = static_cast<double>(lnBase);
    // A curve's points are doubles: exp in double precision is close enough for them, and
    // thousands of long double exps would slow the wide windows down.
    const auto power = [lnA](double exponent) { return std::exp(exponent * lnA); };
    const std::string inverseName = LocalizedString::inverseFunction();

    if (mode == 0) {
        if (vb == 0.0) {
            return {};
        }
        const double shift = vc / vb;
        const double s = 0.01 - shift;
        const double e = 3 - shift;
        const auto L = [&](double t) { return std::log(vb * t + vc) / lnA; };
        const SampleRange window{s > -2 ? -2 : s, e < 3 ? 3 : e};
        const SampleRange range{s > -2 && isDefined(L(-2)) ? -2 : s,
                                e < 3 && isDefined(L(3)) ? 3 : e};
        if (!window.isFinite() || !range.isFinite()) {
            return {};
        }
        auto inverse =
            sample(window, kCoarseStep, kMaxCurvePoints, std::fabs(shift) + 5,
                   [&](double t) { return (1 / vb) * power((1 / vz) * t - vd / vz) - shift; });
        auto function = sample(range, kFineStep, kMaxCurvePoints, std::fabs(vd) + 5,
                               [&](double t) { return std::log(t * vb + vc) / lnA * vz + vd; });
        join(function, inverse, range.lower);
        return {{curve("Log", "Log", "#123456", std::move(function)),
                 curve("Log", inverseName, "#FF4442", std::move(inverse))}};
    }

    const double s = vd + 0.01;
    const double e = vd + 3;
    const auto G = [&](double t) { return std::log((1 / vz) * t - vd / vz) / lnA; };
    const SampleRange window{s > -2 ? -2 : s, e < 3 ? 3 : e};
    // Both ends of the inverse's range are decided by its value at -2.
    const bool definedAtLeft = isDefined(G(-2));
    const SampleRange range{s > -2 && definedAtLeft ? -2 : s, e < 3 && definedAtLeft ? 3 : e};
    if (!window.isFinite() || !range.isFinite()) {
        return {};
    }
    const double shift = vc / vb;
    auto function = sample(window, kCoarseStep, kMaxCurvePoints, std::fabs(vd) + 5,
                           [&](double t) { return vz * power(t * vb + vc) + vd; });
    auto inverse = sample(range, kFineStep, kMaxCurvePoints, std::fabs(shift) + 5,
                          [&](double t) { return (1 / vb) * G(t) - shift; });
    join(inverse, function, range.lower);
    return {{curve("Exp", "Exp", "#123456", std::move(function)),
             curve(inverseName, inverseName, "#FF4442", std::move(inverse))}};
}

} // namespace quarvel
