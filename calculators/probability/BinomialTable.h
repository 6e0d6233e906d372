#pragma once

#include "core/NumericRoutines.h"

#include <vector>

namespace quarvel {

// The distribution of X ~ B(n, p) computed once: every P(X = k) and both tails, unrounded.
// The terms are worked out in extended precision from the most likely outcome outwards (so none
// underflows on the way to the mode) and every tail is summed from its small end, so that what
// the steps round to five places agrees with the exact sums to the last place shown.
class BinomialTable {
public:
    // n below 0 counts as 0; p is clamped to 0 ... 1 (NaN counts as 0).
    BinomialTable(int n, double p);

    int trials() const { return n_; }
    // P(X = k); 0 outside 0 ... n.
    double term(int k) const;
    // P(X <= k): 0 below 0, 1 from n on.
    double atMost(int k) const;
    // P(X > k) = 1 − P(X <= k), summed on its own so that a small tail keeps its digits.
    double moreThan(int k) const;
    // P(a <= X <= b), summed over its own terms; 0 for an empty range.
    double between(int a, int b) const;

private:
    int n_ = 0;
    std::vector<double> terms_;
    std::vector<double> atMost_;   // P(X <= k), k = 0 ... n
    std::vector<double> moreThan_; // P(X > k), k = 0 ... n
};

// A probability clamped into 0 ... 1 and rounded to `places` as roundToDecimalPlaces rounds.
double roundedProbability(double value, int places = 5);

// A probability as the steps show it: rounded to `places` (clamped into 0 ... 1), with "≈"
// unless the value is that number. A value shown as 0 is exact only when it is 0, one shown as 1
// only when its complement (summed separately by the caller) is 0; other values count as exact
// when they miss the rounded number by floating-point noise only.
RoundedValue shownProbability(double value, double complement, int places = 5);

} // namespace quarvel
