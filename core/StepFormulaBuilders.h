#pragma once

#include "core/Digit.h"
#include "core/NaturalConstant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// Whole step formulas. Numbers are written by numberLatex with its usual call, variables by
// variableLatex. A Digit without numerator has its missing number written missingNumberLatex.

// The fraction divided by k: \frac{Z : K}{N : K}, K written with the given constants, Z and N
// with the Digit's own constants; the variables follow directly.
std::string reductionLatex(const Digit& digit, const std::vector<NaturalConstant>& constants,
                           double k);

// \frac{z·k : k}{n·k  : k} = \frac{z}{n} with every number as stepNumber writes it (C "%g"
// when that is exact); absent when k is below 2 or the Digit has no numerator.
std::optional<std::string> reductionEquationLatex(const Digit& digit, std::int64_t k);

// The fraction expanded by k: \frac{Z \cdot K}{N \cdot K}, without constants; the variables
// follow directly.
std::string expansionLatex(const Digit& digit, double k);

// \frac{Za \cdot Zb}{Na \cdot Nb}, or Za \cdot Zb when both denominators are 1; constants and
// variables are not shown.
std::string productLatex(const Digit& a, const Digit& b);

// 1\cdot 2\cdot ...\cdot n; "1" when n is below 2.
std::string factorialProductLatex(long long n);

// Breaks a long formula into lines of a little over `maximum` glyphs: the text is split at
// blanks, pieces are joined without blanks (except where LaTeX needs one), and a line is closed
// with "\\" once it shows more than `maximum` letters, digits and signs written as control words
// (\varepsilon is one glyph, not ten letters).
std::string wrapLatex(std::string_view text, int maximum);

} // namespace quarvel
