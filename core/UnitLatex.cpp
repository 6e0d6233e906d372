/*
 * Joins number and unit, choosing the separator by the unit's first character alone.
 */
#include "core/UnitLatex.h"

#include "core/LatexNumberText.h"

namespace quarvel {

std::string withUnit(std::string numberLatex, std::string_view unitLatex) {
    if (unitLatex.empty()) {
        return numberLatex;
    }
    if (unitLatex.starts_with('^')) {
        // Braced before the unit is appended, while the string holds only the number.
        numberLatex = superscriptBase(std::move(numberLatex));
    } else {
        numberLatex += "\\,";
    }
    numberLatex += unitLatex;
    return numberLatex;
}

} // namespace quarvel
