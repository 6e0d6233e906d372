#pragma once

#include "presentation/charts/ChartData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quarvel::logarithms {

// The half-open range [lower, upper) of a sampled curve.
struct SampleRange {
    double lower = 0;
    double upper = 0;

    bool isFinite() const { return std::isfinite(lower) && std::isfinite(upper); }
};

// The wanted step, widened so that the range holds at most maxPoints samples.
inline double cappedStep(const SampleRange& range, double step, std::size_t maxPoints) {
    const double width = range.upper - range.lower;
    const auto most = static_cast<double>(maxPoints);
    return width / step > most ? width / most : step;
}

// About how many samples forEachSample visits: the range's width over the capped step.
inline std::size_t sampleCount(const SampleRange& range, double step, std::size_t maxPoints) {
    const double count =
        std::ceil((range.upper - range.lower) / cappedStep(range, step, maxPoints));
    return count > 0 ? static_cast<std::size_t>(std::min(count, static_cast<double>(maxPoints)))
                     : 0;
}

// Calls visit(x_k) for x_k = k · step + lower (one fused multiply-add) while x_k < upper, at
// most maxPoints times, until visit returns false. A range that is not finite has no samples.
template <class Visit>
void forEachSample(const SampleRange& range, double step, std::size_t maxPoints, Visit visit) {
    if (!range.isFinite() || !std::isfinite(range.upper - range.lower)) {
        return;
    }
    const double h = cappedStep(range, step, maxPoints);
    for (std::size_t k = 0; k < maxPoints; ++k) {
        const double x = std::fma(static_cast<double>(k), h, range.lower);
        if (!(x < range.upper) || !visit(x)) {
            return;
        }
    }
}

// The points [x, f(x)] of the samples whose value is finite and at most bound in magnitude.
template <class Function>
ChartPoints sample(const SampleRange& range, double step, std::size_t maxPoints, double bound,
                   Function f) {
    ChartPoints points;
    forEachSample(range, step, maxPoints, [&](double x) {
        const double y = f(x);
        if (std::isfinite(y) && std::fabs(y) <= bound) {
            points.push_back({x, y});
        }
        return true;
    });
    return points;
}

} // namespace quarvel::logarithms
