#pragma once

// Numbers worked out from typed digits: the fraction they are where it fits a Ratio, and their
// value to 113 bits in any case. A step writes "=" only before a fraction's own digits; a value
// known only to 113 bits is always written rounded.

#include "calculators/trigonometry/ExactAngle.h"
#include "core/ShownNumber.h"
#include "core/WideNumber.h"

#include <optional>
#include <string>
#include <string_view>

namespace quarvel::trigonometry {

struct Worked {
    std::optional<Ratio> exact;
    WideReal value = 0;
};

// A typed text's numerator and, for a fraction, its denominator ("3/4" gives "3" and "4").
struct TypedParts {
    std::string_view numerator;
    std::optional<std::string_view> denominator;
};
TypedParts typedParts(std::string_view text);

// A typed plain decimal, or two of them around one "/", with all its digits; a text that is no
// such number is worth 0 and has no fraction.
Worked typedWorked(std::string_view text);
Worked wholeWorked(long long value);

Worked plus(const Worked& a, const Worked& b);
Worked times(const Worked& a, const Worked& b);
Worked negated(const Worked& a);
// The root of a radicand that is not negative (0 for a negative one); exact where the fraction
// is a square.
Worked squareRoot(const Worked& radicand);

// The number as the rule writes it with these places.
ShownNumber shownWorked(const Worked& number, int places);
// The same, marked when rounded.
std::string workedLatex(const Worked& number, int places = mostShownPlaces);

// A negative number's text in parentheses: "(-2)".
std::string bracketedNegative(const std::string& text);

// A typed number as typed: "0.999999999999999951", "\frac{1}{3}", "(-2)"; a text that is no
// typed decimal stands as it is.
std::string typedLatex(std::string_view text);

// The LaTeX of the negated number: "-" added or taken away; "0" stays.
std::string negatedNumberLatex(const std::string& latex);

} // namespace quarvel::trigonometry
