#include "calculators/logarithms/ExponentialSamples.h"

#include <cmath>
#include <limits>

namespace quarvel::logarithms {

namespace {

// Where a long double has no more digits than a double, two exps and their product are never
// close enough: every sample takes its own exp.
constexpr bool kWideLongDouble = std::numeric_limits<long double>::digits >= 64;

// The long double exp is within 1.2 units in its last place (2^-63 of the value). A derived
// value, two exps and three roundings, and the exp and rounding it stands for are together
// within 11 · 2^-64 of each other; a sample whose value moved by 2^-58 either way still rounds
// to the same double is taken.
constexpr long double kMargin = 0x1p-58L;
// A rest of the exponent up to this keeps e^rest - 1 = rest + rest^2 / 2 within 2^-67.
constexpr long double kLargestRest = 0x1p-22L;

// Far enough inside the long double's range that a product of two is neither rounded to nothing
// nor beyond it, and each exp still holds its units in the last place.
bool isModerate(long double value) {
    return value >= 0x1p-4000L && value <= 0x1p4000L;
}

} // namespace

ExponentialSamples::ExponentialSamples(long double lnA, long double start, std::size_t samples)
    : lnA_(lnA), start_(start),
      block_(kWideLongDouble
                 ? static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(samples))))
                 : 1) {
    if (block_ == 0) {
        block_ = 1;
    }
    firstBlock_.reserve(block_);
}

ExponentialSamples::Power ExponentialSamples::power(long double exponent) const {
    const long double value = std::exp(exponent);
    return {exponent, value, isModerate(value)};
}

double ExponentialSamples::valueOf(const Power& power) const {
    return static_cast<double>(power.value * start_);
}

std::optional<double> ExponentialSamples::derived(long double exponent, const Power& part) const {
    if (!anchor_.isModerate || !part.isModerate) {
        return std::nullopt;
    }
    // anchor + part exponent = sum + error exactly (Knuth's two-sum), so that the rest is the
    // exponent's own: at an exponent of 1000 a rounded sum would be off by 2^-54.
    const long double sum = anchor_.exponent + part.exponent;
    const long double fromPart = sum - anchor_.exponent;
    const long double error = (anchor_.exponent - (sum - fromPart)) + (part.exponent - fromPart);
    const long double rest = (exponent - sum) - error;
    if (!(std::fabs(rest) <= kLargestRest)) {
        return std::nullopt;
    }
    const long double product = anchor_.value * part.value;
    const long double value = (product + product * (rest + rest * rest * 0.5L)) * start_;
    const long double slack = value * kMargin;
    if (static_cast<double>(value - slack) != static_cast<double>(value + slack)) {
        return std::nullopt;
    }
    return static_cast<double>(value);
}

double ExponentialSamples::next(double x) {
    // A factor of 1 (a = 1 over a long time) has e^0 = 1 at every sample.
    if (lnA_ == 0) {
        return static_cast<double>(start_);
    }
    const long double exponent = x * lnA_;
    const std::size_t place = place_;
    place_ = place + 1 == block_ ? 0 : place + 1;
    if (firstBlock_.size() < block_) {
        firstBlock_.push_back(power(exponent));
        return valueOf(firstBlock_.back());
    }
    if (place == 0) {
        anchor_ = power(exponent);
        return valueOf(anchor_);
    }
    if (const auto value = derived(exponent, firstBlock_[place])) {
        return *value;
    }
    return valueOf(power(exponent));
}

} // namespace quarvel::logarithms
