#pragma once

#include "core/KivoStringOutput.h"

#include <string_view>

namespace quarvel {

// Whether a typed coefficient (a plain decimal, or two around one "/") has digits its double
// does not hold: 0.999999999999999951 reads as the double 1.
bool holdsDigitsBeyondDouble(std::string_view text);

// The p-q formula worked out from the typed digits of p and q, exactly where the fractions fit
// and otherwise in 113-bit arithmetic: the steps after the input step, down to both solutions to
// three places. For coefficients whose doubles would change the equation.
void writeTypedPQSolution(KivoStringOutput& output, std::string_view pText, std::string_view qText);

} // namespace quarvel
