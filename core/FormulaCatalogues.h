#pragma once

// What a formula network calculation reads besides its inputs: the formula and symbol catalogues
// of its shape, shared and immutable, and the length unit the pupil picked on the screen. The
// screen hands a copy to each calculation, so two formula screens never see each other's
// catalogues and a calculation may run on any thread.

#include "core/KivoFormula.h"
#include "core/KivoFormulaSymbol.h"
#include "core/KivoFormulaUnit.h"
#include "core/Symbol.h"
#include "core/Unit.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

struct Formula;

struct FormulaCatalogues {
    std::shared_ptr<const KivoFormula> formulas = KivoFormula::empty();
    std::shared_ptr<const KivoFormulaSymbol> symbols = KivoFormulaSymbol::empty();
    // The unit unit texts show for the default "m"; none leaves them as written.
    std::optional<Unit> lengthUnit = KivoFormulaUnit::defaultUnit();

    // The catalogues, empty where none is set.
    const KivoFormula& formulaTable() const;
    const KivoFormulaSymbol& symbolTable() const;

    // The first symbol with this subcategory, topic and key.
    std::optional<Symbol> symbol(std::string_view subcategory, std::string_view topic,
                                 std::string_view key) const;
    // A symbol's unit text in the length unit, as upright LaTeX.
    std::string unitLatex(std::string_view unitText) const;

    // The LaTeX of the first symbol with the formula's subcategory and topic and this key; the
    // key itself when the table has no such symbol.
    std::string symbolLatex(const Formula& formula, std::string_view key) const;
    // That symbol's unit in the length unit; empty without a symbol.
    std::string symbolUnitLatex(const Formula& formula, std::string_view key) const;
};

} // namespace quarvel
