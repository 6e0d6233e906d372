#pragma once

#include "core/Digit.h"
#include "platform/foundation/Decimal.h"

#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

// A value rounded to a number of decimal places, and whether it must be shown with \approx.
struct RoundedValue {
    bool isApproximate = false;
    double rounded = 0.0;
};

// round(value · 10^places) / 10^places, halves away from zero. Exact (not approximate) when the
// value has no digit beyond the places once the noise of binary arithmetic beyond its 15th
// significant digit is dropped, and its digits end before that one, so a value next to 0 is
// never exactly 0. Negative places count
// as 0; a value or scale that is not finite is returned as it is.
RoundedValue roundToDecimalPlaces(int places, double value);

// The value rounded to a number of significant digits (1 to 17), and whether that changed it by
// more than binary noise.
RoundedValue roundToSignificantDigits(double value, int digits);

// A value as a result shows it: "= " or "\approx " and the number as the rule writes it with
// at most maxFractionDigits fraction digits, no parentheses ("= 0.25", "\approx 0.3333333333",
// "= 1 \cdot 10^{-15}").
std::string relationAndValueLatex(double value, int maxFractionDigits = 10);

// A binomial coefficient: the decimal number (absent when the value lies beyond what the
// decimal type holds) and its LaTeX text.
struct BinomialCoefficient {
    std::optional<platform::Decimal> value;
    std::string text;
};

// C(n, k) computed in doubles from the cancelled factor lists of n over k. Outside
// 0 <= k <= n the coefficient is 0.
BinomialCoefficient binomialCoefficient(int k, int n);

// A probability rounded to the requested decimal places, with its LaTeX texts.
struct ProbabilityRecord {
    double value = 0.0;
    std::string text;        // value as LaTeX
    double percent = 0.0;    // value · 100
    std::string percentText; // percent as LaTeX followed by " \%"
    bool isApproximate = false;
};

// P(X = k) for X binomial with n trials and success probability p: C(n, k) · p^k · (1−p)^(n−k)
// as one running product. Outside 0 <= k <= n the probability is 0.
ProbabilityRecord binomialProbability(int k, int n, int decimalPlaces, double p);

// P(X <= k): the sum of the single probabilities for i = 0 ... min(k, n), each rounded to ten
// places; for k >= n this is the whole distribution (1 up to the rounding of the terms), and for
// k < 0 it is 0.
ProbabilityRecord cumulativeBinomialProbability(int k, int n, int decimalPlaces, double p);

// n! as a decimal number (1 for n below 2); absent when it lies beyond the decimal type's range
// (from about 113! on). Exact while it has at most 38 digits.
std::optional<platform::Decimal> factorial(int n);

// A copy of the digit with z^exponent over n^exponent; constants and variables are copied
// unchanged. A digit without numerator is copied unchanged.
Digit raiseDigitToPower(const Digit& digit, double exponent);

// The larger number of fraction digits of two number texts: the piece after the last "." counts
// with its length when it reads as a whole number ("12.345" gives 3, "3." gives 1 since its last
// non-empty piece is "3", "1e-05" gives 0); 0 when neither counts.
double maxDecimalPlaces(std::string_view text1, std::string_view text2);

// Turns a decimal fraction into one of whole numbers, in the digit itself: numerator and
// denominator are scaled by 10^d, d the larger number of fraction digits of their shortest
// exact texts. Returns the step (the expansion, " = ", the changed digit); absent, with the
// digit unchanged, when there is nothing to do or the scaled values would not be finite.
std::optional<std::string> eliminateDecimals(Digit& digit);

} // namespace quarvel
