#include "calculators/powers/ExactRoot.h"

#include "calculators/fractions/ExactValue.h"

namespace quarvel {

std::optional<trigonometry::Ratio> exactRoot(const std::optional<trigonometry::Ratio>& radicand,
                                             double root, double n) {
    if (!radicand) {
        return std::nullopt;
    }
    const auto candidate = trigonometry::Ratio::ofDigits(root);
    return exactPower(candidate, n) == radicand ? candidate : std::nullopt;
}

std::string exactRadicandLatex(const trigonometry::Ratio& radicand) {
    const std::string text = exactRatioLatex(radicand, 10);
    return text.substr(0, text.find(" = "));
}

} // namespace quarvel
