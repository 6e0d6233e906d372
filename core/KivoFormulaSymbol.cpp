/*
 * Obtains symbol tables and answers look-ups on them by subcategory, topic and key. A table comes
 * from the shared store or is read afresh, and is not altered afterwards. The look-ups scan the
 * list from front to back through one common shape test and return copies, so their results may
 * outlive the table.
 */
#include "core/KivoFormulaSymbol.h"

#include "core/CatalogueFile.h"
#include "platform/foundation/Resources.h"

#include <algorithm>
#include <utility>

namespace quarvel {

SymbolCatalogueResult KivoFormulaSymbol::named(std::string_view resourceName) {
    return sharedCatalogueFile<KivoFormulaSymbol, Symbol>(resourceName);
}

SymbolCatalogueResult KivoFormulaSymbol::read(const platform::Resources& resources,
                                              std::string_view resourceName) {
    return readCatalogue<KivoFormulaSymbol, Symbol>(resources, resourceName);
}

const std::shared_ptr<const KivoFormulaSymbol>& KivoFormulaSymbol::empty() {
    // The local static is built once, even when several threads arrive together, so the returned
    // reference stays valid while the program runs.
    static const auto none = std::make_shared<const KivoFormulaSymbol>(std::vector<Symbol>{});
    return none;
}

namespace {

bool isOfShape(const Symbol& symbol, std::string_view subcategory, std::string_view topic) {
    return symbol.subcategory == subcategory && symbol.topic == topic;
}

} // namespace

std::map<std::string, std::optional<std::string>>
KivoFormulaSymbol::emptyValuesByKey(std::string_view subcategory, std::string_view topic) const {
    std::map<std::string, std::optional<std::string>> values;
    for (const auto& symbol : symbols) {
        if (isOfShape(symbol, subcategory, topic)) {
            // Assigning through the key folds repeated symbols into one entry.
            values[symbol.key] = std::nullopt;
        }
    }
    return values;
}

std::map<std::string, std::map<RuleKey, double>>
KivoFormulaSymbol::rulesByKey(std::string_view subcategory, std::string_view topic) const {
    std::map<std::string, std::map<RuleKey, double>> rules;
    for (const auto& symbol : symbols) {
        if (!isOfShape(symbol, subcategory, topic)) {
            continue;
        }
        std::map<RuleKey, double> bounds;
        // value_or returns a temporary map, which the range-based loop keeps alive until it ends.
        for (const auto& [name, bound] : symbol.rules.value_or(std::map<std::string, double>{})) {
            if (auto rule = ruleKeyFromRawValue(name)) {
                bounds[*rule] = bound;
            }
        }
        // Assignment replaces the whole inner map, so the bounds of an earlier symbol with the
        // same key are dropped, not merged.
        rules[symbol.key] = std::move(bounds);
    }
    return rules;
}

std::vector<Symbol> filterSymbols(const std::vector<Symbol>& symbols, std::string_view subcategory,
                                  std::string_view topic, std::string_view key) {
    std::vector<Symbol> found;
    for (const auto& symbol : symbols) {
        if (isOfShape(symbol, subcategory, topic) && symbol.key == key) {
            found.push_back(symbol);
        }
    }
    return found;
}

std::optional<Symbol> firstSymbol(const std::vector<Symbol>& symbols, std::string_view subcategory,
                                  std::string_view topic, std::string_view key) {
    // Stops at the first match and copies that symbol alone, where filterSymbols would copy the
    // later ones too.
    const auto found = std::find_if(symbols.begin(), symbols.end(), [&](const Symbol& symbol) {
        return isOfShape(symbol, subcategory, topic) && symbol.key == key;
    });
    if (found == symbols.end()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace quarvel
