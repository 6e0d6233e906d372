#pragma once

#include "core/Digit.h"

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
// (log_2 3), and a line that shows it says "≈".
struct WorkedNumber {
    double value = 0;
    std::optional<Ratio> exact;

    bool isExact() const { return exact.has_value(); }
};

// A Digit that holds a fraction of numbers, typed or worked out from typed ones by the four
// operations: exact, its parts read to 15 significant digits (beyond them a double holds only
// the noise of its arithmetic). With a constant or a letter it is known rounded only.
WorkedNumber workedNumber(const Digit& digit);
// A value known rounded only.
WorkedNumber roundedNumber(double value);

// The four operations: exact when both sides are and the result's parts fit.
WorkedNumber operator+(const WorkedNumber& left, const WorkedNumber& right);
WorkedNumber operator-(const WorkedNumber& left, const WorkedNumber& right);
WorkedNumber operator*(const WorkedNumber& left, const WorkedNumber& right);
WorkedNumber operator/(const WorkedNumber& left, const WorkedNumber& right);

// log_base(argument) = ln argument / ln base; exact when argument = base^(p/q) for whole p and
// q up to 12, checked on the whole numbers of both.
WorkedNumber logarithmOf(const WorkedNumber& argument, const WorkedNumber& base);
// base^exponent (a negative base only with an odd root); exact when the exponent is p/q and the
// q-th root of the base comes out as a fraction.
WorkedNumber powerOf(const WorkedNumber& base, const WorkedNumber& exponent);

// How a step shows the number: the exact value where it is known and can be written in full
// (3, 1.5, \frac{1}{3}); otherwise rounded to ten places, or a \cdot 10^{n} where that would read
// 0. isExact tells "=" from "\approx".
struct ShownWorkedNumber {
    std::string latex;
    bool isExact = false;
};
ShownWorkedNumber shownNumber(const WorkedNumber& number);
// The number as the Digit that holds it is written (a fraction as a fraction, 0.25 as 0.25),
// where that text is the number in full; otherwise as shownNumber writes it.
ShownWorkedNumber shownNumber(const Digit& written, const WorkedNumber& number);

// "=" when every number a line relates is shown exactly, else "\approx".
std::string relationOf(std::initializer_list<ShownWorkedNumber> shown);

} // namespace quarvel::logarithms
