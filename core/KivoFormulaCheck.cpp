/*
 * Compares symbol values with bounds, picks the formula whose conditions fit, and looks for a
 * formula whose result contradicts a typed value. The overloads taking SymbolValues convert them
 * with symbolNumbers and forward to those taking SymbolNumbers, where the work is done. Formula
 * conditions are parsed into small rule tables and go through checkRules, so rules and conditions
 * share one comparison. The search for a contradiction runs from findOpposition through
 * findOpposingFormula, which tests a candidate's conditions before evaluating it. No state is kept
 * between calls.
 */
#include "core/KivoFormulaCheck.h"

#include "platform/foundation/NumberText.h"

#include <array>
#include <cmath>
#include <limits>

namespace quarvel {
namespace {

// Whether a value w keeps a bound b, and the refusal of a value that does not.
struct RuleTest {
    // Both members are plain function pointers, so a lambda stored in them must not capture
    // anything.
    bool (*passes)(long double w, long double b);
    InputFailure (*refusal)(double b, std::vector<InputField> fields);
};

// The rule is a template argument so that an instance has the two-parameter signature
// RuleTest::passes asks for.
template <RuleKey rule>
bool passes(long double w, long double b) {
    return keepsBound(rule, w, b);
}

// Entry i serves the RuleKey whose numeric value is i, because ruleTest indexes by that value.
// Reordering the enum or this table alone would pair a rule with the wrong comparison and refusal.
constexpr std::array<RuleTest, 4> ruleTests = {{
    {&passes<RuleKey::greaterThanOrEqual>,
     [](double b, std::vector<InputField> fields) {
         return b == 0.0 ? InputFailure{InputError::mustNotBeNegative, std::move(fields)}
                         : InputFailure::atLeast(b, std::move(fields));
     }},
    {&passes<RuleKey::greaterThan>, &InputFailure::greaterThan},
    {&passes<RuleKey::lessThanOrEqual>, &InputFailure::atMost},
    {&passes<RuleKey::lessThan>, &InputFailure::lessThan},
}};

// at() throws std::out_of_range for a key beyond the table instead of reading past its end.
const RuleTest& ruleTest(RuleKey key) {
    return ruleTests.at(static_cast<std::size_t>(key));
}

// n separators give n + 1 pieces: "a++b" becomes "a", "" and "b", and an empty text gives one
// empty piece. The pieces are views into the text, which must outlive them.
std::vector<std::string_view> splitKeepingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        // After a trailing separator start equals the text's size. That is still a valid position
        // for substr, which then yields the empty last piece.
        start = end + 1;
    }
}

// The value of a rule key: one symbol's full value, or the sum of the parts of "a+b" added in
// order. Absent when the symbol, or any part, has no value.
std::optional<long double> ruleKeyValue(const std::string& key, const SymbolNumbers& numbers) {
    long double sum = 0.0L;
    for (const auto part : splitKeepingEmpty(key, '+')) {
        const auto found = numbers.find(std::string(part));
        // A partial sum must not be tested: with alpha = 30 and beta unknown, a lower bound of 80
        // on "alpha+beta" would look broken although the total may well reach it.
        if (found == numbers.end()) {
            return std::nullopt;
        }
        sum += found->second;
    }
    return sum;
}

struct Condition {
    std::string key;
    RuleKey rule = RuleKey::greaterThanOrEqual;
    double bound = 0.0;
};

// "<key> <RuleKey raw value> <number>", split at single blanks; later pieces are ignored.
std::optional<Condition> parseCondition(std::string_view text) {
    // Two blanks in a row produce an empty piece, so the rule would be looked for in that empty
    // piece and the number one piece too early.
    const auto pieces = splitKeepingEmpty(text, ' ');
    if (pieces.size() < 3 || pieces[0].empty()) {
        return std::nullopt;
    }
    const auto rule = ruleKeyFromRawValue(pieces[1]);
    const auto bound = platform::strictStrtod(pieces[2]);
    // An infinite bound would make a condition hold or fail whatever the ordinary value, so it is
    // refused like an unreadable one.
    if (!rule || !bound || !std::isfinite(*bound)) {
        return std::nullopt;
    }
    return Condition{std::string(pieces[0]), *rule, *bound};
}

