#pragma once

#include "core/NumericRoutines.h"
#include "core/ShownNumber.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvel {

// A typed probability p and q = 1 − p, both from p's digits: for p = 0.999999999999, q is 10^-12,
// not the distance of p's double from 1.
struct TypedProbability {
    long double p = 0;
    long double q = 1;
};
TypedProbability typedProbability(const Digit& p);

// The distribution of X ~ B(n, p) computed once: every P(X = k) and both tails, unrounded.
// The terms are worked out in extended precision from the most likely outcome outwards (so none
// underflows on the way to the mode) and every tail is summed from its small end, so that what
// the steps round to five places agrees with the exact sums to the last place shown.
class BinomialTable {
public:
    // n below 0 counts as 0; p is clamped to 0 ... 1 (NaN counts as 0).
    BinomialTable(int n, double p);
    // The same with q = 1 − p given apart, where p's digits know it better than p's double
    // (for p = 0.999999999999, q is 10^-12).
    BinomialTable(int n, long double p, long double q);
    BinomialTable(int n, const TypedProbability& probability)
        : BinomialTable(n, probability.p, probability.q) {}

    int trials() const { return n_; }
    // P(X = k); 0 outside 0 ... n.
    double term(int k) const;
    // P(X <= k): 0 below 0, 1 from n on.
    double atMost(int k) const;
    // P(X > k) = 1 − P(X <= k), summed on its own so that a small tail keeps its digits.
    double moreThan(int k) const;
    // P(a <= X <= b), summed over its own terms; 0 for an empty range.
    double between(int a, int b) const;

    // The same in extended precision, where a value below a double's range keeps its size
    // (0.001^200 is no 5 \cdot 10^{-324}).
    long double extendedTerm(int k) const;
    long double extendedAtMost(int k) const;
    long double extendedMoreThan(int k) const;
    long double extendedBetween(int a, int b) const;

private:
    // The double of an extended value; with 0 < p < 1 never 0.
    double narrowed(long double value) const;

    int n_ = 0;
    bool everyOutcomePossible_ = false; // 0 < p < 1
    std::vector<long double> extendedTerms_;
    std::vector<long double> extendedAtMost_;   // P(X <= k), k = 0 ... n
    std::vector<long double> extendedMoreThan_; // P(X > k), k = 0 ... n
};

// A value rounded half away from zero to `places` (0 to 10) on the digits it holds, as the
// number rule writes it, never with a power of ten: a value whose first digit lies beyond the
// places rounds to 0 or to one unit of the last place.
ShownNumber placedNumber(long double value, int places);
// The same as a number and whether rounding changed it.
RoundedValue roundedByRule(long double value, int places);

// A probability clamped into 0 ... 1 and rounded to `places` as roundedByRule rounds.
double roundedProbability(double value, int places = 5);

// A value that is not 0 yet would read 0 with `places` places, as a \cdot 10^{n} with at most six
// significant digits ("9.53674 \cdot 10^{-7}"), worked out in extended precision so that a value
// below a double's range keeps its power of ten; absent for 0 and for a value that keeps a digit.
std::optional<std::string> tinyExtendedLatex(long double value, int places);

// A probability as a line shows it, in extended precision: its LaTeX (clamped into 0 ... 1 and
// rounded to `places`, or, where that would read 0, as tinyExtendedLatex writes it) and whether
// that is approximate. A value shown as 1 is exact only when its complement (summed apart) is 0,
// a tiny one only when its six digits are all of it.
struct ShownProbability {
    std::string latex;
    bool isApproximate = false;
    long double value = 0; // the number the text shows
};
ShownProbability shownProbability(long double value, long double complement, int places);

// A probability as the steps show it: rounded to `places` (clamped into 0 ... 1), with "≈"
// unless the value is that number. A value shown as 0 is exact only when it is 0, one shown as 1
// only when its complement (summed separately by the caller) is 0; other values count as exact
// when they miss the rounded number by floating-point noise only.
RoundedValue shownProbability(double value, double complement, int places = 5);

} // namespace quarvel
