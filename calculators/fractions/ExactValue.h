#pragma once

// A result's value and fraction as the rule writes them when the result is also known as an
// exact fraction of whole numbers: the double arithmetic of Digits loses digits where terms lie
// far apart (43/40 - 10^{-12}/7648) or are no binary fractions (64.49 : 10^{-12}).

#include "calculators/trigonometry/ExactAngle.h"
#include "core/Digit.h"
#include "core/ShownNumber.h"

#include <optional>
#include <string>

namespace quarvel {

// The value from the exact fraction where there is one, else from the Digit's own parts.
std::optional<ShownNumber> exactDigitValueNumber(const Digit& digit,
                                                 const std::optional<trigonometry::Ratio>& exact,
                                                 int places);

// The Digit's LaTeX, marked rounded when its parts are not those of the exact fraction.
std::string exactFractionLatex(const Digit& digit, const std::optional<trigonometry::Ratio>& exact,
                               std::string latex);

} // namespace quarvel
