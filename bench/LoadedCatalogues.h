#pragma once

#include "core/FormulaCatalogues.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <string_view>

// The catalogues of one formula table, loaded once as its screen loads them; absent, with the
// benchmark marked skipped, when a catalogue is missing.
inline std::optional<quarvel::FormulaCatalogues>
loadedCatalogues(benchmark::State& state, std::string_view formulaCatalogue,
                 std::string_view symbolCatalogue) {
    const auto formulas = quarvel::KivoFormula::named(formulaCatalogue);
    const auto symbols = quarvel::KivoFormulaSymbol::named(symbolCatalogue);
    if (!formulas || !symbols) {
        state.SkipWithError("catalogue not loaded");
        return std::nullopt;
    }
    quarvel::FormulaCatalogues catalogues;
    catalogues.formulas = *formulas;
    catalogues.symbols = *symbols;
    return catalogues;
}
