#pragma once

// The worked evaluation of a binomial coefficient n over k = n! / (k! · (n − k)!), which the
// binomial coefficient calculator and the combinations of the combinatorics calculator share.

#include "core/KivoStringOutput.h"
#include "platform/foundation/Decimal.h"

#include <string>

namespace quarvel::counting {

struct Coefficient {
    // n, k and n − k as the steps write them.
    std::string n;
    std::string k;
    std::string difference;
    // Their whole values, 0 to 100 (a negative difference counts as 0! = 1).
    long long wholeN = 0;
    long long wholeK = 0;
    long long wholeDifference = 0;

    platform::Decimal nFactorial() const;
    platform::Decimal kFactorial() const;
    platform::Decimal differenceFactorial() const;
    platform::Decimal denominator() const;
    // n! ÷ (k! · (n − k)!) rounded to a whole number.
    platform::Decimal value() const;
    // "\binom{n}{k}".
    std::string binom() const;
};

enum class CoefficientForm {
    // Every factorial written out as its product before it is evaluated.
    withProducts,
    // The factorials evaluated at once.
    compact,
};

// From the insert of n and k to the coloured value of the coefficient, before the result step.
void writeCoefficientEvaluation(KivoStringOutput& output, const Coefficient& coefficient,
                                CoefficientForm form);

} // namespace quarvel::counting
