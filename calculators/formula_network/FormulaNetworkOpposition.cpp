// Whether the values of a network contradict one another or break their rules. Where a typed
// value lost digits in its double: exactly where both sides are known exactly, else with a
// WideReal's digits, whose differences of 22-digit lengths a long double would lose, else in
// long double. Otherwise in long double as ever: every typed value is then the shortest digits
// of its double, which a long double holds.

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

// Calls itself through exactFormulaValueOf until it reaches typed values. With c typed and b
// computed from c, asking for b first works out c, then applies b's formula.
std::optional<ExactValue> FormulaNetworkSolver::exactValueOf(const std::string& key) const {
    if (const auto known = exactValues_.find(key); known != exactValues_.end()) {
        return known->second;
    }
    std::optional<ExactValue> value;
    if (const auto typed = typedValues_.find(key); typed != typedValues_.end()) {
        value = exactTypedValue(typed->second.text, typed->second.digit);
    } else if (const auto source = sources_.find(key); source != sources_.end()) {
        // Each source takes values known before its own, so this ends.
        value = exactFormulaValueOf(source->second);
    }
    // An absent result is remembered too, so a key without an exact value is not worked out again.
    // It also means a key must be typed or have its entry in sources_ before it is first asked
    // for; formulaPass records the source before it checks the rules.
    exactValues_.insert_or_assign(key, value);
    return value;
}

std::optional<ExactValue> FormulaNetworkSolver::exactFormulaValueOf(const Formula& formula) const {
    ExactSymbolValues given;
    for (const auto& key : formula.given) {
        // A given without an exact value is left out of the map but stays in formula.given, so
        // exactFormulaValue decides whether the formula still has a result.
        if (const auto value = exactValueOf(key)) {
            given.insert_or_assign(key, *value);
        }
    }
    return exactFormulaValue(formula.type, formula.given, formula.latex, given);
}

// Takes the long double verdict first, then replaces it key by key where the sum is exactly
// rational. The exact verdict ignores slack and can both clear a broken rule and add one: 90 +
// 89.99999999999999999999 stays below 180, though in doubles the sum is 180.
BrokenRules FormulaNetworkSolver::brokenRules(const SymbolNumbers& numbers,
                                              const SymbolRules& rules,
                                              const SymbolUncertainties& slack) const {
    auto broken = KivoFormulaCheck::checkRules(numbers, rules, slack);
    if (!lostDigits_) {
        return broken;
    }
    for (const auto& [key, bounds] : rules) {
        mpq_class sum;
        bool exact = true;
        for (const auto& part : sumParts(key)) {
            // Testing numbers first keeps a part with no value yet from being remembered as absent
            // in exactValues_.
            const auto value = numbers.contains(part) ? exactValueOf(part) : std::nullopt;
            if (!value || !value->isRational) {
                exact = false;
                break;
            }
            sum += value->rational;
        }
        if (!exact) {
            continue;
        }
        // The exact loop below enters the key again at its first broken bound, so one entry per
        // key is left at most.
        broken.erase(key);
        for (const auto& [rule, bound] : bounds) {
            if (!keepsBound(rule, sum, mpq_class(bound))) {
                broken.emplace(key, BrokenRule{rule, bound});
                break;
            }
        }
    }
    return broken;
}

// No value means that one side is not exactly rational and the question stays open; false means
// that the two sides agree.
std::optional<bool> FormulaNetworkSolver::contradictsExactly(const std::string& key,
                                                             const Formula& formula) const {
    const auto value = exactValueOf(key);
    if (!value || !value->isRational) {
        return std::nullopt;
    }
    const auto computed = exactFormulaValueOf(formula);
    if (!computed || !computed->isRational) {
        return std::nullopt;
    }
    const mpq_class& typed = value->rational;
    const mpq_class distance = abs(typed - computed->rational);
    const mpq_class tolerance(oppositionTolerance);
    // The tolerance is relative: a value of 200 may be off by 200 times oppositionTolerance. For 0
    // that product would be 0 and the slightest difference would count, so the tolerance is taken
    // as absolute there.
    return typed == 0 ? distance > tolerance : distance > tolerance * abs(typed);
}

std::optional<bool> FormulaNetworkSolver::contradictsWide(const std::string& key,
                                                          const Formula& formula) const {
    const auto value = wideNumbers_.find(key);
    if (value == wideNumbers_.end() ||
        !std::ranges::all_of(formula.given, [this](const std::string& given) {
            return wideNumbers_.contains(given);
        })) {
        // Without a wide number for the key and every given there is no verdict, and the caller
        // falls back to long double.
        return std::nullopt;
    }
    const auto computed = formula.evaluateUncertainWide(wideNumbers_, wideUncertainties_);
    if (!computed) {
        // A formula that yields no number contradicts nothing. This is a verdict, so long double
        // is not tried after it.
        return false;
    }
    // Both sides' uncertainties widen the allowed distance; a key without an entry counts as
    // exact.
    const auto own = wideUncertainties_.find(key);
    return contradictsBeyond(value->second, computed->value, oppositionTolerance,
                             computed->uncertainty +
                                 (own != wideUncertainties_.end() ? own->second : WideReal(0)));
}

std::optional<std::string>
FormulaNetworkSolver::opposingKey(const SymbolNumbers& numbers,
                                  const SymbolUncertainties& uncertainties) const {
    const auto& formulas = catalogues_.formulaTable().formulas;
    if (!lostDigits_) {
        const auto opposition =
            KivoFormulaCheck::findOpposition(formulas, numbers, numbers, subcategory,
                                             settings_.topic, oppositionTolerance, uncertainties);
        return opposition ? std::optional(opposition->key) : std::nullopt;
    }
    // Every known value is compared with what each applicable formula makes of the other known
    // ones, and the first key that disagrees, in the order of numbers, is returned.
    const auto known = keysOf(numbers);
    for (const auto& [key, number] : numbers) {
        for (const auto& candidate :
             filterFormulas(formulas, subcategory, settings_.topic, key, known)) {
            if (!KivoFormulaCheck::conditionsHold(candidate, numbers)) {
                continue;
            }
            auto contradicts = contradictsExactly(key, candidate);
            // Tests for a missing verdict, not for false: an exact "no contradiction" must not be
            // overruled by a coarser method.
            if (!contradicts) {
                contradicts = contradictsWide(key, candidate);
            }
            if (!contradicts) {
                // The last resort gives a plain bool, so contradicts holds a value when it is read
                // below.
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
