#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quarvel::logarithms {

// start · e^(x · ln a) at the samples x_0, x_1, ... of one curve, each exactly the double that
// static_cast<double>(std::exp(x · ln a) · start) is, without a long double exp for each (one
// costs three double pows). A sample is worked out from two exps taken at other samples,
// e^(u + v + ε) = e^u · e^v · e^ε, and kept where every value within the error of both ways
// rounds to the same double; the others take their own exp.
class ExponentialSamples {
public:
    // `samples` is about how many samples will be asked for; it sets how often an exp is taken.
    ExponentialSamples(long double lnA, long double start, std::size_t samples);

    // The value at the next sample x, the samples asked for in order from x_0 on.
    double next(double x);

private:
    // e^exponent as std::exp gives it, and whether it is far enough inside the long double's
    // range to derive others from.
    struct Power {
        long double exponent = 0;
        long double value = 1;
        bool isModerate = false;
    };

    Power power(long double exponent) const;
    double valueOf(const Power& power) const;
    // The value from e^exponent = anchor · part · e^rest, where that cannot round otherwise.
    std::optional<double> derived(long double exponent, const Power& part) const;

    long double lnA_;
    long double start_;
    // Every block of this many samples takes one exp at its first sample, and each of its others
    // is that times the exp of the same place in the first block.
    std::size_t block_;
    std::size_t place_ = 0;
    std::vector<Power> firstBlock_;
    Power anchor_;
};

} // namespace quarvel::logarithms
