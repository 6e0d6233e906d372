#include "core/Formula.h"
#include "core/KivoFormulaCalculation.h"
#include "core/NumericRoutines.h"

#include <cmath>

namespace quarvel {

std::optional<double> Formula::evaluate(const SymbolValues& values) const {
    std::map<std::string, double> numbers;
    for (const auto& [key, digit] : values) {
        if (const auto value = digit.value()) {
            numbers.emplace(key, *value);
        }
    }
    // A fresh evaluator per call: evaluation must not depend on anything a caller did before.
    const KivoFormulaCalculation calculation;
    const auto result = calculation.evaluate(*this, numbers);
    if (!result || !std::isfinite(*result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<FormulaValue> Formula::compute(const SymbolValues& values, int decimalPlaces,
                                             bool noRounding) const {
    const auto evaluated = evaluate(values);
    if (!evaluated) {
        return std::nullopt;
    }
    if (noRounding) {
        return FormulaValue{false, *evaluated};
    }
    double rounded = roundToDecimalPlaces(decimalPlaces, *evaluated).rounded;
    if (!std::isfinite(rounded)) {
        rounded = *evaluated; // too large to have fraction digits at all
    }
    return FormulaValue{rounded != *evaluated, rounded};
}

} // namespace quarvel