std::vector<std::string> knownKeys(const SymbolNumbers& numbers) {
    std::vector<std::string> keys;
    keys.reserve(numbers.size());
    for (const auto& entry : numbers) {
        keys.push_back(entry.first);
    }
    return keys;
}

} // namespace

// The refusal comes from the same table entry as the comparison, so the message fits the test that
// failed.
InputFailure ruleFailure(const BrokenRule& broken, std::vector<InputField> fields) {
    return ruleTest(broken.rule).refusal(broken.bound, std::move(fields));
}

BrokenRules KivoFormulaCheck::checkRules(const SymbolValues& values, const SymbolRules& rules) {
    return checkRules(symbolNumbers(values), rules);
}

BrokenRules KivoFormulaCheck::checkRules(const SymbolNumbers& numbers, const SymbolRules& rules,
                                         const SymbolUncertainties& uncertainties) {
    BrokenRules failures;
    for (const auto& [key, bounds] : rules) {
        const auto value = ruleKeyValue(key, numbers);
        if (!value) {
            continue;
        }
        // A value breaks a bound only where every value within its uncertainty does.
        long double uncertainty = 0;
        // The uncertainties of the parts add up as in the worst case, where they all err in the
        // same direction. A part without an entry counts as exact.
        for (const auto part : splitKeepingEmpty(key, '+')) {
            const auto found = uncertainties.find(std::string(part));
            uncertainty += found != uncertainties.end() ? found->second : 0;
        }
        for (const auto& [rule, bound] : bounds) {
            const bool upper = rule == RuleKey::lessThan || rule == RuleKey::lessThanOrEqual;
            // The value is moved by its uncertainty towards the permitted side. With the rule
            // lessThan 90, a value of 90.004 and an uncertainty of 0.01, 89.994 is tested and
            // passes; with an uncertainty of 0.001, 90.003 is tested and the rule is broken.
            const long double favourable = upper ? *value - uncertainty : *value + uncertainty;
            if (!ruleTest(rule).passes(favourable, bound)) {
                failures.emplace(key, BrokenRule{rule, bound});
                break;
            }
        }
    }
    return failures;
}

bool KivoFormulaCheck::conditionsHold(const Formula& formula, const SymbolValues& values) {
    return conditionsHold(formula, symbolNumbers(values));
}

bool KivoFormulaCheck::conditionsHold(const Formula& formula, const SymbolNumbers& numbers) {
    // A list that is present but empty holds as well, since the loop below then has nothing to
    // refuse.
    if (!formula.conditions) {
        return true;
    }
    // Each condition is checked on its own, so several conditions on one key must all hold.
    for (const auto& text : *formula.conditions) {
        const auto condition = parseCondition(text);
        if (!condition) {
            return false;
        }
        // A shared table has one slot per key and rule, so two bounds for the same pair would
        // collapse into one. No uncertainties are passed, so conditions compare the bare values,
        // even when findOpposingFormula has uncertainties at hand.
        const SymbolRules rules{{condition->key, {{condition->rule, condition->bound}}}};
        if (!checkRules(numbers, rules).empty()) {
            return false;
        }
    }
    return true;
}

std::optional<Formula> KivoFormulaCheck::firstMatchingFormula(const std::vector<Formula>& formulas,
                                                              const SymbolValues& values) {
    return firstMatchingFormula(formulas, symbolNumbers(values));
}

std::optional<Formula> KivoFormulaCheck::firstMatchingFormula(const std::vector<Formula>& formulas,
                                                              const SymbolNumbers& numbers) {
    // A formula without conditions matches at once and hides those behind it, so in a list the
    // more specific formulas have to come first.
    for (const auto& formula : formulas) {
        if (conditionsHold(formula, numbers)) {
            return formula;
        }
    }
    return std::nullopt;
}

std::optional<Formula> KivoFormulaCheck::findOpposingFormula(
    const std::vector<Formula>& formulas, std::string_view key, const Digit& digit,
    const SymbolValues& values, [[maybe_unused]] int decimalPlaces,
    [[maybe_unused]] bool noRounding, std::string_view subcategory, double tolerance,
    std::string_view topic) {
    const auto typed = digit.preciseValue();
    if (!typed) {
        return std::nullopt;
    }
    return findOpposingFormula(formulas, key, *typed, symbolNumbers(values), subcategory, tolerance,
                               topic);
}

