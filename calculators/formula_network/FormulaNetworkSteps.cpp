// The steps a formula network writes: the searched symbols, one step per computed value and the
// closing step. None is numbered.

#include "calculators/formula_network/FormulaNetworkSolver.h"
#include "core/LocalizedString.h"
#include "core/StepFormulaBuilders.h"
#include "platform/foundation/LocalizedStrings.h"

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

} // namespace

PartitionedKeys FormulaNetworkSolver::partitionGivenValues(const FieldTexts& fieldTexts) {
    PartitionedKeys keys;
    std::vector<std::string> searched;
    for (const auto& [key, text] : fieldTexts) {
        if (!text || text->empty()) {
            keys.unknownKeys.push_back(key);
            searched.push_back(symbolLatex(key));
        } else {
            keys.knownKeys.push_back(key);
        }
    }
    output_.addStep(LocalizedString::searchedVariables(),
                    wrapLatex(joinedList(searched), settings_.searchedWrapLimit));
    return keys;
}

void FormulaNetworkSolver::appendFormulaStep(const Formula& formula, const SymbolValues& values,
                                             int decimalPlaces, bool noRounding) {
    const auto symbol = symbolOf(formula.searched);
    const std::string title =
        symbol ? platform::Strings::shared().localized(symbol->name) : formula.searched;
    std::string latex = formula.latexWithSymbols() + " \\\\";
    if (formula.type == "Equation") {
        latex += "  \\ldots = " + formula.latexWithValues(values, decimalPlaces, noRounding);
    } else if (formula.type == "Relation") {
        latex += formula.latexWithXValue(values, decimalPlaces, noRounding);
    }
    if (const auto result = formula.resultText(values, decimalPlaces, noRounding)) {
        latex += (result->isRounded ? " \\approx " : " = ") + result->text;
    }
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
