// Whether the values of a network contradict one another: exactly where both sides of a formula
// are known exactly, else with a WideReal's digits, whose differences of 22-digit lengths a long
// double would lose, else in long double.

#include "calculators/formula_network/FormulaNetworkSolver.h"

#include <algorithm>

namespace quarvel::formula_network {
namespace {

std::vector<std::string> keysOf(const SymbolNumbers& numbers) {
    std::vector<std::string> keys;
    for (const auto& entry : numbers) {
        keys.push_back(entry.first);
    }
    return keys;
}

} // namespace

std::optional<bool> FormulaNetworkSolver::contradictsExactly(const std::string& key,
                                                             const Formula& formula) const {
    const auto value = exactValues_.find(key);
    if (value == exactValues_.end() || !value->second.isRational) {
        return std::nullopt;
    }
    const auto computed =
        exactFormulaValue(formula.type, formula.given, formula.latex, exactValues_);
    if (!computed || !computed->isRational) {
        return std::nullopt;
    }
    const mpq_class& typed = value->second.rational;
    const mpq_class distance = abs(typed - computed->rational);
    const mpq_class tolerance(oppositionTolerance);
    return typed == 0 ? distance > tolerance : distance > tolerance * abs(typed);
}

std::optional<bool> FormulaNetworkSolver::contradictsWide(const std::string& key,
                                                          const Formula& formula) const {
    const auto value = wideNumbers_.find(key);
    if (value == wideNumbers_.end() ||
        !std::ranges::all_of(formula.given, [this](const std::string& given) {
            return wideNumbers_.contains(given);
        })) {
        return std::nullopt;
    }
    const auto computed = formula.evaluateUncertainWide(wideNumbers_, wideUncertainties_);
    if (!computed) {
        return false;
    }
    const auto own = wideUncertainties_.find(key);
    return contradictsBeyond(value->second, computed->value, oppositionTolerance,
                             computed->uncertainty +
                                 (own != wideUncertainties_.end() ? own->second : WideReal(0)));
}

std::optional<std::string>
FormulaNetworkSolver::opposingKey(const SymbolNumbers& numbers,
                                  const SymbolUncertainties& uncertainties) const {
    const auto& formulas = catalogues_.formulaTable().formulas;
    const auto known = keysOf(numbers);
    for (const auto& [key, number] : numbers) {
        for (const auto& candidate :
             filterFormulas(formulas, subcategory, settings_.topic, key, known)) {
            if (!KivoFormulaCheck::conditionsHold(candidate, numbers)) {
                continue;
            }
            auto contradicts = contradictsExactly(key, candidate);
            if (!contradicts) {
                contradicts = contradictsWide(key, candidate);
            }
            if (!contradicts) {
                contradicts = KivoFormulaCheck::findOpposingFormula(
                                  {candidate}, key, number, numbers, subcategory,
                                  oppositionTolerance, settings_.topic, uncertainties)
                                  .has_value();
            }
            if (*contradicts) {
                return key;
            }
        }
    }
    return std::nullopt;
}

} // namespace quarvel::formula_network
