#pragma once

// What the counting models share: the checks that make an input a count, and the texts and
// decimal arithmetic of their worked solutions.

#include "core/Digit.h"
#include "core/InputFailure.h"
#include "core/KivoInputManager.h"
#include "platform/foundation/Decimal.h"
#include "platform/foundation/Expected.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::counting {

// The largest argument of a factorial that the counting models write out.
inline constexpr double kLargestFactorial = 100;

// Step colours: the part computed next, and its value.
inline constexpr std::string_view kRed = "#ff3333";
inline constexpr std::string_view kGreen = "#009900";

// Counts are whole numbers of at least 0: the error of a Digit that is not (a negative value
// first), absent for a count. A Digit without numerator is no concern here.
std::optional<InputError> countError(const Digit& digit);

// The texts read by the input parser, one Digit per text (without numerator for an empty one),
// or the parser's error on the fields by id. With an input template the parser writes the input
// step.
platform::Expected<std::vector<Digit>, InputFailure>
parseCounts(KivoInputManager& inputManager, const std::vector<std::string>& texts,
            const std::vector<std::string>& ids, const std::optional<std::string>& inputTemplate,
            std::int64_t minimumFilled);

// The first input that is no count, on its field; absent when all are.
std::optional<InputFailure> countsError(const std::vector<Digit>& inputs,
                                        const std::vector<std::string>& ids);

// The numerator as a whole number, truncated; callers have checked it to be a count in a known
// range (values beyond ±10^18 are held there).
long long wholeValue(const Digit& digit);
long long wholeValue(double value);

// The Digit as the steps write it (no unit, no brackets, sign in front, 10 fraction digits).
std::string latex(const Digit& digit);

// The shortest text of a double that reads back the same, whole numbers with ".0" (2.0).
std::string shortestText(double value);

// "x! = \prod\limits_{i = 1}^{x}i = 1\cdot 2 ..." up to the whole value of x.
std::string factorialInsertLine(const std::string& argument, long long whole);

// Appends each part to the text, without the temporaries that chains of "+" leave behind: long
// step lines grow by thousands of parts. Inline, so that each call's parts unroll.
inline void appendParts(std::string& text, std::initializer_list<std::string_view> parts) {
    for (const auto part : parts) {
        text.append(part);
    }
}

// A title shown bold.
std::string bold(std::string title);

// "\color{" + colour + "}{" + text + "}".
std::string coloured(std::string_view colour, std::string_view text);

// count! for 0 <= count <= 100 (1 below 2).
platform::Decimal factorialOf(long long count);
// a · b and a ÷ b rounded to a whole number, halves away from zero, for the products and
// quotients of factorials up to 100!, which the decimal type holds.
platform::Decimal product(const platform::Decimal& a, const platform::Decimal& b);
platform::Decimal wholeQuotient(const platform::Decimal& a, const platform::Decimal& b);

} // namespace quarvel::counting
