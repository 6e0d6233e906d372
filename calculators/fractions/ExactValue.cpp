#include "calculators/fractions/ExactValue.h"

#include "core/LatexNumberText.h"
#include "core/NumberRule.h"

namespace quarvel {

std::optional<ShownNumber> exactDigitValueNumber(const Digit& digit,
                                                 const std::optional<trigonometry::Ratio>& exact,
                                                 int places) {
    if (exact) {
        if (auto shown =
                wideRatioNumber(exact->numerator, exact->denominator, NumberStyle::steps(places))) {
            return shown;
        }
    }
    return digitValueNumber(digit, places);
}

std::string exactFractionLatex(const Digit& digit, const std::optional<trigonometry::Ratio>& exact,
                               std::string latex) {
    if (!exact || trigonometry::Ratio::ofDigit(digit) == exact || holdsRoundedNumber(latex)) {
        return latex;
    }
    return markedLatex({std::move(latex), 0.0, false});
}

} // namespace quarvel
