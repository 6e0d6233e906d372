/*
 * Works with a quotient z / n whose two sides may also carry constants and variables. A Digit
 * without a numerator has no value, so the evaluating methods return nullopt and invert refuses.
 * Besides plain double arithmetic there is a more careful path: preciseValue computes in long
 * double from the numbers' shortest digits, and exactComplement subtracts digit by digit in
 * decimal text, which avoids binary rounding in the subtraction.
 */
#include "core/Digit.h"

#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace quarvel {

Digit::Digit(std::optional<double> numerator, double denominator) : z(numerator), n(denominator) {}

DigitPtr Digit::make(std::optional<double> numerator, double denominator) {
    return std::make_shared<Digit>(numerator, denominator);
}

std::optional<double> Digit::value() const {
    if (!z) {
        return std::nullopt;
    }
    // Variables play no part in the result; only the numbers and constants are multiplied and
    // divided.
    double result = *z / n;
    for (const auto& constant : zConstants) {
        result *= constant.value;
    }
    for (const auto& constant : nConstants) {
        result /= constant.value;
    }
    return result;
}

namespace {

// Reads the double by its shortest decimal digits, so 0.1 counts as the decimal 0.1 in long double
// and does not bring along the error of its double form.
long double preciseNumber(double number) {
    // NaN and infinities have no digits.
    return platform::shortestDigitsValue(number).value_or(number);
}

long double preciseConstant(const NaturalConstant& constant) {
    if (constant == NaturalConstant::pi()) {
        return std::numbers::pi_v<long double>;
    }
    if (constant == NaturalConstant::e()) {
        return std::numbers::e_v<long double>;
    }
    // Other constants have no finer value here and keep their double precision.
    return constant.value;
}

// A finite non-negative value's shortest digits as a whole number and the count of places.
struct PlainDecimal {
    std::string digits;
    std::size_t places = 0;
};

PlainDecimal plainDecimal(double value) {
    std::string text = platform::shortestPlain(value);
    const auto point = text.find('.');
    if (point == std::string::npos) {
        return {text, 0};
    }
    text.erase(point, 1);
    // With the point gone, the digits after its old position are the places: "12.5" has its point
    // at 2 and becomes "125" with 3 - 2 = 1 place.
    return {text, text.size() - point};
}

// a − b for whole numbers written in digits with a >= b, digit by digit.
std::string wholeDifference(const std::string& a, const std::string& b) {
    std::string result = a;
    int borrow = 0;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const std::size_t at = result.size() - 1 - i;
        // Works from the last digit, taking b as 0 beyond its first digit. For 100 - 025 the last
        // step pair is 0 - 5 = -5, written as 5 with a borrow, then 0 - 1 - 2 = -3, written as 7,
        // and the result is "075".
        int digit = (result[at] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = digit < 0 ? 1 : 0;
        result[at] = static_cast<char>('0' + digit + 10 * borrow);
    }
    return result;
}

// a − b in decimal digits, exact.
std::optional<long double> decimalDifference(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b) || a < 0 || b < 0) {
        return std::nullopt;
    }
    PlainDecimal x = plainDecimal(a);
    PlainDecimal y = plainDecimal(b);
    const std::size_t places = std::max(x.places, y.places);
    // Zeros at the end bring both numbers to the same scale and zeros in front to the same width.
    // For 1 - 0.25 this gives "100" and "025", whose difference "075" gets its point back two
    // places from the end.
    x.digits.append(places - x.places, '0');
    y.digits.append(places - y.places, '0');
    const std::size_t width = std::max(x.digits.size(), y.digits.size());
    x.digits.insert(0, width - x.digits.size(), '0');
    y.digits.insert(0, width - y.digits.size(), '0');
    // Comparing text matches comparing numbers only because both have the same width. The larger
    // goes first, as wholeDifference requires.
    const bool negative = x.digits < y.digits;
    std::string difference =
        negative ? wholeDifference(y.digits, x.digits) : wholeDifference(x.digits, y.digits);
    difference.insert(difference.size() - places, ".");
    const auto read = platform::strictStrtold((negative ? "-0" : "0") + difference);
    return read;
}

} // namespace

// Gives 1 - z / n as a new Digit over the same denominator: 0.25 / 1 becomes 0.75 / 1. Constants
// or variables on either side rule this out, since the digits alone would no longer be the whole
// quotient.
std::optional<Digit> Digit::exactComplement() const {
    if (!z || !zConstants.empty() || !nConstants.empty() || !zVariable.empty() ||
        !nVariable.empty()) {
        return std::nullopt;
    }
    // (n − z) / n, with the signs taken out so that the digits stay non-negative.
    const bool negativeZ = std::signbit(*z);
    const bool negativeN = std::signbit(n);
    const double size = std::abs(n);
    const double part = std::abs(*z);
    std::optional<long double> difference;
    // With equal signs the sizes are subtracted, with opposite signs they add up: z = -1 and n = 4
    // give 5 / 4.
    if (negativeZ == negativeN) {
        difference = decimalDifference(size, part);
    } else {
        difference = platform::shortestDigitsValue(size).value_or(size) +
                     platform::shortestDigitsValue(part).value_or(part);
    }
    if (!difference) {
        return std::nullopt;
    }
    const double numerator = static_cast<double>(*difference);
    // The difference was formed as if n were positive, so a negative n passes its sign to the
    // numerator.
    return Digit(negativeN ? -numerator : numerator, n);
}

std::optional<long double> Digit::preciseValue() const {
    if (!z) {
        return std::nullopt;
    }
    long double result = preciseNumber(*z) / preciseNumber(n);
    for (const auto& constant : zConstants) {
        result *= preciseConstant(constant);
    }
    for (const auto& constant : nConstants) {
        result /= preciseConstant(constant);
    }
    return result;
}

void Digit::copyValues(const Digit& other) {
    if (this != &other) {
        *this = other;
    }
}

// Constants, variables and powers change sides together with the numbers, otherwise the result
// would not be the reciprocal. Without a numerator nothing is changed.
bool Digit::invert() {
    if (!z) {
        return false;
    }
    const double oldNumerator = *z;
    z = n;
    n = oldNumerator;
    std::swap(zConstants, nConstants);
    std::swap(zVariable, nVariable);
    std::swap(powerOfZVariable, powerOfNVariable);
    return true;
}

// Compares the stored parts, not the value: 1 / 2 and 2 / 4 are different, and so are equal
// constants listed in another order.
bool Digit::isEqualTo(const Digit& other) const {
    return z == other.z && n == other.n && zConstants == other.zConstants &&
           nConstants == other.nConstants && zVariable == other.zVariable &&
           nVariable == other.nVariable && powerOfZVariable == other.powerOfZVariable &&
           powerOfNVariable == other.powerOfNVariable;
}

} // namespace quarvel
