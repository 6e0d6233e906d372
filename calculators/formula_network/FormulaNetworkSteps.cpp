// The steps a formula network writes: the searched symbols, one step per computed value and the
// closing step. None is numbered.

#include "calculators/formula_network/FormulaNetworkSolver.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumberRule.h"
#include "core/ShownNumber.h"
#include "core/StepFormulaBuilders.h"
#include "core/UnitLatex.h"
#include "core/WideNumber.h"
#include "platform/foundation/LocalizedStrings.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quarvel::formula_network {
namespace {

std::string joinedList(const std::vector<std::string>& pieces) {
    std::string text;
    for (const auto& piece : pieces) {
        if (!text.empty()) {
            text += ", ";
        }
        text += piece;
    }
    return text;
}

// Whether a long double's shortest digits, `decimal`, are no more than the 15 significant
// digits a step writes, or a whole number a double holds, which a step writes in full.
bool holdsShownDigits(long double value, WideReal decimal) {
    constexpr long double kLargestWhole = 9007199254740992.0L; // 2^53
    // Whole numbers leave before the 15 digit check: 1234567890123456 has 16 significant digits
    // and would fail there, yet a double holds it and the step writes it in full.
    if (std::trunc(value) == value && std::fabs(value) <= kLargestWhole) {
        return true;
    }
    constexpr int kShownDigits = 15;
    std::array<char, 64> buffer{};
    // With a precision of 15 the general format rounds to 15 significant digits. For a third,
    // 0.333333333333333 is shorter than the long double's own digits, so the comparison below
    // fails; for 0.25 both are the same number and it holds.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, kShownDigits);
    if (error != std::errc()) {
        return false;
    }
    const auto fifteen = wideNumberValue(std::string_view(buffer.data(), end));
    return fifteen && *fifteen == decimal;
}

// Whether the long double as a step writes it, its shortest digits, is the exact value.
bool writesExactly(long double value, const ExactValue& exact) {
    if (!exact.isRational || !std::isfinite(value)) {
        return false;
    }
    const auto decimal = shownDecimalOf(value);
    if (!decimal || !holdsShownDigits(value, *decimal)) {
        return false;
    }
    // Compared as rationals without a tolerance: the digits 0.5 equal 1/2, while no run of threes
    // equals 1/3.
    const auto digits = exactDecimal(longDoubleDigits(value));
    return digits && *digits == exact.rational;
}

} // namespace

PartitionedKeys FormulaNetworkSolver::partitionGivenValues(const FieldTexts& fieldTexts) {
    PartitionedKeys keys;
    std::vector<std::string> searched;
    for (const auto& [key, text] : fieldTexts) {
        // Only the presence of text counts here, not whether it reads as a number, and a missing
        // text and an empty one are the same. Each key lands in exactly one list.
        if (!text || text->empty()) {
            keys.unknownKeys.push_back(key);
            searched.push_back(symbolLatex(key));
        } else {
            keys.knownKeys.push_back(key);
        }
    }
    // The step is written even when nothing is searched; its list is then empty.
    output_.addStep(LocalizedString::searchedVariables(),
                    wrapLatex(joinedList(searched), settings_.searchedWrapLimit));
    return keys;
}

// Tries three forms in turn: the text as typed, a decimal written from the parsed value, then the
// parsed parts. Only the decimal can come back as inexact, which turns the sign in the step into
// \approx.
FormulaNetworkSolver::ValueText FormulaNetworkSolver::typedValueText(const std::string& key,
                                                                     const Digit& digit) const {
    if (const auto value = typedValues_.find(key); value != typedValues_.end()) {
        if (const auto typed = typedNumberLatex(value->second.text)) {
            return {*typed, true};
        }
    }
    // A digit that has an n other than 1, a constant or a variable is not one plain decimal.
    // Writing it as one would lose its form, so digitLatex writes its parts instead.
    const bool plain = digit.n == 1.0 && digit.zConstants.empty() && digit.nConstants.empty() &&
                       !variableLatex(digit);
    if (const auto value = digit.preciseValue(); plain && value) {
        const auto shown = shownNumber(*value, mostShownPlaces);
        return {shown.latex, shown.isExact};
    }
    return {digitLatex(digit, {}, BracketMode::never, false, false, 10), true};
}

FormulaNetworkSolver::ValueText FormulaNetworkSolver::valueText(const Formula& formula,
                                                                const std::string& key,
                                                                const SymbolNumbers& numbers,
                                                                int places, bool unitShown) const {
    const std::string unit = unitShown ? catalogues_.symbolUnitLatex(formula, key) : std::string();
    // Typed values win over the entry in `numbers`, which is a long double and may hold fewer
    // digits than the text.
    if (const auto typed = typedValues_.find(key); typed != typedValues_.end()) {
        auto [latex, isExact] = typedValueText(key, typed->second.digit);
        return {withUnit(std::move(latex), unit), isExact};
    }
    const auto number = numbers.find(key);
    // A key with no number gets the placeholder and counts as exact, so it does not by itself turn
    // the step's sign into \approx.
    if (number == numbers.end()) {
        return {std::string(missingNumberLatex), true};
    }
    // Reusing the text from the value's own step keeps the digits the same in both. Only a value
    // without such an entry is rounded here.
    const auto cached = shownValues_.find(key);
    const auto shown =
        cached != shownValues_.end() ? cached->second : shownValue(key, number->second, places);
    return {withUnit(shown.latex, unit), shown.isExact};
}

