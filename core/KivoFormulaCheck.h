#pragma once

// The checks of the formula-driven geometry solvers: symbol rules, formula conditions and
// contradicting inputs, plus the field tags that report them. Maps are walked in ascending key
// order, so every result is reproducible.

#include "core/Formula.h"
#include "core/InputFailure.h"
#include "core/RuleKey.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// Bounds by symbol key, or by a sum of keys joined by "+" ("alpha+beta").
using SymbolRules = std::map<std::string, std::map<RuleKey, double>>;

// The field texts of a formula screen by symbol key; an empty field has no text.
using FieldTexts = std::map<std::string, std::optional<std::string>>;

// The first bound a value breaks.
struct BrokenRule {
    RuleKey rule = RuleKey::greaterThanOrEqual;
    double bound = 0.0;

    bool operator==(const BrokenRule&) const = default;
};

// Broken rules by rule key.
using BrokenRules = std::map<std::string, BrokenRule>;

// The refusal of a value that breaks this rule, naming its bound: below 0 where 0 is allowed
// it must not be negative, otherwise at least, greater than, at most or less than the bound.
InputFailure ruleFailure(const BrokenRule& broken, std::vector<InputField> fields);

// A typed value that the other values contradict, and the formula that shows it.
struct Opposition {
    std::string key;
    Formula formula;

    bool operator==(const Opposition&) const = default;
};

class KivoFormulaCheck {
public:
    KivoFormulaCheck() = delete;

    // One entry per rule key whose value breaks a bound. A key without value (or with a part
    // without value) is not checked; a value that is not a number breaks every bound. Of
    // several broken bounds the first in RuleKey order is reported. A value with an uncertainty
    // breaks a bound only where every value within it does (a flat pyramid's alpha + beta is
    // more than 90° by less than the last digit of either).
    static BrokenRules checkRules(const SymbolNumbers& numbers, const SymbolRules& rules,
                                  const SymbolUncertainties& uncertainties = {});
    static BrokenRules checkRules(const SymbolValues& values, const SymbolRules& rules);

    // Whether every condition of the formula holds for the values (a condition on a symbol
    // without value holds). A condition that does not read as "<key> <RuleKey> <number>"
    // never holds.
    static bool conditionsHold(const Formula& formula, const SymbolNumbers& numbers);
    static bool conditionsHold(const Formula& formula, const SymbolValues& values);

    // The first formula, in list order, without conditions or whose conditions all hold.
    static std::optional<Formula> firstMatchingFormula(const std::vector<Formula>& formulas,
                                                       const SymbolNumbers& numbers);
    static std::optional<Formula> firstMatchingFormula(const std::vector<Formula>& formulas,
                                                       const SymbolValues& values);

    // The first formula of the catalogue that computes `key` from the known values and
    // lies further than `tolerance` (relative) from the typed value; for a typed 0, further
    // than `tolerance` in magnitude. Both values are compared unrounded, whatever the places:
    // rounding would make small values look contradictory. A formula without a finite result
    // or whose conditions fail never contradicts; nor does a result that lies within the
    // tolerance once moved by the uncertainty it carries from the values' uncertainties.
    static std::optional<Formula>
    findOpposingFormula(const std::vector<Formula>& formulas, std::string_view key,
                        long double typed, const SymbolNumbers& numbers,
                        std::string_view subcategory, double tolerance, std::string_view topic,
                        const SymbolUncertainties& uncertainties = {});
    static std::optional<Formula> findOpposingFormula(const std::vector<Formula>& formulas,
                                                      std::string_view key, const Digit& digit,
                                                      const SymbolValues& values, int decimalPlaces,
                                                      bool noRounding, std::string_view subcategory,
                                                      double tolerance, std::string_view topic);

    // findOpposingFormula for each given value in ascending key order; the first one found.
    static std::optional<Opposition> findOpposition(const std::vector<Formula>& formulas,
                                                    const SymbolNumbers& givenNumbers,
                                                    const SymbolNumbers& numbers,
                                                    std::string_view subcategory,
                                                    std::string_view topic, double tolerance,
                                                    const SymbolUncertainties& uncertainties = {});
    static std::optional<Opposition> findOpposition(const std::vector<Formula>& formulas,
                                                    const SymbolValues& givenValues,
                                                    const SymbolValues& values, int decimalPlaces,
                                                    bool noRounding, std::string_view subcategory,
                                                    std::string_view topic, double tolerance);
};

// Whether a typed value lies further than `tolerance` (relative; for a typed 0, in magnitude)
// from a computed one even where that lies anywhere within its uncertainty: rounding alone (a
// needle's radius recomputed from its nearly equal slant height and height) proves no
// contradiction.
template <class Real>
bool contradictsBeyond(Real typed, Real computed, double tolerance, Real uncertainty) {
    const Real distance = (typed > computed ? typed - computed : computed - typed) - uncertainty;
    if (typed == 0) {
        return distance > tolerance;
    }
    return distance / (typed < 0 ? -typed : typed) > tolerance;
}

// Whether a value keeps a bound of the rule.
template <class Real>
bool keepsBound(RuleKey rule, const Real& value, const Real& bound) {
    switch (rule) {
    case RuleKey::greaterThanOrEqual:
        return bound <= value;
    case RuleKey::greaterThan:
        return bound < value;
    case RuleKey::lessThanOrEqual:
        return value <= bound;
    case RuleKey::lessThan:
        return value < bound;
    }
    return false;
}

// Appends, in ascending key order, the field tag (10 + position among the sorted keys of the
// field map) of every key of the failures; a key that is no field gets no tag.
void appendFieldTags(const BrokenRules& failures, std::vector<int>& tags, const FieldTexts& fields);

// Stores the text under the key, an empty text as none; replaces an existing entry.
void emptyTextAsNil(const std::string& key, const std::optional<std::string>& text,
                    FieldTexts& target);

} // namespace quarvel
