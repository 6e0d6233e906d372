/*
 * Decides whether a root found as a double is an exact fraction, and writes such radicands.
 */
#include "calculators/powers/ExactRoot.h"

#include "calculators/fractions/ExactValue.h"

namespace quarvel {

std::optional<trigonometry::Ratio> exactRoot(const std::optional<trigonometry::Ratio>& radicand,
                                             double root, double n) {
    if (!radicand) {
        return std::nullopt;
    }
    const auto candidate = trigonometry::Ratio::ofDigits(root);
    // For radicand 1/4, root 0.5 and n 2, one half squared gives 1/4 back, so 1/2 is returned. For
    // radicand 2 no decimal squares back to it.
    return exactPower(candidate, n) == radicand ? candidate : std::nullopt;
}

std::string exactRadicandLatex(const trigonometry::Ratio& radicand) {
    return exactRatioTermLatex(radicand, 10);
}

} // namespace quarvel
