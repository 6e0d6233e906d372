#pragma once

// The one rule by which every step, result and summary writes a number it worked out:
// - the text is the value itself, or the value rounded to the calculator's places, and says which
//   (ShownNumber::isExact);
// - a value that is not 0 is never written 0: too small for the places, it is a \cdot 10^{n};
// - no digit beyond those the computation holds, and no more significant digits than the style
//   shows; a double within a few units of its last place of a decimal of 15 digits is that
//   decimal (0.1 + 0.2 is 0.3), one further off has digits of its own and is never exact;
// - from 10^12 on a value is written a \cdot 10^{n} with ten significant digits, except a
//   whole number a double holds exactly (up to 2^53), which the steps write in full.
// A writer that puts a number into a longer LaTeX text marks it when it is rounded
// (markedLatex); settledLatex then writes "\approx" for every "=" beside a side that holds a
// marked number and drops the marks, so that "=" stands only between values shown exactly. The
// step collector settles every step it is given.

#include "core/ShownNumber.h"
#include "core/WideWhole.h"

#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

// How a calculator writes its numbers.
struct NumberStyle {
    int places = 10;         // decimal places shown at most (0 to 10)
    bool keepsZeros = false; // a rounded value keeps its zeros to the last place: 37.70
    int computedDigits = 15; // significant digits the computation holds (1 to 17)
    int shownDigits = 15;    // significant digits shown at most without a power of ten
    int tinyPlaces = 5;      // mantissa places of a value too small for the places
    bool wholeInFull = true; // a whole number up to 2^53 is written with all its digits
    bool rounded = false;    // the value is known to be rounded already: never exact

    // The steps of a calculator: a double's 15 digits, a rounded value without trailing zeros.
    static NumberStyle steps(int places = 10);
    // The formula tables: long double values, zeros kept, at most 12 digits.
    static NumberStyle tables(int places);
};

// A computed value as the rule writes it; exact when its digits end before the noise of the
// computation and within the places. A value that is not finite is "NaN", never exact.
ShownNumber writtenNumber(long double value, const NumberStyle& style = {});

// The value of numerator / denominator, both whole numbers of magnitude up to 2^53, with its
// true digits (long division); exact when they end within the places. Absent for other
// arguments and for a denominator of 0.
std::optional<ShownNumber> ratioNumber(long double numerator, long double denominator,
                                       const NumberStyle& style = {});

// The value of the fraction two whole numbers of any size hold, such as the parts of a Digit
// beyond 2^53 (every double there is whole), with its true digits: the decimal of that very
// fraction, not of the double its quotient rounds to. Absent for parts that are not whole or
// not finite, a denominator of 0, and parts that even without their common powers of two
// outgrow 2^124.
std::optional<ShownNumber> wholePartsNumber(long double numerator, long double denominator,
                                            const NumberStyle& style = {});

// The same for whole numbers of magnitude below 2^124, where a value outgrows a double.
std::optional<ShownNumber> wideRatioNumber(WideWhole numerator, WideWhole denominator,
                                           const NumberStyle& style = {});

// A typed plain decimal ("-0.125", "12", "0.1234567890123456789012345") as the pupil typed it,
// for echoing it in a step: every digit is the value's own. Absent for any other text (a
// fraction, a constant, a letter, leading zeros, a point without digits on both sides).
std::optional<std::string> typedNumberLatex(std::string_view text);

// A typed input as the steps write it: where its LaTeX is rounded, a typed decimal stands as
// typed (0.999999999999 is no 1); anything else as its LaTeX.
std::string typedInputLatex(std::string latex, std::string_view text);

// Stands in a LaTeX text right before the digits of a number that is shown rounded (after its
// minus sign).
inline constexpr char roundedMark = '\x1F';

// The number's LaTeX, marked when it is rounded ("-" mark "0.3333333333").
std::string markedLatex(const ShownNumber& number);
// The text marked rounded, unless it already holds a mark.
std::string roundedLatex(std::string latex);
// "=" for an exact value, "\approx" for a rounded one.
std::string_view relationLatex(bool isExact);
// The relation and the number: "= 0.25", "\approx 0.3333333333".
std::string relationAndNumber(const ShownNumber& number);

// Whether a text holds a marked number.
bool holdsRoundedNumber(std::string_view latex);

// The text with "\approx" for every "=" that has a marked number on either side, and without
// marks. A side runs to the next relation ("=", "\approx", "<", ...) or break ("\quad", "\\",
// ",") on each hand; the "=" of "\hat{=}" is no relation of its own and stays, and neither is an
// "=" inside a closed subscript, superscript or pair of round brackets (an index or an event).
std::string settledLatex(std::string_view latex);

} // namespace quarvel
