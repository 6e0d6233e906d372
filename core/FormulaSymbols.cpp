/*
 * Turns a symbol key into the LaTeX of the symbol or of its unit by one lookup in the shared
 * table, narrowed by the formula's subcategory and topic.
 */
#include "core/FormulaSymbols.h"

#include "core/Formula.h"
#include "core/KivoFormulaSymbol.h"
#include "core/KivoFormulaUnit.h"

namespace quarvel {
namespace {

std::optional<Symbol> symbolOf(const Formula& formula, std::string_view key) {
    return firstSymbol(KivoFormulaSymbol::shared().symbols, formula.subcategory, formula.topic,
                       key);
}

} // namespace

std::string symbolLatex(const Formula& formula, std::string_view key) {
    const auto symbol = symbolOf(formula, key);
    return symbol ? symbol->latex : std::string(key);
}

std::string symbolUnitLatex(const Formula& formula, std::string_view key) {
    const auto symbol = symbolOf(formula, key);
    // The unit is asked for on every call; nothing is kept here.
    return symbol ? KivoFormulaUnit::shared().unitLatex(symbol->unit) : std::string();
}

} // namespace quarvel
