#pragma once

#include "core/FormulaError.h"
#include "core/RuleKey.h"
#include "core/Symbol.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::platform {
class Resources;
}

namespace quarvel {

// The symbol table of the formula screen set up last: one symbol file at a time.
class KivoFormulaSymbol {
public:
    // The process's table, created empty on first use; creating it loads nothing.
    static KivoFormulaSymbol& shared();

    explicit KivoFormulaSymbol(const platform::Resources& resources);

    KivoFormulaSymbol(const KivoFormulaSymbol&) = delete;
    KivoFormulaSymbol& operator=(const KivoFormulaSymbol&) = delete;

    // Replaces `symbols` by the file <resourceName>.json ("s_circularCone"); on any failure
    // `symbols` stays as it was.
    CatalogueLoadResult loadSymbols(std::string_view resourceName);

    // One entry per symbol key of the shape, every value absent.
    std::map<std::string, std::optional<std::string>>
    emptyValuesByKey(std::string_view subcategory, std::string_view topic) const;

    // One entry per symbol key of the shape: its rules by RuleKey. A symbol without rules gives
    // an empty dictionary, and a rule name that is no RuleKey is left out. Where a key repeats,
    // the last symbol wins.
    std::map<std::string, std::map<RuleKey, double>> rulesByKey(std::string_view subcategory,
                                                                std::string_view topic) const;

    std::vector<Symbol> symbols;

private:
    const platform::Resources& resources_;
};

// The symbols with exactly this subcategory, topic and key, in table order; callers take the
// first.
std::vector<Symbol> filterSymbols(const std::vector<Symbol>& symbols, std::string_view subcategory,
                                  std::string_view topic, std::string_view key);
// The first of them; none when the table has no such symbol.
std::optional<Symbol> firstSymbol(const std::vector<Symbol>& symbols, std::string_view subcategory,
                                  std::string_view topic, std::string_view key);

} // namespace quarvel
