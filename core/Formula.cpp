/*
 * Decodes catalogue formulas, writes their LaTeX with symbols or values put in, and filters them
 * by selection and known keys. Replacements for keys are first gathered as edits against the
 * untouched LaTeX and then written in one pass by applyEdits. latexWithValues and latexWithXValue
 * write the numbers and hand them to latexWithValueTexts and latexWithXText, which also serve
 * callers with texts of their own. The resultText overloads that evaluate end in the one that adds
 * unit and parentheses.
 */
#include "core/Formula.h"

#include "core/FormulaCatalogues.h"
#include "core/LatexNumberText.h"
#include "core/ShownNumber.h"
#include "core/UnitLatex.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/WholeWord.h"

#include <algorithm>
#include <utility>

namespace quarvel {
namespace {

// The range counts in the original text, not in one already changed by other edits.
struct TextEdit {
    platform::TextRange range;
    std::string replacement;
};

// Ranges are half-open, so touching ones do not overlap: offset 0 with length 2 and offset 2 with
// length 2 can both be replaced.
bool overlaps(const platform::TextRange& a, const platform::TextRange& b) {
    return a.offset < b.offset + b.length && b.offset < a.offset + a.length;
}

// Applies the edits to the original text all at once, so that text put in for one key is never
// matched again by another key. Of two overlapping edits the earlier one in the list wins.
std::string applyEdits(std::string_view text, std::vector<TextEdit> edits) {
    std::vector<TextEdit> accepted;
    for (auto& edit : edits) {
        // A key listed twice yields the same range twice; the second edit clashes with the first
        // and is dropped here.
        const bool clashes = std::any_of(accepted.begin(), accepted.end(), [&](const TextEdit& a) {
            return overlaps(a.range, edit.range);
        });
        if (!clashes) {
            accepted.push_back(std::move(edit));
        }
    }
    // Sorted only after the choice, because list order decides which edit wins and offset order is
    // needed for writing.
    std::sort(accepted.begin(), accepted.end(),
              [](const TextEdit& a, const TextEdit& b) { return a.range.offset < b.range.offset; });
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    for (const auto& edit : accepted) {
        // Sorted, disjoint edits never start before position; otherwise the unsigned difference
        // would wrap round and copy far too much.
        result.append(text.substr(position, edit.range.offset - position));
        result.append(edit.replacement);
        position = edit.range.offset + edit.range.length;
    }
    result.append(text.substr(position));
    return result;
}

// The last non-empty piece between "=" signs, leading blanks kept; the whole text without "=".
std::string rightHandSide(std::string_view text) {
    std::string_view last;
    std::size_t start = 0;
    while (start <= text.size()) {
        // find gives npos after the last "=", and min turns it into the text's end; npos + 1 would
        // wrap to 0 and start the loop again. "V = a = b" gives " b", and "V =" falls back to "V
        // ".
        const std::size_t end = std::min(text.find('=', start), text.size());
        if (end > start) {
            last = text.substr(start, end - start);
        }
        start = end + 1;
    }
    return std::string(last);
}

int placesFor(int decimalPlaces, bool noRounding) {
    return noRounding ? 10 : decimalPlaces;
}

// The Digit of a key, or an empty one (written "?") when the key has no value.
Digit digitOf(const SymbolValues& values, const std::string& key) {
    const auto found = values.find(key);
    return found != values.end() ? found->second : Digit(std::nullopt, 1.0);
}

} // namespace

Formula Formula::decode(platform::JsonDecoder& decoder) {
    Formula formula;
    formula.category = decoder.require<std::string>("category");
    formula.subcategory = decoder.require<std::string>("subcategory");
    formula.topic = decoder.require<std::string>("topic");
    formula.type = decoder.require<std::string>("type");
    formula.imageName = decoder.require<std::string>("imageName");
    formula.searched = decoder.require<std::string>("searched");
    formula.given = decoder.require<std::vector<std::string>>("given");
    formula.latex = decoder.require<std::string>("latex");
    formula.identifier = decoder.require<std::string>("identifier");
    formula.conditions = decoder.optional<std::vector<std::string>>("conditions");
    formula.description = decoder.require<std::string>("description");
    return formula;
}

std::string Formula::latexWithSymbols(const FormulaCatalogues& catalogues) const {
    std::vector<TextEdit> edits;
    const auto replaceKey = [&](const std::string& key) {
        const std::string symbol = catalogues.symbolLatex(*this, key);
        for (const auto& range : platform::wholeWordRanges(latex, key)) {
            edits.push_back({range, symbol});
        }
    };
    replaceKey(searched);
    for (const auto& key : given) {
        replaceKey(key);
    }
    return applyEdits(latex, std::move(edits));
}

std::string Formula::latexWithValues(const FormulaCatalogues& catalogues,
                                     const SymbolValues& values, int decimalPlaces,
                                     bool noRounding) const {
    const int places = placesFor(decimalPlaces, noRounding);
    std::map<std::string, std::string> texts;
    for (const auto& key : given) {
        const Digit digit = digitOf(values, key);
        // The unit is joined to the number here, so a power later encloses both: r^{2} with "3 cm"
        // becomes (3 cm)^{2}. A missing value gets no unit.
        texts.emplace(
            key, digit.z ? withUnit(digitLatex(digit, {}, BracketMode::never, false, false, places),
                                    catalogues.symbolUnitLatex(*this, key))
                         : std::string(missingNumberLatex));
    }
    return latexWithValueTexts(texts);
}

std::string
Formula::latexWithValueTexts(const std::map<std::string, std::string>& valueTexts) const {
    std::vector<TextEdit> edits;
    for (const auto& key : given) {
        const auto text = valueTexts.find(key);
        const std::string valueText =
            text != valueTexts.end() ? text->second : std::string(missingNumberLatex);
        for (const auto& range : platform::wholeWordRanges(latex, key)) {
            const std::size_t next = range.offset + range.length;
            // Without parentheses a power would bind to the last part of the value text alone, the
            // unit for instance. The bounds test comes first, as the key may end the LaTeX.
            const bool raised = next < latex.size() && latex[next] == '^';
            edits.push_back({range, raised ? "(" + valueText + ")" : valueText});
        }
    }
    // The left side is cut off after the edits, so a value text must not hold "=": whatever
    // precedes it would be lost too.
    return rightHandSide(applyEdits(latex, std::move(edits)));
}

std::string Formula::latexWithXValue(const FormulaCatalogues& catalogues,
                                     const SymbolValues& values, int decimalPlaces,
                                     bool noRounding) const {
    if (given.empty()) {
        return latexWithSymbols(catalogues); // a relation without given symbol has no value for x
    }
    // x is written without a unit, unlike the values in latexWithValues.
    return latexWithXText(catalogues,
                          digitLatex(digitOf(values, given.front()), {}, BracketMode::never, false,
                                     false, placesFor(decimalPlaces, noRounding)));
}

std::string Formula::latexWithXText(const FormulaCatalogues& catalogues,
                                    std::string_view xText) const {
    // This is a second pass over text that already holds the symbols, so an x standing as a whole
    // word in a symbol's LaTeX is replaced as well.
    return platform::replacingWholeWords(latexWithSymbols(catalogues), "x", xText);
}

std::optional<FormulaResultText>
Formula::resultText(const FormulaCatalogues& catalogues, const SymbolNumbers& numbers,
                    int decimalPlaces, bool noRounding,
                    const SymbolUncertainties* uncertainties) const {
    const int places = shownPlaces(decimalPlaces, noRounding);
    std::optional<ShownNumber> shown;
    long double value = 0;
    if (uncertainties) {
        const auto uncertain = evaluateUncertain(numbers, *uncertainties);
        if (!uncertain) {
            return std::nullopt;
        }
        value = uncertain->value;
        shown = shownComputedNumber(value, uncertain->uncertainty, places);
    } else {
        const auto evaluated = evaluate(numbers);
        if (!evaluated) {
            return std::nullopt;
        }
        value = *evaluated;
        shown = shownNumber(value, places);
    }
    // Both branches return when their evaluation gives nothing and set shown otherwise, so it
    // holds a number here.
    return resultText(catalogues, value, *shown);
}

FormulaResultText Formula::resultText(const FormulaCatalogues& catalogues, long double value,
                                      const ShownNumber& shown) const {
    // The parentheses close around the number before the unit is added, and the sign is taken from
    // value rather than from the shown text.
    return FormulaResultText{withUnit(value < 0 ? "(" + shown.latex + ")" : shown.latex,
                                      catalogues.symbolUnitLatex(*this, searched)),
                             !shown.isExact};
}

std::optional<FormulaResultText> Formula::resultText(const FormulaCatalogues& catalogues,
                                                     const SymbolValues& values, int decimalPlaces,
                                                     bool noRounding) const {
    // No uncertainties are passed, so the null default leads to plain evaluate and the places
    // alone limit the digits.
    return resultText(catalogues, symbolNumbers(values), decimalPlaces, noRounding);
}

std::vector<Formula> filterFormulas(const std::vector<Formula>& formulas,
                                    std::string_view subcategory, std::string_view topic,
                                    std::string_view searched,
                                    const std::vector<std::string>& knownKeys) {
    std::vector<Formula> result;
    for (const auto& formula : formulas) {
        if (formula.subcategory != subcategory || formula.topic != topic ||
            formula.searched != searched) {
            continue;
        }
        // The order of knownKeys and repeats in it make no difference; one missing key is enough
        // to drop the formula.
        const bool allKnown =
            std::all_of(formula.given.begin(), formula.given.end(), [&](const std::string& key) {
                return std::find(knownKeys.begin(), knownKeys.end(), key) != knownKeys.end();
            });
        if (allKnown) {
            result.push_back(formula);
        }
    }
    return result;
}

} // namespace quarvel
