#pragma once

// One formula of a geometry catalogue: it computes the searched symbol from the given symbols.
// Its LaTeX writes every symbol as its key, standing as a whole word (V = \frac{4}{3} \cdot \pi
// \cdot r^{3}); the renderings below put in the symbols' LaTeX or the values.

#include "core/Digit.h"
#include "core/ShownNumber.h"
#include "core/WideNumber.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::platform {
class JsonDecoder;
}

namespace quarvel {

struct FormulaCatalogues;

// Known values of a calculation, by symbol key.
using SymbolValues = std::map<std::string, Digit>;

// The same as numbers to compute with: typed values as typed, computed ones unrounded.
using SymbolNumbers = std::map<std::string, long double>;

// How far rounding may have moved each value, by symbol key (absolute). A computed value carries
// what the values it comes from carry, enlarged where the formula is sensitive to them (a
// difference of nearly equal values, the cosine of an angle near 90°).
using SymbolUncertainties = std::map<std::string, long double>;

// Both with a WideReal's digits, for a network of formulas whose values feed one another.
using WideSymbolNumbers = std::map<std::string, WideReal>;

// A computed value and the uncertainty it carries: in all, and from the values it comes from
// alone (without the formula's own last digits, which a value worked out from exact ones on a
// bound such as 90° does not make uncertain).
struct UncertainValue {
    long double value = 0;
    long double uncertainty = 0;
    long double inherited = 0;
};

struct WideUncertainValue {
    WideReal value = 0;
    WideReal uncertainty = 0;
    WideReal inherited = 0;
};

// What a value's own last digits leave uncertain, as a long double holds it.
long double ownUncertainty(long double value);
// What evaluating a formula in long double leaves uncertain in a value of its own.
long double ownRounding(long double value);

// A computed value as shown (see shownNumber), with no more significant digits than its
// uncertainty leaves it; a value rounded so is not exact, nor one that holds fewer than 15
// digits (a rounded one keeps its zeros to the places) or is 0 only by its uncertainty; nor one
// that is only the long double nearest to the value (heldExactly false).
ShownNumber shownComputedNumber(long double value, long double uncertainty, int places,
                                bool heldExactly = true);

// The precise value of every Digit that has a numerator.
SymbolNumbers symbolNumbers(const SymbolValues& values);

// A computed value as shown (see shownNumber): to the chosen places, or to 10 without rounding.
struct FormulaValue {
    bool isRounded = false; // the shown value differs from the evaluated one
    double value = 0.0;

    bool operator==(const FormulaValue&) const = default;
};

// A computed value as LaTeX with the searched symbol's unit.
struct FormulaResultText {
    std::string text;
    bool isRounded = false;

    bool operator==(const FormulaResultText&) const = default;
};

struct Formula {
    std::string category;
    std::string subcategory; // first selection key ("Geometry")
    std::string topic;       // second selection key, the shape ("Sphere")
    std::string type;        // "Equation" or "Relation"
    std::string imageName;
    std::string searched;
    std::vector<std::string> given;
    std::string latex;
    std::string identifier;
    // Each "<key> <RuleKey raw value> <number>"; the key may be a sum such as "alpha+beta".
    std::optional<std::vector<std::string>> conditions;
    std::string description;

    // Strict: every member but "conditions" is required and non-null; unknown members are
    // ignored.
    static Formula decode(platform::JsonDecoder& decoder);

    bool operator==(const Formula&) const = default;

    // The renderings read the symbols and the length unit from the catalogues.

    // The formula with the searched and given keys replaced by their symbols' LaTeX.
    std::string latexWithSymbols(const FormulaCatalogues& catalogues) const;

    // The right-hand side with each given key replaced by its value and unit; a value raised
    // to a power stands in parentheses. Places are 10 when noRounding is set.
    std::string latexWithValues(const FormulaCatalogues& catalogues, const SymbolValues& values,
                                int decimalPlaces, bool noRounding) const;

    // The same with the text of each given key's value, unit included, as the caller writes it
    // ("?" for a key without text).
    std::string latexWithValueTexts(const std::map<std::string, std::string>& valueTexts) const;

    // A relation: latexWithSymbols with the whole word x replaced by the first given value.
    std::string latexWithXValue(const FormulaCatalogues& catalogues, const SymbolValues& values,
                                int decimalPlaces, bool noRounding) const;

    // The same with the text written for x.
    std::string latexWithXText(const FormulaCatalogues& catalogues, std::string_view xText) const;

    // The unrounded value, with each value's full precision (constants applied: 2π counts as
    // 6.283...). Absent when the evaluation gives no finite number (a division by zero, a root
    // of a negative number, a missing value).
    std::optional<long double> evaluate(const SymbolNumbers& numbers) const;
    std::optional<double> evaluate(const SymbolValues& values) const;

    // evaluate with its uncertainty: the formula's own rounding, plus how far the result moves
    // when each given value moves by its uncertainty (at least its last digit); a value without
    // an uncertainty has its own, one with the uncertainty 0 stays as it is. Where no move in
    // either direction keeps a number, the result is uncertain beyond measure.
    std::optional<UncertainValue> evaluateUncertain(const SymbolNumbers& numbers,
                                                    const SymbolUncertainties& uncertainties) const;
    // Both with a WideReal's digits, the own rounding included.
    std::optional<WideReal> evaluateWide(const WideSymbolNumbers& numbers) const;
    std::optional<WideUncertainValue>
    evaluateUncertainWide(const WideSymbolNumbers& numbers,
                          const WideSymbolNumbers& uncertainties) const;

    // evaluate as shown to the places (see shownNumber). Absent when evaluate is: the searched
    // symbol is then not computable.
    std::optional<FormulaValue> compute(const SymbolNumbers& numbers, int decimalPlaces,
                                        bool noRounding) const;
    std::optional<FormulaValue> compute(const SymbolValues& values, int decimalPlaces,
                                        bool noRounding) const;

    // compute written as LaTeX with the searched symbol's unit in the chosen length unit; a
    // negative value stands in parentheses. Absent when compute is. With uncertainties, no more
    // digits are shown than the result holds (see shownComputedNumber).
    std::optional<FormulaResultText>
    resultText(const FormulaCatalogues& catalogues, const SymbolNumbers& numbers, int decimalPlaces,
               bool noRounding, const SymbolUncertainties* uncertainties = nullptr) const;
    std::optional<FormulaResultText> resultText(const FormulaCatalogues& catalogues,
                                                const SymbolValues& values, int decimalPlaces,
                                                bool noRounding) const;
    // The value, already worked out, as resultText writes it.
    FormulaResultText resultText(const FormulaCatalogues& catalogues, long double value,
                                 const ShownNumber& shown) const;
};

// In list order, the formulas with these subcategory, topic and searched key whose given keys
// are all among the known keys (a formula without given keys always qualifies).
std::vector<Formula> filterFormulas(const std::vector<Formula>& formulas,
                                    std::string_view subcategory, std::string_view topic,
                                    std::string_view searched,
                                    const std::vector<std::string>& knownKeys);

} // namespace quarvel
