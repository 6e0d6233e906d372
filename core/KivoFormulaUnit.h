#pragma once

#include "core/FormulaError.h"
#include "core/Unit.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::platform {
class Resources;
}

namespace quarvel {

// The offered units of length and the one the user picked. The pick only renames the default
// unit in unit texts; numbers are taken and shown as typed.
class KivoFormulaUnit {
public:
    static constexpr std::string_view unitsResourceName = "unitsOfLength";
    static constexpr std::string_view defaultUnitKey = "m";

    // The formula screens' catalogue and pick, loaded from unitsOfLength.json on first use; the
    // screens read and change it on the main thread only.
    static KivoFormulaUnit& shared();

    // The default unit of unitsOfLength.json, read once; none when the file has no such unit.
    static const std::optional<Unit>& defaultUnit();

    // Loads unitsOfLength.json from the resources; when that fails the error goes to the console
    // and the catalogue has no units.
    explicit KivoFormulaUnit(const platform::Resources& resources);

    KivoFormulaUnit(const KivoFormulaUnit&) = delete;
    KivoFormulaUnit& operator=(const KivoFormulaUnit&) = delete;

    // Replaces `units` by the file <resourceName>.json; on failure `units` stays as it was.
    CatalogueLoadResult loadUnits(std::string_view resourceName);

    // The text with every whole-word default key replaced by the target unit's key (useKey) or
    // LaTeX; unchanged without a target unit or with the default one.
    std::string applyTargetUnit(std::string_view text, bool useKey) const;

    // A unit text as the solutions show it: every whole-word default key replaced by the LaTeX
    // of the target unit, or of the default unit when none is picked, so that the unit stands
    // upright (m^{2} becomes \mathrm{m}^{2}). Unchanged when the list has no such unit.
    std::string unitLatex(std::string_view text) const;

    // The unit whose LaTeX unitLatex puts in: the target unit, else the default unit of the list.
    std::optional<Unit> shownUnit() const;

    // Per unit: its key, four blanks, a tab and the localized long name.
    std::vector<std::string> unitPickerRows() const;

    // Position of the target unit's key (the default key without target) in `units`.
    std::optional<std::size_t> selectedUnitIndex() const;

    // The key of the unit at the index; absent outside the list.
    std::optional<std::string> unitKeyAtIndex(std::size_t index) const;

    std::vector<Unit> units;
    std::optional<Unit> targetUnit; // set by the formula screens, kept for the process only

private:
    const platform::Resources& resources_;
};

// The unit text with every whole-word default key replaced by the unit's LaTeX; unchanged
// without a unit.
std::string unitLatexFor(std::string_view text, const std::optional<Unit>& unit);

} // namespace quarvel