std::optional<Formula> KivoFormulaCheck::findOpposingFormula(
    const std::vector<Formula>& formulas, std::string_view key, long double typed,
    const SymbolNumbers& numbers, std::string_view subcategory, double tolerance,
    std::string_view topic, const SymbolUncertainties& uncertainties) {
    // For an infinite typed value the relative distance would be infinity divided by infinity,
    // which is not a number and says nothing about agreement.
    if (!std::isfinite(typed)) {
        return std::nullopt;
    }
    // A value computed itself (the final check compares every value) carries its own.
    const auto own = uncertainties.find(std::string(key));
    const long double ownShare = own != uncertainties.end() ? own->second : 0;
    // Candidates are chosen by the keys that have a value, not by the values themselves; the
    // conditions, which need the values, are tested in the loop.
    const auto candidates = filterFormulas(formulas, subcategory, topic, key, knownKeys(numbers));
    for (const auto& candidate : candidates) {
        if (!conditionsHold(candidate, numbers)) {
            continue;
        }
        // An uncertainty only narrows the gap, so a value that agrees without one agrees with
        // it: moving every given value is left to the rare formula that disagrees.
        const auto value = candidate.evaluate(numbers);
        if (!value || !contradictsBeyond(typed, *value, tolerance, ownShare)) {
            continue;
        }
        // The second test adds the uncertainty of the result to the typed value's own. Typed 10,
        // computed 10.3 and tolerance 0.01 give 0.3 / 10 = 0.03, which passes the first test. If
        // the result carries an uncertainty of 0.25, 0.05 / 10 = 0.005 remains and the search goes
        // on with the next candidate.
        const auto computed = candidate.evaluateUncertain(numbers, uncertainties);
        if (computed && contradictsBeyond(typed, computed->value, tolerance,
                                          computed->uncertainty + ownShare)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<Opposition>
KivoFormulaCheck::findOpposition(const std::vector<Formula>& formulas,
                                 const SymbolValues& givenValues, const SymbolValues& values,
                                 [[maybe_unused]] int decimalPlaces,
                                 [[maybe_unused]] bool noRounding, std::string_view subcategory,
                                 std::string_view topic, double tolerance) {
    return findOpposition(formulas, symbolNumbers(givenValues), symbolNumbers(values), subcategory,
                          topic, tolerance);
}

std::optional<Opposition>
KivoFormulaCheck::findOpposition(const std::vector<Formula>& formulas,
                                 const SymbolNumbers& givenNumbers, const SymbolNumbers& numbers,
                                 std::string_view subcategory, std::string_view topic,
                                 double tolerance, const SymbolUncertainties& uncertainties) {
    // The given numbers decide which values are put to the test, while `numbers` feeds the
    // formulas. A value found only in `numbers` can therefore expose a contradiction without being
    // tested itself.
    for (const auto& [key, typed] : givenNumbers) {
        if (auto formula = findOpposingFormula(formulas, key, typed, numbers, subcategory,
                                               tolerance, topic, uncertainties)) {
            return Opposition{key, std::move(*formula)};
        }
    }
    return std::nullopt;
}

void appendFieldTags(const BrokenRules& failures, std::vector<int>& tags,
                     const FieldTexts& fields) {
    for (const auto& entry : failures) {
        const auto found = fields.find(entry.first);
        if (found == fields.end()) {
            continue;
        }
        // The position counts the empty fields too, so a tag does not depend on what is filled in.
        // With the fields a, b and h, a broken rule on h has position 2 and gives tag 12.
        const auto position = std::distance(fields.begin(), found);
        // Checked before the cast, so that neither the narrowing to int nor the addition of 10 can
        // overflow.
        if (position > std::numeric_limits<int>::max() - 10) {
            continue;
        }
        tags.push_back(10 + static_cast<int>(position));
    }
}

void emptyTextAsNil(const std::string& key, const std::optional<std::string>& text,
                    FieldTexts& target) {
    // The key stays in the map even without a text. Erasing it would shift the positions from
    // which appendFieldTags derives its tags.
    target.insert_or_assign(key, text && !text->empty() ? text : std::nullopt);
}

} // namespace quarvel
