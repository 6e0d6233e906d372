#pragma once

// Numbers with 113 significant bits (about 34 digits) for the formula evaluator: a length worked
// out from a far longer one keeps what it adds to it (the lateral edge of a needle pyramid is
// half its long side plus a few digits a long double drops), and an angle within 10^-19 of its
// bound stays inside it.

#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

__extension__ typedef __float128 WideReal;

// The value of a number text as C strtold reads it from the whole text; absent otherwise.
std::optional<WideReal> wideNumberValue(std::string_view text);

// Digits that read back as the value itself, positional, without sign ("0.000125", "12000"); the
// value must be finite. A value that a long double holds is written with its shortest digits, as
// a typed decimal reads back; any other with up to 36 significant digits.
std::string wideDigitsText(WideReal value);

// A long double's shortest digits, positional, with its sign ("-0.001"); empty for no finite
// number.
std::string longDoubleDigits(long double value);

// The decimal a long double's shortest digits write, which a typed value is ("0.1" is 1/10, not
// the long double nearest to it); absent for no finite number.
std::optional<WideReal> shownDecimalOf(long double value);
// The value a typed long double stands for: its decimal, or the long double itself where it is
// no finite number.
WideReal typedDecimalOf(long double value);

WideReal wideAbs(WideReal value);
// The distance to the next WideReal above the value.
WideReal wideLastDigit(WideReal value);
bool wideIsFinite(WideReal value);

} // namespace quarvel
