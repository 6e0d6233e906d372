#include "core/Formula.h"
#include "core/KivoFormulaCalculation.h"
#include "core/ShownNumber.h"

#include <cmath>

namespace quarvel {

SymbolNumbers symbolNumbers(const SymbolValues& values) {
    SymbolNumbers numbers;
    for (const auto& [key, digit] : values) {
        if (const auto value = digit.preciseValue()) {
            numbers.emplace(key, *value);
        }
    }
    return numbers;
}

std::optional<long double> Formula::evaluate(const SymbolNumbers& numbers) const {
    // A fresh evaluator per call: evaluation must not depend on anything a caller did before.
    const KivoFormulaCalculation calculation;
    const auto result = calculation.evaluate(*this, numbers);
    if (!result || !std::isfinite(*result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<double> Formula::evaluate(const SymbolValues& values) const {
    const auto result = evaluate(symbolNumbers(values));
    if (!result) {
        return std::nullopt;
    }
    return static_cast<double>(*result);
}

std::optional<FormulaValue> Formula::compute(const SymbolNumbers& numbers, int decimalPlaces,
                                             bool noRounding) const {
    const auto evaluated = evaluate(numbers);
    if (!evaluated) {
        return std::nullopt;
    }
    const auto shown = shownNumber(*evaluated, shownPlaces(decimalPlaces, noRounding));
    return FormulaValue{!shown.isExact, shown.value};
}

std::optional<FormulaValue> Formula::compute(const SymbolValues& values, int decimalPlaces,
                                             bool noRounding) const {
    return compute(symbolNumbers(values), decimalPlaces, noRounding);
}

} // namespace quarvel
