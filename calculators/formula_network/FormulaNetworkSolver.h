#pragma once

// Solves a shape from any typed subset of its quantities through the formula catalogue of that
// shape: parse the texts, refuse contradicting values and values outside the symbol rules, then
// compute one unknown per pass from a formula whose given symbols are all known, until nothing is
// left or nothing more is reachable. Every lookup uses the subcategory "Geometry" and the shape's
// topic in the catalogues of the calculation's context, whose length unit the steps show; the
// steps go into the calculation's own step collector.

#include "calculators/frame/Solution.h"
#include "core/CalculationContext.h"
#include "core/Digit.h"
#include "core/ExactFormulaValue.h"
#include "core/Formula.h"
#include "core/KivoFormulaCheck.h"
#include "core/KivoStringOutput.h"
#include "core/Symbol.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quarvel {
namespace formula_network {

inline constexpr std::string_view subcategory = "Geometry";
// Relative tolerance between a typed value and what the other values give for it.
inline constexpr double oppositionTolerance = 0.1;

// How one shape walks its network; everything else is the same for every shape.
struct NetworkSettings {
    std::string topic;             // "Sphere", "Right Triangle"
    int searchedWrapLimit = 20;    // line width of the "Searched variables" list
    int missingWrapLimit = 15;     // line width of the "Missing input to calculate ..." list
    bool formulaConditions = true; // take the first candidate whose conditions hold, else the first
};

// The keys of a field table split by whether a text was typed, in the table's (ascending) order.
struct PartitionedKeys {
    std::vector<std::string> knownKeys;
    std::vector<std::string> unknownKeys;
};

// One calculation: the screen creates a solver, calls solve once and drops it.
class FormulaNetworkSolver {
public:
    // rules: bounds by symbol key or by a sum key such as "alpha+beta". The catalogues come from
    // the context and the steps go into it; it outlives the solver.
    FormulaNetworkSolver(NetworkSettings settings, SymbolRules rules, CalculationContext& context);
    virtual ~FormulaNetworkSolver() = default;

    FormulaNetworkSolver(const FormulaNetworkSolver&) = delete;
    FormulaNetworkSolver& operator=(const FormulaNetworkSolver&) = delete;

    // fields: every field of the screen, symbol key to typed text (none or "" when empty).
    // decimalPlaces 0 to 4; noRounding when the user chose no rounding. A failure names its
    // fields by tag; the solution carries the history summary and the row heights.
    CalculationResult solve(const FieldTexts& fields, int decimalPlaces, bool noRounding);

    // Computes one unknown after the other into `numbers`, each unrounded and with the
    // uncertainty it carries; false when a value broke a rule beyond its uncertainty or a formula
    // gave no number (the aborted step is then written), true when nothing is left or reachable.
    bool formulaPass(SymbolNumbers& numbers, std::vector<std::string> knownKeys,
                     std::vector<std::string> unknownKeys, int decimalPlaces, bool noRounding,
                     const SymbolRules& rules);

    // The field keys with and without text, and the "Searched variables" step.
    PartitionedKeys partitionGivenValues(const FieldTexts& fieldTexts);

    // The step of a formula about to be used: symbols, values put in, result. Typed values are
    // shown as typed, computed ones as their own steps showed them; where one of them or the
    // result is rounded, the step says "\approx".
    // The result is the value just worked out, as `numbers` will hold it.
    void appendFormulaStep(const Formula& formula, const SymbolNumbers& numbers, int places,
                           const ShownNumber& result, long double value);
    void appendAbortedStep();
    void appendMissingInputStep(const std::vector<std::string>& unknownKeys);
    void appendFinishedStep();

    // The formula chosen for an unknown key among the candidates of the known keys; none when no
    // candidate qualifies.
    std::optional<Formula> chooseFormula(const std::string& key,
                                         const std::vector<std::string>& knownKeys,
                                         const SymbolNumbers& numbers) const;

    const NetworkSettings& settings() const { return settings_; }
    const SymbolRules& rules() const { return rules_; }
    bool someThingCalculated() const { return someThingCalculated_; }
    // False once a computed value of the last solve broke a rule or had no number.
    bool plausible() const { return plausible_; }
    // The typed values of the last solve, by symbol key; computed values never go here.
    std::map<std::string, Digit> inputParameters() const;

private:
    // A value as a formula step writes it, and whether that is the value itself.
    struct ValueText {
        std::string latex;
        bool isExact = true;
    };
    ValueText valueText(const Formula& formula, const std::string& key,
                        const SymbolNumbers& numbers, int places, bool unitShown) const;
    // A computed value as shown: no more digits than it holds.
    ShownNumber shownValue(const std::string& key, long double value, int places) const;
    // A typed value as the pupil typed it: a plain decimal with all its digits, a fraction or a
    // multiple of π as written; rounded only where its text is no plain number.
    ValueText typedValueText(const std::string& key, const Digit& digit) const;

