#include "calculators/formula_network/FormulaNetworkSolver.h"

#include "core/InputFailure.h"
#include "core/KivoInputManager.h"
#include "core/KivoMathOperation.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/UnitLatex.h"
#include "core/WideNumber.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <limits>
#include <quadmath.h>

namespace quarvel::formula_network {
namespace {

InputFailure failure(InputError error, const std::vector<int>& tags) {
    return InputFailure::withTags(error, std::vector<std::int64_t>(tags.begin(), tags.end()));
}

// A typed value as the evaluator's wide number, numerator and denominator each from its
// shortest digits: 4000000000000/6 keeps the places a long double drops, which a difference
// with a typed 666666666667 is made of. Absent where a constant other than π or e takes part.
std::optional<WideReal> wideTypedValue(const Digit& digit) {
    const auto part = [](double number) {
        return wideNumberValue(platform::shortestPlain(number));
    };
    const auto constantValue = [](const NaturalConstant& constant) -> std::optional<WideReal> {
        if (constant == NaturalConstant::pi()) {
            return acosq(-1);
        }
        if (constant == NaturalConstant::e()) {
            return expq(1);
        }
        return std::nullopt;
    };
    const auto withConstants = [&](std::optional<WideReal> value,
                                   const std::vector<NaturalConstant>& constants) {
        for (const auto& constant : constants) {
            const auto factor = constantValue(constant);
            if (!value || !factor) {
                return std::optional<WideReal>();
            }
            *value *= *factor;
        }
        return value;
    };
    if (!digit.z) {
        return std::nullopt;
    }
    const auto numerator = withConstants(part(*digit.z), digit.zConstants);
    const auto denominator = withConstants(part(digit.n), digit.nConstants);
    if (!numerator || !denominator || *denominator == 0) {
        return std::nullopt;
    }
    return *numerator / *denominator;
}

} // namespace

std::vector<std::string> sumParts(const std::string& key) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = key.find('+', start);
        parts.push_back(key.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::map<std::string, Digit> FormulaNetworkSolver::inputParameters() const {
    std::map<std::string, Digit> digits;
    for (const auto& [key, typed] : typedValues_) {
        digits.emplace(key, typed.digit);
    }
    return digits;
}

std::optional<int> fieldTag(const FieldTexts& fieldTexts, const std::string& key) {
    const auto found = fieldTexts.find(key);
    if (found == fieldTexts.end()) {
        return std::nullopt;
    }
    const auto position = std::distance(fieldTexts.begin(), found);
    if (position > std::numeric_limits<int>::max() - 10) {
        return std::nullopt;
    }
    return 10 + static_cast<int>(position);
}

std::vector<int> allFieldTags(const FieldTexts& fieldTexts) {
    std::vector<int> tags;
    int tag = 10;
    for (std::size_t index = 0; index < fieldTexts.size(); ++index) {
        tags.push_back(tag++);
    }
    return tags;
}

SymbolRules rulesFor(const std::vector<std::string>& keys, const Bounds& bounds) {
    SymbolRules rules;
    for (const auto& key : keys) {
        rules[key] = bounds;
    }
    return rules;
}

FormulaNetworkSolver::FormulaNetworkSolver(NetworkSettings settings, SymbolRules rules,
                                           CalculationContext& context)
    : settings_(std::move(settings)), rules_(std::move(rules)), catalogues_(context.catalogues),
      output_(context.output), operation_(context.operation), inputManager_(context.inputManager) {}

CalculationResult FormulaNetworkSolver::solve(const FieldTexts& fields, int decimalPlaces,
                                              bool noRounding) {
    someThingCalculated_ = false;
    plausible_ = true;
    uncertainties_.clear();
    ruleSlack_.clear();
    wideNumbers_.clear();
    wideUncertainties_.clear();
    swallowing_.clear();
    typedValues_.clear();
    lostDigits_ = false;
    sources_.clear();
    exactValues_.clear();
    shownValues_.clear();
    FieldTexts fieldTexts;
    for (const auto& [key, text] : fields) {
        emptyTextAsNil(key, text, fieldTexts);
    }
    const std::vector<int> allTags = allFieldTags(fieldTexts);
    if (fieldTexts.empty()) {
        return failure(InputError::notEnoughInputValues, {});
    }
    // A field without symbol could be neither listed nor shown in a step.
    std::vector<int> tagsWithoutSymbol;
    for (const auto& entry : fieldTexts) {
        if (!symbolOf(entry.first)) {
            tagsWithoutSymbol.push_back(*fieldTag(fieldTexts, entry.first));
        }
    }
    if (!tagsWithoutSymbol.empty()) {
        std::cerr << "Formula network " << settings_.topic << ": a field has no symbol\n";
        return failure(InputError::catalogueUnavailable, tagsWithoutSymbol);
    }

    ParseInputsArguments arguments;
    std::vector<std::string> typedKeys;
    int tag = 10;
    for (const auto& [key, text] : fieldTexts) {
        if (text) {
            typedKeys.push_back(key);
            arguments.texts.push_back(*text);
            arguments.tags.push_back(tag);
            arguments.inputFormat.push_back(key + " = %0");
        }
        ++tag;
    }
    arguments.showInputSteps = true;
    arguments.isAllFractionIfOccuredOnce = false;
    arguments.isDecimalEliminationForced = false;
    arguments.formatMode = FormatMode::variables;
    arguments.subcategory = std::string(subcategory);
    arguments.topic = settings_.topic;
    const auto parsed = inputManager_.parseInputs(arguments);
    if (!parsed) {
        const auto& error = parsed.error();
        if (error.error == InputError::notEnoughInputValues) {
            return failure(error.error, allTags);
        }
        // The rows are marked by their tags alone.
        InputFailure refused = error;
        refused.fields = InputFailure::withTags(error.error, error.tags()).fields;
        return refused;
    }

    auto [knownKeys, unknownKeys] = partitionGivenValues(fieldTexts);

    // Every value is computed from the typed ones as typed and from the others unrounded; only
    // the steps show them rounded.
    SymbolNumbers numbers;
    for (std::size_t index = 0; index < typedKeys.size(); ++index) {
        const bool present = index < parsed->inputs.size() && parsed->inputs[index] &&
                             parsed->inputs[index]->z.has_value();
        if (!present) {
            return failure(InputError::inputParameterError,
                           {*fieldTag(fieldTexts, typedKeys[index])});
        }
        numbers.insert_or_assign(typedKeys[index], *parsed->inputs[index]->preciseValue());
        // A plain decimal from all its typed digits, also those past a double's.
        const auto typedWide = typedNumberLatex(arguments.texts[index])
                                   ? wideNumberValue(arguments.texts[index])
                                   : std::nullopt;
        if (const auto wide = typedWide ? typedWide : wideTypedValue(*parsed->inputs[index])) {
            wideNumbers_.insert_or_assign(typedKeys[index], *wide);
        }
        // A typed value is what it is: sums and differences of typed decimals are worked out
        // digit by digit.
        uncertainties_.insert_or_assign(typedKeys[index], 0.0L);
        typedValues_.insert_or_assign(typedKeys[index],
                                      TypedValue{*parsed->inputs[index], arguments.texts[index]});
        lostDigits_ =
            lostDigits_ || losesTypedDigits(arguments.texts[index], *parsed->inputs[index]);
    }

    if (const auto opposition = opposingKey(numbers, {})) {
        return failure(InputError::oppositionError, {*fieldTag(fieldTexts, *opposition)});
    }
    if (const auto broken = brokenRules(numbers, rules_, {}); !broken.empty()) {
        return ruleRefusal(broken, fieldTexts);
    }

    plausible_ = formulaPass(numbers, knownKeys, unknownKeys, decimalPlaces, noRounding, rules_);
    const bool plausible = plausible_;
    if (!plausible) {
        insertMessage(LocalizedString::implausibleResults());
    }
    // An ending on the very first value is still implausible, not too little input.
    if (!someThingCalculated_ && plausible) {
        return failure(InputError::notEnoughInputValues, allTags);
    }
    operation_.setWithFraction(parsed->withFraction);
    if (const auto opposition = opposingKey(numbers, uncertainties_)) {
        insertMessage(LocalizedString::inputsCauseOpposition());
        std::cerr << "Inputs cause opposition: " << *opposition << '\n';
    }
    Solution solution;
    solution.steps = output_.solutionSteps;
    solution.summary = summaryOf(fields);
    solution.rowHeights = rowHeightsOf(solution.steps, fields);
    return solution;
}

bool FormulaNetworkSolver::formulaPass(SymbolNumbers& numbers, std::vector<std::string> knownKeys,
                                       std::vector<std::string> unknownKeys, int decimalPlaces,
                                       bool noRounding, const SymbolRules& rules) {
    // One value per pass; each pass starts again at the first unknown key.
    while (true) {
        if (!brokenRules(numbers, rules, ruleSlack_).empty()) {
            appendAbortedStep();
            return false;
        }
        auto next = unknownKeys.end();
        std::optional<Formula> formula;
        for (auto key = unknownKeys.begin(); key != unknownKeys.end() && !formula; ++key) {
            formula = chooseFormula(*key, knownKeys, numbers);
            next = key;
        }
        if (!formula) {
            if (unknownKeys.empty()) {
                appendFinishedStep();
            } else {
                appendMissingInputStep(unknownKeys);
            }
            return true;
        }
        // Values that came in from elsewhere are the decimals their long doubles were read from.
        for (const auto& [key, number] : numbers) {
            if (!wideNumbers_.contains(key)) {
                wideNumbers_.emplace(key, typedDecimalOf(number));
            }
            if (const auto known = uncertainties_.find(key); known != uncertainties_.end()) {
                wideUncertainties_.try_emplace(key, known->second);
            }
        }
        // A formula without a number (a root of a negative value, a division by zero) cannot
        // be shown or used further: the calculation ends as for a broken rule.
        const auto computed = formula->evaluateUncertainWide(wideNumbers_, wideUncertainties_);
        if (!computed) {
            appendAbortedStep();
            return false;
        }
        const auto value = static_cast<long double>(computed->value);
        const auto rounding =
            static_cast<long double>(wideAbs(computed->value - static_cast<WideReal>(value)));
        // A value is held to its rules up to what it inherits from rounded values: one worked
        // out from exact ones on a bound (90° from a = c) is on it. One rounded onto a bound
        // (180° - 10^-19) is allowed the long double's last digit it was rounded by.
        long double slack = static_cast<long double>(computed->inherited);
        constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
        if (rounding > 0) {
            const long double toward =
                computed->value > static_cast<WideReal>(value) ? kInfinity : -kInfinity;
            slack += std::fabs(std::nextafter(value, toward) - value);
        }
        // One that lost a given value (360° from 360 \cdot r / s with s = r) may lie beyond
        // its long double on either side.
        const bool swallows = dropsGivenValue(*formula, computed->value);
        if (swallows) {
            slack += std::max(std::fabs(std::nextafter(value, kInfinity) - value),
                              std::fabs(std::nextafter(value, -kInfinity) - value));
        }
        // Only values worked out from typed values that lost digits are worked out exactly.
        const Formula& source =
            lostDigits_ ? sources_.insert_or_assign(*next, std::move(*formula)).first->second
                        : *formula;
        // A value outside its rule (an angle of -20°) is impossible: it ends the calculation
        // before its step is written.
        auto updated = numbers;
        updated.insert_or_assign(*next, value);
        auto updatedSlack = ruleSlack_;
        updatedSlack.insert_or_assign(*next, slack);
        if (!brokenRules(updated, rules, updatedSlack).empty()) {
            appendAbortedStep();
            return false;
        }
        if (swallows) {
            swallowing_.insert(*next);
        }
        wideNumbers_.insert_or_assign(*next, computed->value);
        wideUncertainties_.insert_or_assign(*next, computed->uncertainty);
        // As a long double the value is uncertain by at least what a long double evaluation
        // would have left: the checks that take it (contradicting inputs) work in long double.
        uncertainties_.insert_or_assign(*next, static_cast<long double>(computed->uncertainty) +
                                                   std::max(rounding, ownRounding(value)));
        const int places = shownPlaces(decimalPlaces, noRounding);
        // Whether the value is shown exactly is worked out once; every later step reuses it.
        const auto shown = shownValue(*next, value, places);
        shownValues_.insert_or_assign(*next, shown);
        appendFormulaStep(source, numbers, places, shown, value);
        numbers = std::move(updated);
        ruleSlack_ = std::move(updatedSlack);
        someThingCalculated_ = true;
        knownKeys.push_back(*next);
        unknownKeys.erase(next);
    }
}

bool FormulaNetworkSolver::dropsGivenValue(const Formula& formula, WideReal value) const {
    if (std::ranges::any_of(formula.given,
                            [this](const std::string& key) { return swallowing_.contains(key); })) {
        return true;
    }
    // A WideReal drops a value only beside one far larger (10^17 times, where both are
    // squared): values within 10^12 of one another and of 1 are not evaluated again.
    constexpr WideReal kFarApart = 1e12;
    WideReal smallest = value == 0 ? WideReal(1) : std::min(WideReal(1), wideAbs(value));
    WideReal largest = std::max(WideReal(1), wideAbs(value));
    for (const auto& key : formula.given) {
        if (const auto found = wideNumbers_.find(key);
            found != wideNumbers_.end() && found->second != 0) {
            smallest = std::min(smallest, wideAbs(found->second));
            largest = std::max(largest, wideAbs(found->second));
        }
    }
    if (largest < kFarApart * smallest) {
        return false;
    }
    return std::ranges::any_of(formula.given, [&](const std::string& key) {
        const auto found = wideNumbers_.find(key);
        if (found == wideNumbers_.end() || found->second == 0) {
            return false;
        }
        auto without = wideNumbers_;
        without.insert_or_assign(key, WideReal(0));
        const auto result = formula.evaluateWide(without);
        return result && *result == value;
    });
}

std::optional<Formula>
FormulaNetworkSolver::chooseFormula(const std::string& key,
                                    const std::vector<std::string>& knownKeys,
                                    const SymbolNumbers& numbers) const {
    auto candidates = filterFormulas(catalogues_.formulaTable().formulas, subcategory,
                                     settings_.topic, key, knownKeys);
    if (settings_.formulaConditions) {
        return KivoFormulaCheck::firstMatchingFormula(candidates, numbers);
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    return std::move(candidates.front());
}

InputFailure FormulaNetworkSolver::ruleRefusal(const BrokenRules& broken,
                                               const FieldTexts& fieldTexts) const {
    // The first broken rule names its bound, so only the fields that break it the same way are
    // at fault. A sum rule such as "alpha+beta" is no field and bounds no single value: the
    // fields of its parts are at fault, without a bound.
    const auto isSum = [](const std::string& key) { return key.find('+') != std::string::npos; };
    const auto& [firstKey, first] = *broken.begin();
    const bool sum = isSum(firstKey);
    std::vector<std::int64_t> tags;
    for (const auto& [key, rule] : broken) {
        if (isSum(key) != sum || (!sum && rule != first)) {
            continue;
        }
        for (const auto& part : sumParts(key)) {
            const auto tag = fieldTag(fieldTexts, part);
            if (tag && std::find(tags.begin(), tags.end(), *tag) == tags.end()) {
                tags.push_back(*tag);
            }
        }
    }
    std::sort(tags.begin(), tags.end());
    if (sum) {
        return InputFailure::withTags(InputError::symbolRuleError, tags);
    }
    std::vector<InputField> fields;
    for (const auto tag : tags) {
        fields.push_back(InputField::tagged(tag));
    }
    return ruleFailure(first, std::move(fields));
}

void FormulaNetworkSolver::insertMessage(const std::string& message) {
    SolutionStep step{{std::string(solutionStepKey::title), LocalizedString::attention()},
                      {std::string(solutionStepKey::messageString), message}};
    output_.solutionSteps.insert(output_.solutionSteps.begin(), std::move(step));
}

std::string FormulaNetworkSolver::summaryOf(const FieldTexts& fields) const {
    const auto digits = parseFieldDigits(fields);
    if (!digits) {
        return {};
    }
    std::string summary;
    for (const auto& [key, digit] : *digits) {
        if (!digit || !digit->z) {
            continue;
        }
        if (!summary.empty()) {
            summary += ",";
        }
        const auto symbol = symbolOf(key);
        const auto [latex, isExact] = typedValueText(key, *digit);
        summary += " " + symbolLatex(key) + " = " +
                   withUnit(isExact ? latex : markedLatex({latex, 0.0, false}),
                            symbol ? catalogues_.unitLatex(symbol->unit) : "");
    }
    return summary;
}

std::map<int, double> FormulaNetworkSolver::rowHeightsOf(const SolutionSteps& steps,
                                                         const FieldTexts& fields) {
    const std::string attention = LocalizedString::attention();
    const auto messages = std::count_if(steps.begin(), steps.end(), [&](const auto& step) {
        const auto title = step.find(std::string(solutionStepKey::title));
        return title != step.end() && title->second == attention;
    });
    const auto given = std::count_if(fields.begin(), fields.end(),
                                     [](const auto& entry) { return entry.second.has_value(); });
    std::map<int, double> heights;
    if (given == 0) {
        return heights;
    }
    const int first = static_cast<int>(messages);
    heights[first] = 80;
    for (int row = first + 1; row < first + static_cast<int>(given); ++row) {
        heights[row] = 50;
    }
    return heights;
}

std::optional<Symbol> FormulaNetworkSolver::symbolOf(const std::string& key) const {
    return catalogues_.symbol(subcategory, settings_.topic, key);
}

std::string FormulaNetworkSolver::symbolLatex(const std::string& key) const {
    const auto symbol = symbolOf(key);
    return symbol ? symbol->latex : key;
}

} // namespace quarvel::formula_network