ShownNumber FormulaNetworkSolver::shownValue(const std::string& key, long double value,
                                             int places) const {
    const auto uncertainty = uncertainties_.find(key);
    // The long double holds the value exactly where its digits are the value up to what that
    // carries: 60° from arccos(0.5) is 60°, 180° - 10^-19 is not 180°. The writer takes a long
    // double for the decimal of 15 digits next to it, so that decimal must be its own: 2 ·
    // 1.0000000000000000001 is a long double whose digits are longer, and not 2. Where a typed
    // value lost digits, its exact value decides where that is known: a WideReal takes
    // \sqrt{1 + 10^{-40}} for 1.
    const auto wide = wideNumbers_.find(key);
    const auto wideUncertainty = wideUncertainties_.find(key);
    const auto decimal = shownDecimalOf(value);
    const auto exact = lostDigits_ ? exactValueOf(key) : std::nullopt;
    // Without an exact value, a key in swallowing_ does not count as held exactly, while another
    // key without a wide value does. For the rest both tests must pass, with a missing uncertainty
    // taken as 0: a wide value 10^-22 above the decimal 60 passes with an uncertainty of 10^-21
    // and fails with none.
    const bool heldExactly =
        exact ? writesExactly(value, *exact)
              : !swallowing_.contains(key) &&
                    (wide == wideNumbers_.end() ||
                     (decimal && holdsShownDigits(value, *decimal) &&
                      wideAbs(*decimal - wide->second) <=
                          (wideUncertainty != wideUncertainties_.end() ? wideUncertainty->second
                                                                       : WideReal(0))));
    return shownComputedNumber(value, uncertainty != uncertainties_.end() ? uncertainty->second : 0,
                               places, heldExactly);
}

// Joins up to three parts: the formula in symbols, the same with values put in, and the result.
// The values are turned into text before the signs are settled, because one rounded value changes
// the sign of the middle part and of the result.
void FormulaNetworkSolver::appendFormulaStep(const Formula& formula, const SymbolNumbers& numbers,
                                             int places, const ShownNumber& result,
                                             long double value) {
    const auto symbol = symbolOf(formula.searched);
    const std::string title =
        symbol ? platform::Strings::shared().localized(symbol->name) : formula.searched;
    bool roundedValues = false;
    std::string latex = formula.latexWithSymbols(catalogues_) + " \\\\";
    // A type other than the two handled here, or a relation without given symbols, gets no middle
    // part; its result follows the symbols directly.
    if (formula.type == "Equation") {
        std::map<std::string, std::string> texts;
        for (const auto& key : formula.given) {
            auto [text, isExact] = valueText(formula, key, numbers, places, true);
            roundedValues = roundedValues || !isExact;
            texts.emplace(key, std::move(text));
        }
        latex += std::string(roundedValues ? "  \\ldots \\approx " : "  \\ldots = ") +
                 formula.latexWithValueTexts(texts);
    } else if (formula.type == "Relation" && !formula.given.empty()) {
        const auto [x, isExact] = valueText(formula, formula.given.front(), numbers, places, false);
        roundedValues = !isExact;
        std::string line = formula.latexWithXText(catalogues_, x);
        // Only the first " = " is replaced, blanks included, hence the length 3: y = f(0.333)
        // becomes y \approx f(0.333). A line without one stays as it is.
        if (const auto equals = line.find(" = "); roundedValues && equals != std::string::npos) {
            line.replace(equals, 3, " \\approx ");
        }
        latex += line;
    }
    const auto resultText = formula.resultText(catalogues_, value, result);
    latex += (resultText.isRounded || roundedValues ? " \\approx " : " = ") + resultText.text;
    output_.addStep(title, std::move(latex));
}

void FormulaNetworkSolver::appendAbortedStep() {
    output_.addStep(LocalizedString::calculationWasAborted(), "");
}

void FormulaNetworkSolver::appendMissingInputStep(const std::vector<std::string>& unknownKeys) {
    std::vector<std::string> symbols;
    for (const auto& key : unknownKeys) {
        symbols.push_back(symbolLatex(key));
    }
    output_.addStep(LocalizedString::missingInputToCalculate(),
                    wrapLatex(joinedList(symbols), settings_.missingWrapLimit));
}

void FormulaNetworkSolver::appendFinishedStep() {
    output_.addStep(LocalizedString::finished(), "");
}

} // namespace quarvel::formula_network