    // The first symbol of the shape with this key.
    std::optional<Symbol> symbolOf(const std::string& key) const;
    std::string symbolLatex(const std::string& key) const;
    // The refusal of the typed values that break the rules, naming the fields at fault by tag.
    InputFailure ruleRefusal(const BrokenRules& broken, const FieldTexts& fieldTexts) const;
    void insertMessage(const std::string& message);
    // The history summary: " <symbol> = <value> <unit>" per typed key, joined by ", ".
    std::string summaryOf(const FieldTexts& fields) const;
    // The input steps' rows taller, after the message steps in front of them.
    static std::map<int, double> rowHeightsOf(const SolutionSteps& steps, const FieldTexts& fields);

    NetworkSettings settings_;
    SymbolRules rules_;
    const FormulaCatalogues& catalogues_;
    KivoStringOutput& output_;
    KivoMathOperation& operation_;
    KivoInputManager& inputManager_;
    bool someThingCalculated_ = false;
    bool plausible_ = true;
    // What rounding may have moved each value by: typed ones by their last digit, computed ones
    // by what they carry from theirs.
    SymbolUncertainties uncertainties_;
    // The part of those that the rules allow for.
    SymbolUncertainties ruleSlack_;
    // Every value with a WideReal's digits, which the formulas take: a long double drops what a
    // short length adds to a far longer one. `numbers` hold them as long doubles, whose rounding
    // `uncertainties_` include.
    WideSymbolNumbers wideNumbers_;
    WideSymbolNumbers wideUncertainties_;
    // Values that lost a given one to rounding, or were worked out from such a value: they are
    // not the value their digits show, and lie on a bound only to their last digit.
    std::set<std::string> swallowing_;
    // Whether the formula's value drops a given value that is not 0 entirely, being the same
    // without it (a height of 10^-12 beside a radius of 10^12 in \sqrt{r^{2} + h^{2}}), or takes
    // a value that did.
    bool dropsGivenValue(const Formula& formula, WideReal value) const;
    // The first value in ascending key order that a formula of the others contradicts beyond
    // the opposition tolerance; `uncertainties` are those of the long double values.
    std::optional<std::string> opposingKey(const SymbolNumbers& numbers,
                                           const SymbolUncertainties& uncertainties) const;
    // Whether the formula contradicts the value of `key`, decided exactly or with WideReals;
    // none where the values to decide it are not known so.
    std::optional<bool> contradictsExactly(const std::string& key, const Formula& formula) const;
    std::optional<bool> contradictsWide(const std::string& key, const Formula& formula) const;
    // The rules the values break; where a typed value lost digits, a rule on values known
    // exactly is decided on those (89.99999999999999999995° is below 90° as typed, not as a
    // double).
    BrokenRules brokenRules(const SymbolNumbers& numbers, const SymbolRules& rules,
                            const SymbolUncertainties& slack) const;
    // A value's exact value, worked out on first use from the typed text or from the formula
    // that computed it; none where exact arithmetic cannot tell.
    std::optional<ExactValue> exactValueOf(const std::string& key) const;
    std::optional<ExactValue> exactFormulaValueOf(const Formula& formula) const;
    // A typed value and its text.
    struct TypedValue {
        Digit digit;
        std::string text;
    };
    std::map<std::string, TypedValue> typedValues_;
    // Whether a typed value holds more digits than its double: then "=", the rules and
    // contradictions are decided on the exact values where they are known. Otherwise the long
    // doubles and WideReals decide, without the cost of exact arithmetic.
    bool lostDigits_ = false;
    // The formula each computed value came from, where typed values lost digits.
    std::map<std::string, Formula> sources_;
    // The exact values worked out so far, none where there is none.
    mutable std::map<std::string, std::optional<ExactValue>> exactValues_;
    // Each computed value as its step showed it, for the steps that take it.
    std::map<std::string, ShownNumber> shownValues_;
};

// The tag of a field: 10 plus its key's position among all field keys in ascending order; none
// for a key that is no field.
std::optional<int> fieldTag(const FieldTexts& fieldTexts, const std::string& key);

// The symbol keys of a rule key: "alpha+beta" has "alpha" and "beta", "r" only itself.
std::vector<std::string> sumParts(const std::string& key);

// 10, 11, ..., 9 + the number of fields.
std::vector<int> allFieldTags(const FieldTexts& fieldTexts);

// Bounds the shapes' rule tables share.
using Bounds = std::map<RuleKey, double>;
inline const Bounds nonNegative{{RuleKey::greaterThanOrEqual, 0.0}};
inline const Bounds positive{{RuleKey::greaterThan, 0.0}};
inline const Bounds acuteAngle{{RuleKey::greaterThan, 0.0}, {RuleKey::lessThan, 90.0}};

// The same bounds for every key.
SymbolRules rulesFor(const std::vector<std::string>& keys, const Bounds& bounds);

} // namespace formula_network
} // namespace quarvel
