/*
 * Looks up symbols and units for one formula calculation. The LaTeX of a symbol and of its unit
 * both go through symbol(), which searches symbolTable() under the formula's own subcategory and
 * topic; a unit text then passes through unitLatexFor with lengthUnit.
 */
#include "core/FormulaCatalogues.h"

#include "core/Formula.h"

namespace quarvel {

// The reference is into the shared catalogue, so it must not be kept beyond that catalogue's life.
const KivoFormula& FormulaCatalogues::formulaTable() const {
    return formulas ? *formulas : *KivoFormula::empty();
}

const KivoFormulaSymbol& FormulaCatalogues::symbolTable() const {
    return symbols ? *symbols : *KivoFormulaSymbol::empty();
}

std::optional<Symbol> FormulaCatalogues::symbol(std::string_view subcategory,
                                                std::string_view topic,
                                                std::string_view key) const {
    return firstSymbol(symbolTable().symbols, subcategory, topic, key);
}

std::string FormulaCatalogues::unitLatex(std::string_view unitText) const {
    return unitLatexFor(unitText, lengthUnit);
}

std::string FormulaCatalogues::symbolLatex(const Formula& formula, std::string_view key) const {
    const auto found = symbol(formula.subcategory, formula.topic, key);
    return found ? found->latex : std::string(key);
}

std::string FormulaCatalogues::symbolUnitLatex(const Formula& formula, std::string_view key) const {
    const auto found = symbol(formula.subcategory, formula.topic, key);
    return found ? unitLatex(found->unit) : std::string();
}

} // namespace quarvel
