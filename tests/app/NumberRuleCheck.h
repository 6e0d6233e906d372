#pragma once

// The rule every number a calculator shows obeys, checked from the outside: on the texts of a
// solution (steps, summary, chart texts) and against values worked out apart from the models.
//
// Every text: no mark of a rounded number is left, no decimal shows more places than the
// calculator's most or more significant digits than a double holds (unless it is a typed text
// echoed as typed), and no "\approx" stands inside an index or an event.
// Every value a reference names: the number after "<head> =" or "<head> \approx" is the
// reference rounded to the digits it shows, "=" stands only before the value itself, and a value
// that is not 0 is never shown as 0.

#include "../calculators/SeededNumberSource.h"
#include "core/AppKey.h"
#include "core/WideNumber.h"

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quarvel::testsupport::rule {

using Wide = long double;

using testsupport::TypedNumber;

// Seeded ordinary and hostile numbers: whole numbers, decimals and fractions from 10^-12 to
// 10^12.
class SeededNumbers : public SeededNumberSource {
public:
    using SeededNumberSource::SeededNumberSource;

    // sized() at a size from 10^low to 10^high, mostly small and now and then negative when
    // `signs` is set.
    TypedNumber ordinary(int low = -3, int high = 4, bool signs = true);
    // What a pupil may also type: 10^-12 or 10^12 and their neighbours, a 25-digit decimal,
    // 2^53, thirds of large numbers, a decimal of 12 to 25 digits, a tie at the tenth place.
    TypedNumber hostile(bool signs = true);
    // A decimal of 12 to 25 significant digits, or of 11 places ending in 5 (a tie at the last
    // place the steps show).
    TypedNumber longDecimal();
    // ordinary() mostly, hostile() in one case of `hostilePercent`.
    TypedNumber any(int hostilePercent = 20, bool signs = true);
};

// One value a reference expects: the number after "<head> =" or "<head> \approx" in any step,
// the summary or a chart text; every place where it is shown is checked.
struct ExpectedValue {
    std::string head;
    Wide value = 0;
    // Relative distance up to which a number shown with "=" counts as the value itself: what a
    // long double reference may be off by its own rounding, far below what 15 digits tell.
    Wide exactTolerance = 4 * std::numeric_limits<Wide>::epsilon();
    // A regular expression in place of the head's own text, where the reference cannot know
    // how the head is written ("the fraction before the decimal value"); no capturing groups.
    std::string headPattern = {};
    // Where the long double reference cannot tell an exact value from a rounded one (a sum of
    // terms far apart in size), "\approx" is taken before a value it holds, also when
    // approxChecked is set.
    bool mayBeRounded = false;
    // "\approx" before a value that is the reference to its last bits is a finding too. Only
    // where the reference is exact (ratios of small whole numbers): long double cannot tell 81
    // from 81 - 10^-21.
    bool approxChecked = false;
    // The value may be shown as a fraction of two numbers ("= \\frac{3388}{343}"), which then
    // must be the value itself.
    bool asFraction = false;
};

// One calculation: a mode, the typed texts by field id, and what the reference expects. Every
// case is valid input: a refusal is a finding.
struct RuleCase {
    std::size_t control = 0; // the mode control tapped; segment < 0 leaves the screen as it opens
    int segment = -1;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<ExpectedValue> expected;
    int places = 10; // the most decimal places the calculator shows for these inputs
};

using RuleCaseSource = std::function<std::vector<RuleCase>(SeededNumbers&)>;

// Registers a calculator's seeded cases (from a test file's static initializer); registering
// puts the calculator under the rule. Returns true.
bool addRuleCases(AppKey key, RuleCaseSource source);
const std::map<AppKey, std::vector<RuleCaseSource>>& ruleCaseSources();

// The calculators whose texts the rule checks: those with cases, all with
// QUARVEL_RULE_ALL=1 (to survey the others).
bool isUnderRule(AppKey key);

// A number shown in a text: the relation before it when one stands there.
struct ShownValue {
    std::string relation; // "=", "\approx" or empty
    std::string text;     // "-0.25", "3.3 \cdot 10^{-11}"
    Wide value = 0;
    int places = 0;   // digits after the point (of the mantissa)
    int exponent = 0; // of a value a \cdot 10^{n}
    bool scientific = false;
};

// Every number of a text.
std::vector<ShownValue> numbersIn(const std::string& latex);

// What a text breaks of the rule: marks left over, machine decimals. `typed` are the texts the
// pupil typed, which may be echoed as they stand.
std::vector<std::string> textFindings(const std::string& text, int places,
                                      const std::set<std::string>& typed);

// What the shown values of a head break of the rule, in `texts`; a finding too when the head is
// shown nowhere.
std::vector<std::string> valueFindings(const std::vector<std::string>& texts,
                                       const ExpectedValue& expected);

// The typed texts and their pieces ("-3/4" gives "-3/4", "-3", "3", "4"; "0.3980" also 0.398;
// "12x+0.5" also 12 and 0.5), which may be echoed.
std::set<std::string> typedPieces(const std::vector<std::pair<std::string, std::string>>& texts);

// A typed number as the 113-bit number its text stands for: the long double of 4000000000000/6
// or of -0.999999999999 drops the places that a difference with a neighbour is made of.
WideReal wideValue(const TypedNumber& number);

} // namespace quarvel::testsupport::rule
