/*
 * Keeps the list of length units and rewrites the default unit key in texts to the unit in use.
 * The constructor fills the list, and the unit shown is the target unit or, without one, the list
 * entry with the default key.
 */
#include "core/KivoFormulaUnit.h"

#include "core/CatalogueFile.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/WholeWord.h"

#include <iostream>

namespace quarvel {

KivoFormulaUnit& KivoFormulaUnit::shared() {
    static KivoFormulaUnit instance(platform::Resources::shared());
    return instance;
}

const std::optional<Unit>& KivoFormulaUnit::defaultUnit() {
    // A separate instance is used because it has no target unit, so shownUnit falls back to the
    // default key whatever the user picked in shared().
    static const std::optional<Unit> unit =
        KivoFormulaUnit(platform::Resources::shared()).shownUnit();
    return unit;
}

// The resources are held by reference for later loads and must outlive this object.
KivoFormulaUnit::KivoFormulaUnit(const platform::Resources& resources) : resources_(resources) {
    if (auto loaded = loadUnits(unitsResourceName); !loaded) {
        std::cerr << "Units of length not loaded: " << describe(loaded.error()) << '\n';
    }
}

CatalogueLoadResult KivoFormulaUnit::loadUnits(std::string_view resourceName) {
    return loadCatalogueFile(resources_, resourceName, units);
}

std::string KivoFormulaUnit::applyTargetUnit(std::string_view text, bool useKey) const {
    // Unlike unitLatex, this leaves the default unit as plain text: "m^{2}" stays as it is, while
    // a target with the key "cm" gives "cm^{2}" when useKey is set.
    if (!targetUnit || targetUnit->key == defaultUnitKey) {
        return std::string(text);
    }
    return platform::replacingWholeWords(text, defaultUnitKey,
                                         useKey ? targetUnit->key : targetUnit->latex);
}

std::string KivoFormulaUnit::unitLatex(std::string_view text) const {
    return unitLatexFor(text, shownUnit());
}

std::optional<Unit> KivoFormulaUnit::shownUnit() const {
    if (targetUnit) {
        return targetUnit;
    }
    if (const auto index = selectedUnitIndex()) {
        return units[*index];
    }
    return std::nullopt;
}

std::string unitLatexFor(std::string_view text, const std::optional<Unit>& unit) {
    // Replacing by an empty LaTeX text would delete the unit from the text.
    if (!unit || unit->latex.empty()) {
        return std::string(text);
    }
    return platform::replacingWholeWords(text, KivoFormulaUnit::defaultUnitKey, unit->latex);
}

std::vector<std::string> KivoFormulaUnit::unitPickerRows() const {
    std::vector<std::string> rows;
    rows.reserve(units.size());
    for (const auto& unit : units) {
        rows.push_back(unit.key + "    \t" + platform::Strings::shared().localized(unit.name));
    }
    return rows;
}

std::optional<std::size_t> KivoFormulaUnit::selectedUnitIndex() const {
    // A target key that is missing from the list gives no index; the default key is not tried in
    // its place.
    const std::string_view key = targetUnit ? std::string_view(targetUnit->key) : defaultUnitKey;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i].key == key) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> KivoFormulaUnit::unitKeyAtIndex(std::size_t index) const {
    if (index >= units.size()) {
        return std::nullopt;
    }
    return units[index].key;
}

} // namespace quarvel
