#pragma once

#include <optional>

namespace quarvel {

// A plain exact fraction, kept by the few calculators that do their own fraction arithmetic.
struct Fraction {
    std::optional<double> z; // numerator; absent when nothing was entered
    double n = 1.0;          // denominator

    bool operator==(const Fraction&) const = default;
};

} // namespace quarvel
