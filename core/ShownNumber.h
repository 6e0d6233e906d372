#pragma once

// How the formula tables show a computed value: rounded from its unrounded value, and told
// whether the text is the value itself (written with "=") or a rounding of it ("\approx").

#include <string>

namespace quarvel {

struct ShownNumber {
    std::string latex;  // "37.7", "-2.5", "3.14 \cdot 10^{-12}"
    double value = 0.0; // the number the text shows
    bool isExact = false;

    bool operator==(const ShownNumber&) const = default;
};

// The value rounded half away from zero to the places (0 to 10), with at most 12 significant
// digits. From 10^12 on it is written a \cdot 10^{n} with 10 significant digits, and so is a
// value whose first digit lies beyond the places, with the mantissa to the places (at most 9):
// 0.004 with 2 places is 4 \cdot 10^{-3}, never 0. A rounded value keeps its zeros to the last
// place (37.70), an exact one shows its own digits (2.5). Digits beyond the 17th significant one
// are taken for the noise of the computation, so that 0.1 + 0.2 shows as an exact 0.3. A value that
// is not finite is "NaN".
ShownNumber shownNumber(long double value, int places);

// What a value holds when its digits beyond the `computedDigits`-th significant one (1 to 17) are
// taken for the noise of the computation: 17 for long double, 15 for double, where
// 0.30000000000000004 is 0.3. DigitsHeld::places is the number of decimal places its last digit
// needs (0 for whole numbers), significant the number of its significant digits; 0 and values
// that are not finite hold none. goesOn: the held digits are not all of it (they run up to the
// last one held, or end early only by rounding).
struct DigitsHeld {
    int places = 0;
    int significant = 0;
    bool goesOn = false; // the value has digits beyond those held
};
DigitsHeld digitsHeld(long double value, int computedDigits);

// The places of a value shown without rounding, as far as any is shown so.
inline constexpr int mostShownPlaces = 10;

// The places a formula table shows: the chosen ones, or 10 when no rounding is chosen.
int shownPlaces(int decimalPlaces, bool noRounding);

} // namespace quarvel
