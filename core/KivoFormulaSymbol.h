#pragma once

#include "core/FormulaError.h"
#include "core/RuleKey.h"
#include "core/Symbol.h"
#include "platform/foundation/Expected.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::platform {
class Resources;
}

namespace quarvel {

class KivoFormulaSymbol;
using SymbolCatalogueResult =
    platform::Expected<std::shared_ptr<const KivoFormulaSymbol>, CatalogueError>;

// The symbols of one symbol file ("s_circularCone"). A table never changes once read, so every
// screen and calculation of a shape shares one, on any thread.
class KivoFormulaSymbol {
public:
    // The table of the app's file <resourceName>.json, read on first use and then shared.
    static SymbolCatalogueResult named(std::string_view resourceName);
    // The file read afresh from these resources, shared with no one.
    static SymbolCatalogueResult read(const platform::Resources& resources,
                                      std::string_view resourceName);
    // The table without symbols.
    static const std::shared_ptr<const KivoFormulaSymbol>& empty();

    explicit KivoFormulaSymbol(std::vector<Symbol> list) : symbols(std::move(list)) {}

    KivoFormulaSymbol(const KivoFormulaSymbol&) = delete;
    KivoFormulaSymbol& operator=(const KivoFormulaSymbol&) = delete;

    // One entry per symbol key of the shape, every value absent.
    std::map<std::string, std::optional<std::string>>
    emptyValuesByKey(std::string_view subcategory, std::string_view topic) const;

    // One entry per symbol key of the shape: its rules by RuleKey. A symbol without rules gives
    // an empty dictionary, and a rule name that is no RuleKey is left out. Where a key repeats,
    // the last symbol wins.
    std::map<std::string, std::map<RuleKey, double>> rulesByKey(std::string_view subcategory,
                                                                std::string_view topic) const;

    const std::vector<Symbol> symbols;
};

// The symbols with exactly this subcategory, topic and key, in table order; callers take the
// first.
std::vector<Symbol> filterSymbols(const std::vector<Symbol>& symbols, std::string_view subcategory,
                                  std::string_view topic, std::string_view key);
// The first of them; none when the table has no such symbol.
std::optional<Symbol> firstSymbol(const std::vector<Symbol>& symbols, std::string_view subcategory,
                                  std::string_view topic, std::string_view key);

} // namespace quarvel
