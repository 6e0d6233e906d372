#pragma once

#include "core/Digit.h"
#include "core/ShownNumber.h"

#include <optional>
#include <string>

namespace quarvel::logarithms {

// A fraction p/q of whole numbers in lowest terms, q > 0.
struct Ratio {
    long long p = 0;
    long long q = 1;

    bool operator==(const Ratio&) const = default;
};

// A number the logarithm steps work out: its value, and the fraction it is where that is known
// (log_2 8 is 3, log_4 8 is 3/2, 8^(1/3) is 2). Without one the value is known rounded only
// (log_2 3), and a line that shows it says "≈". The value is a long double: the fifteen digits
// shown must be the value's own, which a double's last bits are not after a power or a quotient.
struct WorkedNumber {
    long double value = 0;
    std::optional<Ratio> exact;
    // ln value, where it is known closer than the value tells it: v · ln u of a power u^v near 1
    // keeps the digits that rounding u^v drops, and ln(1 + r) those of a tiny rate r.
    std::optional<long double> logarithm;

    bool isExact() const { return exact.has_value(); }
};

// A Digit that holds a fraction of numbers, typed or worked out from typed ones by the four
// operations: exact, its parts read to 15 significant digits where these give the part back
// (beyond them a double holds only the noise of its arithmetic), else to the 16 or 17 that do.
// With a constant or a letter it is known rounded only.
WorkedNumber workedNumber(const Digit& digit);
// A value known rounded only.
WorkedNumber roundedNumber(long double value);

// ln of a positive number: for a fraction near 1 as log1p of its exact distance from 1 (ln
// 0.999999999999 from -10^-12, not from the rounded value), else from the kept logarithm or the
// value.
long double naturalLogarithm(const WorkedNumber& number);

// The four operations: exact when both sides are and the result's parts fit. A product or
// quotient of positive numbers keeps its logarithm as the sum or difference of theirs.
WorkedNumber operator+(const WorkedNumber& left, const WorkedNumber& right);
WorkedNumber operator-(const WorkedNumber& left, const WorkedNumber& right);
WorkedNumber operator*(const WorkedNumber& left, const WorkedNumber& right);
WorkedNumber operator/(const WorkedNumber& left, const WorkedNumber& right);

// log_base(argument) = ln argument / ln base; exact when argument = base^(p/q) for whole p and
// q up to 12, checked on the whole numbers of both.
WorkedNumber logarithmOf(const WorkedNumber& argument, const WorkedNumber& base);
// base^exponent (a negative base only with an odd root); exact when the exponent is p/q and the
// q-th root of the base comes out as a fraction. A positive base keeps exponent · ln base.
WorkedNumber powerOf(const WorkedNumber& base, const WorkedNumber& exponent);

// How a step shows the number: the exact value where it is known and can be written in full
// (3, 1.5, \frac{1}{3}); otherwise its long double rounded to ten places and fifteen digits, or a
// \cdot 10^{n} where that would read 0; beyond a double's range \infty, which ends the calculation
// as too large. isExact tells "=" from "\approx".
struct ShownWorkedNumber {
    std::string latex;
    bool isExact = false;
};
ShownWorkedNumber shownNumber(const WorkedNumber& number);
// The number as the Digit that holds it is written (a fraction as a fraction, 0.25 as 0.25),
// where that text is the number in full; otherwise as shownNumber writes it.
ShownWorkedNumber shownNumber(const Digit& written, const WorkedNumber& number);

// The number's decimal value as the rule writes it: a known fraction with its true digits (long
// division), otherwise the long double rounded as shownNumber rounds it.
ShownNumber decimalValue(const WorkedNumber& number);

// "=" when every number a line relates is shown exactly, else "\approx".
std::string relationOf(std::initializer_list<ShownWorkedNumber> shown);

} // namespace quarvel::logarithms
