#pragma once

// Angles as exact fractions of whole numbers where the typed value is one, so that the unit
// circle writes 55° as 11π/36 and sin 30° as 1/2 instead of rounded decimals.

#include "core/Digit.h"
#include "core/WideWhole.h"

#include <optional>
#include <string>
#include <string_view>

namespace quarvel::trigonometry {

// Whole numbers of up to 36 digits.
using Whole = WideWhole;

// A fraction of whole numbers, reduced, with a positive denominator.
struct Ratio {
    Whole numerator = 0;
    Whole denominator = 1;

    // Reduced; none for a zero denominator.
    static std::optional<Ratio> of(Whole numerator, Whole denominator);
    // The number that a double's shortest digits write (0.1 is one tenth); none where those
    // digits make no fraction of whole numbers below 10^36, and beyond 15 significant digits,
    // where they are no longer the typed ones (but for whole numbers up to 2^53).
    static std::optional<Ratio> ofDigits(double value);
    // z / n of a Digit without constants and variables, each read from its shortest digits.
    static std::optional<Ratio> ofDigit(const Digit& digit);
    // A typed plain decimal ("-0.1234567890123456789012345"), or two of them around one "/",
    // with all its digits; none for any other text and where the digits outgrow a Ratio.
    static std::optional<Ratio> ofTyped(std::string_view text);

    long double value() const;
    bool isWhole() const { return denominator == 1; }

    bool operator==(const Ratio&) const = default;
};

// A Digit as q · π^k with q a fraction of whole numbers; none with e, a variable or a numerator
// or denominator that is no such fraction.
struct PiMultiple {
    Ratio factor;
    long long piPower = 0;
};
std::optional<PiMultiple> piMultipleOf(const Digit& digit);

// The exact degrees of an angle in radians: 180 · q for q · π, and 0 for 0; none for any other
// angle, which has no rational number of degrees.
std::optional<Ratio> degreesOfRadians(const PiMultiple& radians);
std::optional<Ratio> degreesOfRadians(const Digit& radians);

// None where the result leaves the whole numbers a Ratio holds.
std::optional<Ratio> times(const Ratio& a, const Ratio& b);
std::optional<Ratio> dividedBy(const Ratio& a, const Ratio& b);
std::optional<Ratio> plus(const Ratio& a, const Ratio& b);
// The square root where it is a fraction; none for a negative ratio and an irrational root.
std::optional<Ratio> squareRoot(const Ratio& ratio);

// The degrees less their full turns, in (-360, 360) with the sign of the angle.
std::optional<Ratio> lessFullTurns(const Ratio& degrees);

// The decimal digits of a whole number.
std::string wholeText(Whole value);

// An exact value: a whole number, a decimal with at most `places` fraction digits, else a
// fraction ("\frac{1}{3}", "-\frac{7}{2}").
std::string ratioLatex(const Ratio& ratio, int places);

// The ratio times π: "0", "\pi", "-3\pi", "\frac{11\pi}{36}", "-\frac{\pi}{4}".
std::string piMultipleLatex(const Ratio& ratio);

// The sine, cosine and tangent of an angle of whole degrees, where they are rational: by
// Niven's theorem only 0, ±1/2 and ±1 (±1 and 0 for the tangent) at multiples of 30° and 45°.
// None elsewhere and, for the tangent, at its poles.
std::optional<Ratio> exactSine(const Ratio& degrees);
std::optional<Ratio> exactCosine(const Ratio& degrees);
std::optional<Ratio> exactTangent(const Ratio& degrees);
// Whether the tangent has a pole at these degrees (an odd multiple of 90°).
bool isTangentPole(const Ratio& degrees);

} // namespace quarvel::trigonometry
