#pragma once

#include "core/NaturalConstant.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel {

class Digit;
// Digits are shared: the input parser hands its Digits to the model and may still change them.
using DigitPtr = std::shared_ptr<Digit>;

// A number written as a fraction: z · zConstants · zVariable^powerOfZVariable over
// n · nConstants · nVariable^powerOfNVariable.
class Digit {
public:
    Digit(std::optional<double> numerator, double denominator);

    // A shared Digit; without arguments it stands for an empty input field.
    static DigitPtr make(std::optional<double> numerator = std::nullopt, double denominator = 1.0);

    // z / n times the numerator constants, divided by the denominator constants; variables do
    // not take part. Absent without numerator.
    std::optional<double> value() const;

    // The same as a long double, with numerator and denominator read from their shortest
    // digits (a typed 0.1 counts as one tenth, not as the double next to it) and π and e to a
    // long double's precision.
    std::optional<long double> preciseValue() const;

    // 1 minus this Digit, worked out on the shortest digits of numerator and denominator, so
    // that 1 - 0.999999999999 is 10^-12 and not the distance of the double below it from 1.
    // Absent without numerator and for a Digit with constants or variables.
    std::optional<Digit> exactComplement() const;

    // Overwrites every field with the other Digit's; the two stay independent afterwards.
    void copyValues(const Digit& other);

    // Turns the Digit into its reciprocal. A Digit without numerator has none and is left
    // unchanged (returns false).
    bool invert();

    bool isEqualTo(const Digit& other) const;

    std::optional<double> z;
    double n = 1.0;
    std::vector<NaturalConstant> zConstants;
    std::vector<NaturalConstant> nConstants;
    std::string zVariable;
    std::string nVariable;
    double powerOfZVariable = 0.0; // 1 for a typed letter, 0 without variable
    double powerOfNVariable = 0.0;
};

} // namespace quarvel
