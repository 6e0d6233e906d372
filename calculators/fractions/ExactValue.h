#pragma once

// A result's value and fraction as the rule writes them when the result is also known as an
// exact fraction of whole numbers: the double arithmetic of Digits loses digits where terms lie
// far apart (43/40 - 10^{-12}/7648) or are no binary fractions (64.49 : 10^{-12}).

#include "calculators/trigonometry/ExactAngle.h"
#include "core/Digit.h"
#include "core/ShownNumber.h"

#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

// The value from the exact fraction where there is one, else from the Digit's own parts.
std::optional<ShownNumber> exactDigitValueNumber(const Digit& digit,
                                                 const std::optional<trigonometry::Ratio>& exact,
                                                 int places);

// A field's exact value: its typed decimal (or fraction) with all its digits, which its Digit
// holds only to a double's, else the Digit's own fraction.
std::optional<trigonometry::Ratio> exactFieldValue(const Digit& digit, std::string_view typed);

// Whether the Digit holds its typed value with every typed digit: a typed plain decimal with
// more digits than a double holds does not; any other text is held as it reads.
bool holdsTypedDigits(const Digit& digit, std::string_view typed);

// A typed plain decimal as typed where its Digit lost some of its digits (a double holds about
// 16) or the LaTeX rounds it, else the Digit's LaTeX as given: a typed value stands in every
// step as typed.
std::string typedTermLatex(const Digit& digit, std::string_view typed, std::string latex);

// The Digit's LaTeX, marked rounded when its parts are not those of the exact fraction.
std::string exactFractionLatex(const Digit& digit, const std::optional<trigonometry::Ratio>& exact,
                               std::string latex);

// base^exponent for a whole exponent from 0 on; none where the power outgrows what a Ratio
// holds.
std::optional<trigonometry::Ratio> exactPower(std::optional<trigonometry::Ratio> base,
                                              std::optional<double> exponent);

// An exact fraction's value as a result shows it, from its own digits (never from a double that
// rounds to a short decimal): its decimal where that ends within the places, else the fraction
// (when its parts are written exactly) and its decimal rounded and marked, so that the step
// settles "\frac{1}{3} \approx 0.3333333333". Negative values stand in parentheses.
std::string exactRatioLatex(const trigonometry::Ratio& ratio, int places);

// The same without the rounded decimal beside a fraction: "\frac{1}{3}", as a term that
// later steps compute with.
std::string exactRatioTermLatex(const trigonometry::Ratio& ratio, int places);

// The number alone, marked when rounded; in parentheses when negative.
std::string exactRatioNumberLatex(const trigonometry::Ratio& ratio, int places);

} // namespace quarvel
